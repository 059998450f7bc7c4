// The BIOS keyboard buffer: 16 words at 40:1Eh, of which 15 hold keys (one stays free so that a
// full ring differs from an empty one). Pressing a key adds to it; INT 16h AH=00h takes from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/bios_key.h"

namespace pc {

class KeyBuffer {
  public:
    static constexpr int kCapacity = 15;

    // Adds a key at the tail. A full buffer drops it (the BIOS beeps) and answers false.
    bool push(BiosKey key) {
        if (size_ == kCapacity) return false;
        ring_[(head_ + size_) % kCapacity] = key;
        ++size_;
        return true;
    }
    // The key at the head, left there (INT 16h AH=01h).
    std::optional<BiosKey> peek() const {
        if (size_ == 0) return std::nullopt;
        return ring_[head_];
    }
    // The key at the head, taken (INT 16h AH=00h).
    std::optional<BiosKey> take() {
        const std::optional<BiosKey> key = peek();
        if (key) {
            head_ = (head_ + 1) % kCapacity;
            --size_;
        }
        return key;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == kCapacity; }

  private:
    std::array<BiosKey, kCapacity> ring_{};
    int head_ = 0;
    int size_ = 0;
};

}  // namespace pc

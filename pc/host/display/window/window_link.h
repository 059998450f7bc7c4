// What the program and its window process share: one block of memory mapped into both before the
// window process is forked, holding the pictures on their way to the window and what comes back.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <pc.h>

#include "machine/palette.h"

namespace pc {

struct Picture {
    std::array<uint8_t, kScreenBytes> pixels{};
    Palette palette{};
};

// Three pictures handed from the program to the window without a lock, so that neither side
// ever waits for the other (the window's side may be stuck in its display library): the program
// fills its own picture and swaps it for the one in the middle; the window swaps the middle one
// for its own when a fresh one is there. Each side touches only its own index and picture.
class PictureExchange {
  public:
    // The program's side.
    Picture& back() { return pictures_[back_]; }
    void publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    // The window's side: true when a fresh picture has become front().
    bool take() {
        if ((middle_.load(std::memory_order_acquire) & kFresh) == 0) return false;
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return true;
    }
    const Picture& front() const { return pictures_[front_]; }

  private:
    static constexpr uint8_t kIndex = 3;
    static constexpr uint8_t kFresh = 4;
    std::array<Picture, 3> pictures_{};
    uint8_t back_ = 0;
    std::atomic<uint8_t> middle_{1};
    uint8_t front_ = 2;
};

// Keys from the window to the program, as BIOS words (scan code << 8 | ASCII), without a lock:
// the window writes at `written`, the program reads at `read`; each side moves only its own
// count on, and a full ring drops the key, as a full BIOS buffer does.
class KeyRing {
  public:
    static constexpr uint32_t kSize = 64;
    // The window's side.
    void push(uint16_t word) {
        const uint32_t w = written_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) >= kSize) return;
        words_[w % kSize].store(word, std::memory_order_relaxed);
        written_.store(w + 1, std::memory_order_release);
    }
    // The program's side.
    bool empty() const {
        return read_.load(std::memory_order_relaxed) == written_.load(std::memory_order_acquire);
    }
    bool pop(uint16_t& word) {
        const uint32_t r = read_.load(std::memory_order_relaxed);
        if (r == written_.load(std::memory_order_acquire)) return false;
        word = words_[r % kSize].load(std::memory_order_relaxed);
        read_.store(r + 1, std::memory_order_release);
        return true;
    }

  private:
    std::array<std::atomic<uint16_t>, kSize> words_{};
    std::atomic<uint32_t> written_{0};
    std::atomic<uint32_t> read_{0};
};

// Atomics shared between processes must not hide a lock inside one process.
static_assert(std::atomic<uint8_t>::is_always_lock_free);
static_assert(std::atomic<uint16_t>::is_always_lock_free);
static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

struct WindowLink {
    PictureExchange pictures;
    KeyRing keys;                     // keys pressed in the window
    std::atomic<bool> closed{false};  // the window was closed
    std::atomic<int> crashSignal{0};  // the signal that ended the window process, if one did
};

// How the window process ends, as its exit status.
enum class WindowEnd : int {
    closed = 0,         // the program closed the window, or went away
    failedToOpen = 3,   // the reason went to the program through the status pipe
    serverLost = 4,     // the display server went away
    protocolError = 5,  // the display server reported an error (the window destroyed from outside)
    crashed = 6,        // a fatal signal inside the display libraries; crashSignal says which
};

}  // namespace pc

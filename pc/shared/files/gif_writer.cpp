// The blocks of a GIF89a file with 256-colour tables, and its LZW compression.
#include "files/gif_writer.h"

#include <array>

namespace pc {
namespace {

void putWord(std::vector<uint8_t>& out, uint16_t value) {  // little-endian, as GIF stores them
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The strings seen so far, each a code: a prefix code followed by one more pixel. Open
// addressing in twice as many slots as there can be codes, so a search always ends.
class StringTable {
  public:
    StringTable() { clear(); }
    void clear() { slots_.fill(kEmpty); }
    // The code of `prefix` + `pixel`, or -1 when it has none yet.
    int find(uint32_t key) const {
        for (uint32_t at = hash(key);; at = (at + 1) & kMask) {
            if (slots_[at] == kEmpty) return -1;
            if ((slots_[at] >> 12) == key) return static_cast<int>(slots_[at] & 0xFFF);
        }
    }
    void add(uint32_t key, int code) {
        uint32_t at = hash(key);
        while (slots_[at] != kEmpty)
            at = (at + 1) & kMask;
        slots_[at] = key << 12 | static_cast<uint32_t>(code);
    }
    static uint32_t keyOf(int prefix, uint8_t pixel) {
        return static_cast<uint32_t>(prefix) << 8 | pixel;
    }

  private:
    static constexpr uint32_t kSlots = 8192;
    static constexpr uint32_t kMask = kSlots - 1;
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;  // no code reaches 4095
    static uint32_t hash(uint32_t key) { return ((key >> 12) ^ key) & kMask; }
    std::array<uint32_t, kSlots> slots_{};
};

// Codes packed least significant bit first into sub-blocks of at most 255 bytes, each behind its
// length, and the empty block that ends the image.
class CodeStream {
  public:
    explicit CodeStream(std::vector<uint8_t>& out) : out_(out) {}
    void put(int code, int bits) {
        pending_ |= static_cast<uint32_t>(code) << pendingBits_;
        pendingBits_ += bits;
        while (pendingBits_ >= 8) {
            putByte(static_cast<uint8_t>(pending_ & 0xFF));
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }
    void end() {
        if (pendingBits_ > 0) putByte(static_cast<uint8_t>(pending_ & 0xFF));
        if (blockBytes_ > 0) putBlock();
        out_.push_back(0);
    }

  private:
    void putByte(uint8_t byte) {
        if (blockBytes_ == 255) putBlock();
        block_[blockBytes_++] = byte;
    }
    void putBlock() {
        out_.push_back(static_cast<uint8_t>(blockBytes_));
        out_.insert(out_.end(), block_.begin(), block_.begin() + blockBytes_);
        blockBytes_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint32_t pending_ = 0;  // fewer than 8 bits wait here between codes
    int pendingBits_ = 0;
    std::array<uint8_t, 255> block_{};
    int blockBytes_ = 0;
};

constexpr int kMinimumCodeSize = 8;  // 256 colours
constexpr int kClearCode = 1 << kMinimumCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kFirstFreeCode = kEndCode + 1;
constexpr int kCodeLimit = 4095;  // the string that would take this code clears the table instead

// LZW: the longest string already in the table, its code out, the string one pixel longer in.
// The code width grows once a code was written while the next free code no longer fits it.
void compress(std::vector<uint8_t>& out, std::span<const uint8_t> pixels) {
    out.push_back(kMinimumCodeSize);
    CodeStream stream(out);
    StringTable table;
    int bits = kMinimumCodeSize + 1;
    int nextCode = kFirstFreeCode;
    const auto emit = [&](int code) {
        stream.put(code, bits);
        if (nextCode >= 1 << bits) ++bits;
    };
    emit(kClearCode);
    if (pixels.empty()) {
        emit(kEndCode);
        stream.end();
        return;
    }
    int current = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint8_t pixel = pixels[i];
        const uint32_t key = StringTable::keyOf(current, pixel);
        if (const int code = table.find(key); code >= 0) {
            current = code;
            continue;
        }
        emit(current);
        current = pixel;
        if (nextCode >= kCodeLimit) {
            emit(kClearCode);
            nextCode = kFirstFreeCode;
            bits = kMinimumCodeSize + 1;
            table.clear();
        } else {
            table.add(key, nextCode++);
        }
    }
    emit(current);
    emit(kEndCode);
    stream.end();
}

}  // namespace

void putGifHeader(std::vector<uint8_t>& out, uint16_t width, uint16_t height, GifColors colors,
                  uint8_t aspect) {
    for (const char c : {'G', 'I', 'F', '8', '9', 'a'})
        out.push_back(static_cast<uint8_t>(c));
    putWord(out, width);
    putWord(out, height);
    // A global table of 2^8 entries, 8 bits of colour resolution, not sorted.
    out.push_back(0xF7);
    out.push_back(0);  // the background is entry 0
    out.push_back(aspect);
    out.insert(out.end(), colors.begin(), colors.end());
}

void putGifLoopForever(std::vector<uint8_t>& out) {
    static constexpr uint8_t kBlock[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                         'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    out.insert(out.end(), std::begin(kBlock), std::end(kBlock));
}

void putGifFrameControl(std::vector<uint8_t>& out, uint16_t delay, int transparent) {
    const bool hasTransparent = transparent >= 0 && transparent <= 255;
    out.insert(out.end(), {0x21, 0xF9, 4});
    // Disposal 1 (leave the image in place), no user input, the transparency flag.
    out.push_back(static_cast<uint8_t>(1 << 2 | (hasTransparent ? 1 : 0)));
    putWord(out, delay);
    out.push_back(hasTransparent ? static_cast<uint8_t>(transparent) : 0xFF);
    out.push_back(0);
}

void putGifImage(std::vector<uint8_t>& out, const GifImage& image) {
    out.push_back(0x2C);
    putWord(out, image.left);
    putWord(out, image.top);
    putWord(out, image.width);
    putWord(out, image.height);
    // A local table of 2^8 entries, or none; not interlaced.
    out.push_back(image.ownColors != nullptr ? 0x87 : 0x00);
    if (image.ownColors != nullptr) out.insert(out.end(), image.ownColors, image.ownColors + 768);
    compress(out, image.pixels);
}

void putGifTrailer(std::vector<uint8_t>& out) {
    out.push_back(0x3B);
}

}  // namespace pc

#include "display/terminal/terminal_query.h"

#include <cerrno>
#include <chrono>
#include <vector>

namespace pc {

const std::string_view kTerminalQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics: can you take an image?
    "\x1b[?1;1;0S"                                // how many sixel colour registers?
    "\x1b[?2;4;0S"                                // the largest sixel image, in pixels
    "\x1b[14t"                                    // the text area in pixels
    "\x1b[16t"                                    // one cell in pixels
    "\x1b[c";                                     // primary device attributes

namespace {

constexpr char kEsc = '\x1b';
// Longer than any reply of interest; a longer sequence is taken as keys.
constexpr size_t kLongestReply = 512;

bool isParameter(char c) {
    return (c >= '0' && c <= '9') || c == ';';
}

// The numbers of "12;3;;45" (an empty one is 0).
std::vector<int> numbers(std::string_view text) {
    std::vector<int> out{0};
    for (const char c : text) {
        if (c == ';') {
            out.push_back(0);
        } else if (out.back() < 100000) {
            out.back() = out.back() * 10 + (c - '0');
        }
    }
    return out;
}

}  // namespace

std::ptrdiff_t ReplyReader::replyLength() const {
    const std::string_view h = held_;
    if (h.size() < 2) return -1;
    if (h[1] == '_') {  // APC: kitty's "ESC _ G ... ESC \"
        if (h.size() < 3) return -1;
        if (h[2] != 'G') return 0;
        for (size_t i = 3; i < h.size(); ++i) {
            if (h[i] != kEsc) continue;
            if (i + 1 == h.size()) return -1;
            return h[i + 1] == '\\' ? static_cast<std::ptrdiff_t>(i + 2) : 0;
        }
        return h.size() < kLongestReply ? -1 : 0;
    }
    if (h[1] != '[') return 0;
    size_t i = 2;
    const bool privateMarker = i < h.size() && h[i] == '?';
    if (privateMarker) ++i;
    while (i < h.size() && isParameter(h[i]))
        ++i;
    if (i == h.size()) return h.size() < kLongestReply ? -1 : 0;
    const char final = h[i];
    const bool known = privateMarker ? (final == 'c' || final == 'S') : final == 't';
    return known ? static_cast<std::ptrdiff_t>(i + 1) : 0;
}

void ReplyReader::take(std::string_view reply) {
    if (reply[1] == '_') {
        const size_t semicolon = reply.find(';');
        answers_.kittyGraphics =
            semicolon != std::string_view::npos && reply.substr(semicolon + 1, 2) == "OK";
        return;
    }
    const bool privateMarker = reply[2] == '?';
    const std::string_view parameters =
        reply.substr(privateMarker ? 3 : 2, reply.size() - (privateMarker ? 4 : 3));
    const std::vector<int> n = numbers(parameters);
    switch (reply.back()) {
        case 'c':
            answers_.attributesSeen = true;
            for (size_t i = 1; i < n.size(); ++i)  // the first is the terminal's class
                answers_.sixel = answers_.sixel || n[i] == 4;
            break;
        case 'S':  // item, status 0 (success), value(s)
            if (n.size() >= 3 && n[0] == 1 && n[1] == 0) answers_.colourRegisters = n[2];
            if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {  // the largest image: width; height
                answers_.sixelMaxWidth = n[2];
                answers_.sixelMaxHeight = n[3];
            }
            break;
        case 't':
            if (n.size() >= 3 && n[0] == 4) {
                answers_.areaHeight = n[1];
                answers_.areaWidth = n[2];
            } else if (n.size() >= 3 && n[0] == 6) {
                answers_.cellHeight = n[1];
                answers_.cellWidth = n[2];
            }
            break;
    }
}

void ReplyReader::feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (held_.empty() && c != kEsc) {
            keys_ += c;
            continue;
        }
        held_ += c;
        // Settle the held bytes as far as they go: a reply is taken, a byte that cannot start one
        // is a key, and the bytes after it are looked at again.
        while (!held_.empty()) {
            if (held_[0] != kEsc) {
                keys_ += held_[0];
                held_.erase(0, 1);
                continue;
            }
            const std::ptrdiff_t length = replyLength();
            if (length < 0) break;
            if (length == 0) {
                keys_ += held_[0];
                held_.erase(0, 1);
                continue;
            }
            take(std::string_view(held_).substr(0, static_cast<size_t>(length)));
            held_.erase(0, static_cast<size_t>(length));
        }
    }
}

void ReplyReader::finish() {
    keys_ += held_;
    held_.clear();
}

}  // namespace pc

// The keys of a US keyboard as the BIOS codes them: the main block's scan codes with the
// characters each types without and with Shift, and the other keys by name. Plain tables with
// nothing from the library, so that every PC reads the same ones, the freestanding DOS PC too.
#pragma once

#include <cstdint>

namespace pc::key_caps {

struct KeyCap {
    uint8_t scan;
    char plain;
    char shifted;
};

inline constexpr KeyCap kMainBlock[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};

// A key by its name, in lower case; F1 ... F10 are scan codes 3Bh ... 44h and have no entry.
struct NamedKey {
    const char* name;
    uint8_t scan;
    uint8_t ascii;  // 0 for keys without one
};

inline constexpr NamedKey kNamedKeys[] = {
    {"enter", 0x1C, 13},    {"esc", 0x01, 27}, {"space", 0x39, ' '}, {"tab", 0x0F, 9},
    {"backspace", 0x0E, 8}, {"up", 0x48, 0},   {"down", 0x50, 0},    {"left", 0x4B, 0},
    {"right", 0x4D, 0},     {"home", 0x47, 0}, {"end", 0x4F, 0},     {"pgup", 0x49, 0},
    {"pgdn", 0x51, 0},      {"ins", 0x52, 0},  {"del", 0x53, 0},
};

inline constexpr uint8_t kF1Scan = 0x3B;

}  // namespace pc::key_caps

// A fixture that enters mode 13h and compares the whole segment with a hand-made expectation.
#pragma once

#include <gtest/gtest.h>
#include <pc.h>

#include <cstdint>
#include <span>

#include "screen_model.h"
#include "vgafx.h"

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { initVgafx(); }

    // Every test also checks that nothing was written past the visible screen.
    void TearDown() override { expectNothingBeyondScreen(); }

    // Starts a new case: a cleared screen and an empty expectation. What the last case left
    // past the screen is checked first, since entering the mode clears it.
    void restart() {
        expectNothingBeyondScreen();
        initVgafx();
        expected = {};
    }

    static std::span<const uint8_t> visible() {
        return pc::videoMemory().first(model::kScreenBytes);
    }

    static uint8_t pixel(int x, int y) {
        return pc::videoMemory()[static_cast<size_t>(y * model::kWidth + x)];
    }

    // The visible screen is exactly `expected`, pixel for pixel, and nothing lies beyond it.
    void expectScreen() const {
        const std::string diff = model::differences(visible(), expected.px);
        EXPECT_TRUE(diff.empty()) << diff;
        expectNothingBeyondScreen();
    }

    // Offsets 64000 ... 65535 of the segment are still as initVgafx left them.
    static void expectNothingBeyondScreen() {
        const auto beyond = pc::videoMemory().subspan(model::kScreenBytes);
        for (size_t i = 0; i < beyond.size(); ++i) {
            if (beyond[i] != 0) {
                ADD_FAILURE() << "offset " << model::kScreenBytes + i << " was written";
                return;
            }
        }
    }

    // The number of visible pixels that are not colour 0.
    static int paintedCount() {
        int count = 0;
        for (const uint8_t b : visible())
            count += b != 0;
        return count;
    }

    model::Screen expected;
};

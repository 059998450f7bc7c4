// A fixture that enters mode 13h and compares the whole segment with an expectation: a
// hand-made one or one painted by the ideal model.
#pragma once

#include <gtest/gtest.h>
#include <pc.h>

#include <cstdint>
#include <span>

#include "models/beyond_screen.h"
#include "models/ideal.h"
#include "models/screen.h"
#include "vgafx.h"

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { enterMode(); }

    // Every test also checks that nothing was written past the visible screen.
    void TearDown() override { expectNothingBeyondScreen(); }

    // Enters the mode and plants the pattern past the screen that initVgafx has cleared.
    static void enterMode() {
        initVgafx();
        model::plantBeyondScreen();
    }

    // Starts a new case: a cleared screen and an empty expectation. What the last case left
    // past the screen is checked first, since entering the mode clears it.
    void restart() {
        expectNothingBeyondScreen();
        enterMode();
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

    // Offsets 64000 ... 65535 of the segment still hold the planted pattern.
    static void expectNothingBeyondScreen() {
        if (const auto offset = model::changedBeyondScreen()) {
            ADD_FAILURE() << "offset " << *offset << " past the screen was written";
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

// A fixture that enters mode 13h and compares the whole segment with an expectation: a
// hand-made one or one painted by the ideal model; and the same fixture for either form of the
// library's loops.
#pragma once

#include <gtest/gtest.h>
#include <pc.h>

#include <cstdint>
#include <span>
#include <string>

#include "models/beyond_screen.h"
#include "models/ideal.h"
#include "models/screen.h"
#include "models/shape.h"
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

// The fixture with one form of the library's loops as the test's parameter. Its drawLine,
// horizLine, drawRect, drawBar and drawCircle hide the public functions in a test's body, so that
// each hand-listed table of cases runs under both forms: the small ones a PC short of code space
// builds, and the fast ones the host builds.
class FormScreenTest : public ScreenTest, public ::testing::WithParamInterface<vgafx_detail::Form> {
  protected:
    static void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
        inForm([=](auto library) { library.drawLine(x, y, x2, y2, color); });
    }
    static void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
        inForm([=](auto library) { library.horizLine(x, y, width, color); });
    }
    static void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        inForm([=](auto library) { library.drawRect(x, y, width, height, color); });
    }
    static void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
        inForm([=](auto library) { library.drawBar(x, y, width, height, color); });
    }
    static void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
        inForm([=](auto library) { library.drawCircle(x, y, radius, color); });
    }

  private:
    template <class Call>
    static void inForm(Call call) {
        if (GetParam() == vgafx_detail::Form::Small)
            call(shapes::LibraryForm<vgafx_detail::Form::Small>{});
        else
            call(shapes::LibraryForm<vgafx_detail::Form::Fast>{});
    }
};

// Both forms, for INSTANTIATE_TEST_SUITE_P, and the name of each in the tests' names.
inline const auto kBothForms =
    ::testing::Values(vgafx_detail::Form::Small, vgafx_detail::Form::Fast);
inline std::string formName(const ::testing::TestParamInfo<vgafx_detail::Form>& info) {
    return info.param == vgafx_detail::Form::Small ? "small" : "fast";
}

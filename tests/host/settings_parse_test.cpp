// The parsers behind every VGAFX_ setting and the one line a bad value gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/settings.h"

namespace {

// Pins down how setting texts become values and what is said when they do not. The parsers return
// a result holding either a value or a reason, and readSetting joins such a parser to an
// environment variable, printing one line to stderr when the reason is needed. The tables
// therefore check reasons as well as values, since the wording reaches the user. The last test
// changes the process environment and captures stderr, so its steps depend on their order; the
// others are plain calls.
struct NumberCase {
    const char* text;
    // Both ends belong to the range: 1000 passes with a maximum of 1000, and 1001 does not.
    uint64_t min, max;
    std::optional<uint64_t> value;
    const char* why;  // a phrase the reason must contain, when there is no value
};

TEST(SettingsParse, WholeNumbers) {
    constexpr uint64_t kMax = UINT64_MAX;
    // Several rows fix which reason wins. A long run of digits ending in x is reported for its
    // trailing character, not its size; a lone minus is no number, while -3 is negative.
    // 18446744073709551616 is one past the largest uint64_t, so it must be refused and not wrap to
    // 0.
    const NumberCase cases[] = {
        {"1", 1, kMax, 1, ""},
        {"007", 1, kMax, 7, ""},
        {"18446744073709551615", 1, kMax, kMax, ""},
        {"1000", 1, 1000, 1000, ""},
        {"", 1, kMax, std::nullopt, "is empty"},
        {"abc", 1, kMax, std::nullopt, "is not a whole number"},
        {" 5", 1, kMax, std::nullopt, "is not a whole number"},
        {"-", 1, kMax, std::nullopt, "is not a whole number"},
        {"0", 1, kMax, std::nullopt, "is below 1"},
        {"5", 10, 20, std::nullopt, "is below 10"},
        {"-3", 1, kMax, std::nullopt, "is negative"},
        {"+5", 1, kMax, std::nullopt, "has a sign"},
        {"5x", 1, kMax, std::nullopt, "has characters after the number"},
        {"5 ", 1, kMax, std::nullopt, "has characters after the number"},
        {"1e3", 1, kMax, std::nullopt, "has characters after the number"},
        {"99999999999999999999999x", 1, kMax, std::nullopt, "has characters after the number"},
        {"18446744073709551616", 1, kMax, std::nullopt,
         "is too large (the most is 18446744073709551615)"},
        {"99999999999999999999999", 1, kMax, std::nullopt, "is too large"},
        {"1001", 1, 1000, std::nullopt, "is too large (the most is 1000)"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto parsed = pc::parseWholeNumber(c.text, c.min, c.max);
        EXPECT_EQ(parsed.value, c.value);
        // The reason is matched as a substring, so a row may give just "is too large" and leave
        // out the limit that follows it.
        if (!c.value) {
            EXPECT_NE(parsed.why.find(c.why), std::string::npos) << parsed.why;
        }
    }
}

TEST(SettingsParse, Choices) {
    // The value is the zero-based position in the list, so the order of the choices matters to a
    // caller.
    const auto aspect = [](const char* t) { return pc::parseChoice(t, {"4:3", "square"}); };
    EXPECT_EQ(aspect("4:3").value, 0u);
    EXPECT_EQ(aspect("square").value, 1u);
    // Matching is exact: a capital letter or a trailing space is enough to refuse a text.
    for (const char* bad : {"", "Square", "4:3 ", "16:9"}) {
        const auto parsed = aspect(bad);
        EXPECT_FALSE(parsed.value) << bad;
        EXPECT_EQ(parsed.why, *bad == '\0' ? "is empty" : "is not one of 4:3, square") << bad;
    }
}

TEST(SettingsParse, QuotedValuesStayOnOneLine) {
    EXPECT_EQ(pc::quotedValue("abc"), "\"abc\"");
    // An escape is \x and exactly two hex digits, so in \x0ab the b is the letter that followed
    // the newline.
    EXPECT_EQ(pc::quotedValue("a\nb\tc"), "\"a\\x0ab\\x09c\"");
    EXPECT_EQ(pc::quotedValue("say \"hi\" \\"), "\"say \\\"hi\\\" \\\\\"");
    EXPECT_EQ(pc::quotedValue("\xff\x7f"), "\"\\xff\\x7f\"");
    EXPECT_EQ(pc::quotedValue(""), "\"\"");
}

// readSetting: silent when unset or valid, one line naming setting, value, reason and fallback.
TEST(SettingsParse, ReadSettingReportsOnce) {
    const auto count = [](std::string_view t) { return pc::parseWholeNumber(t, 1, 9); };
    const char* name = "VGAFX_TEST_ONLY_COUNT";

    // A value inherited from the environment would spoil the unset case.
    unsetenv(name);
    testing::internal::CaptureStderr();
    // The fallback is only text for the message. The result is nullopt both for unset and for
    // refused, and the caller supplies the 5 itself.
    EXPECT_EQ(pc::readSetting(name, count, "using 5"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv(name, "7", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc::readSetting(name, count, "using 5"), 7u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // 12 is also above the maximum of 9, but the newline after it is what gets reported, and it is
    // escaped so that the message stays on one line.
    setenv(name, "12\n", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc::readSetting(name, count, "using 5"), std::nullopt);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "vgafx: VGAFX_TEST_ONLY_COUNT=\"12\\x0a\" has characters after the number; using 5\n");
    unsetenv(name);
}

}  // namespace

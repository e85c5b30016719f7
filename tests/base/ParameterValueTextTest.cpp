/*
 * Checks the text that AudioParameterFloatOrvalis::valueToText gives for a normalised value x in
 * 0...1, for each parameter kind, and the texts of describeDuration and of choice parameters. Each
 * parameterised case builds a new parameter from a range, kind and unit, formats one value and
 * compares the whole string, including the blank that stands in for an empty unit. The last tests
 * pin the byte limits on units, choice names and the whole text, and the text shown for a value
 * that is not a number.
 */
#include "AudioParameterFloatOrvalis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using juce::AudioParameterFloatOrvalis;

    // One row of the kind table: the parameter's kind, its range lo...hi and unit, the normalised
    // value x to format, and the exact text expected.
    struct TextCase
    {
        ParameterKind kind;
        float lo, hi;
        const char* unit;
        float x;
        const char* expected;
    };

    // The inverse of the frequency kind's mapping, so a case can name the frequency it shows.
    float valueForFrequency (float lo, float hi, double frequency)
    {
        // For 20...20000 Hz the frequency 632.5 gives ln(632.5 / 20) / ln(1000) = 3.454 / 6.908 =
        // 0.5, the value of the 632 Hz row in the kind table.
        return (float) ((std::log (frequency) - std::log ((double) lo)) / (std::log ((double) hi) - std::log ((double) lo)));
    }

    std::string textOf (const TextCase& c)
    {
        // Each call builds its own parameter, so nothing carries over from one case to the next.
        AudioParameterFloatOrvalis parameter ("p", "P", c.lo, c.hi, 0.0f, c.kind, c.unit);
        return parameter.valueToText (c.x);
    }

    class ValueText : public testing::TestWithParam<TextCase> {};

    TEST_P (ValueText, MatchesTheKindsFormat)
    {
        EXPECT_EQ (textOf (GetParam()), GetParam().expected);
    }

    // The linear rows tie the decimals to the span: a span of 1 or 3 gives one decimal, 2 and 2.9
    // give two, 29 gives one and 30 or 100 give none. A range that reaches below zero puts a sign
    // even on zero. An unknown kind such as 42 formats like kindLinear, kindPercent rounds 12.5 up
    // to 13, and kindInteger over 0...2 turns 0.8 into 1. The bipolar centre shows two blanks in
    // place of the sign, and a ratio range running from 1 down to 0 shows 0.0:1 at the top.
    INSTANTIATE_TEST_SUITE_P (EveryKind, ValueText, testing::Values (
        TextCase { kindLinear, 0, 100, "", 0.0f, "0 " },
        TextCase { kindLinear, 0, 100, "", 0.4f, "40 " },
        TextCase { kindLinear, 0, 100, "", 1.0f, "100 " },
        TextCase { kindLinear, 0, 1, "", 0.4f, "0.4 " },
        TextCase { kindInteger, 0, 1, "", 0.4f, "0.4 " },
        TextCase { kindInteger, 0, 2, "", 0.4f, "1 " },
        TextCase { kindLinear, 0, 2, "", 0.4f, "0.80 " },
        TextCase { kindLinear, 0, 3, "", 0.5f, "1.5 " },
        TextCase { kindLinear, 0, 29, "", 0.5f, "14.5 " },
        TextCase { kindLinear, 0, 30, "", 0.5f, "15 " },
        TextCase { kindLinear, 0, 2.9f, "", 0.5f, "1.45 " },      // 2.9 is compared in single precision
        TextCase { kindLinear, 0, 100, "", 0.015f, "2 " },        // 1.5 in single precision, 1.4999999 in double
        TextCase { kindLinear, -50, 50, "", 0.5f, "+0 " },
        TextCase { kindLinear, -1, 1, "", 0.75f, "+0.50 " },
        TextCase { (ParameterKind) 42, 0, 100, "", 0.4f, "40 " },
        TextCase { kindPercent, 0, 100, "", 1.0f, "100 %" },
        TextCase { kindPercent, 0, 100, "", 0.0f, "0 %" },
        TextCase { kindPercent, 0, 100, "", 0.125f, "13 %" },
        TextCase { kindCubic, 0, 10, "", 0.0f, "OFF" },
        TextCase { kindCubic, 0, 10, "", 0.6f, "+2.2 " },
        TextCase { kindGain10, 0, 1, "", 1.0f, "+10.0 dB" },
        TextCase { kindGain10, 0, 1, "", 0.5f, "-8.1 dB" },
        TextCase { kindGain10, 0, 1, "", 0.0f, "OFF" },
        TextCase { kindGain18, 0, 1, "", 1.0f, "+18.1 dB" },
        TextCase { kindGain18, 0, 1, "", 0.5f, "+0.0 dB" },
        TextCase { kindFrequency, 20, 20000, "", 0.0f, "20.0 Hz" },
        TextCase { kindFrequency, 20, 20000, "", 0.5f, "632 Hz" },
        TextCase { kindFrequency, 20, 20000, "", 0.524f, "746 Hz" },  // 747 when computed in double
        TextCase { kindFrequency, 20, 20000, "", 0.9f, "10.0 kHz" },
        TextCase { kindFrequency, 20, 20000, "", 1.0f, "20 kHz" },
        TextCase { kindLogarithmic, 1, 100, "", 0.0f, "1.00 " },
        TextCase { kindLogarithmic, 1, 100, "", 0.5f, "10.0 " },
        TextCase { kindLogarithmic, 1, 100, "", 0.75f, "32 " },
        TextCase { kindLogarithmic, 1, 100, "", 1.0f, "100 " },
        TextCase { kindFifteen, 0, 1, "", 0.0f, "+0.0 " },
        TextCase { kindFifteen, 0, 1, "", 1.0f, "+15.0 " },
        TextCase { kindOctaves, 0, 1, "", 0.0f, "0.1 oct" },
        TextCase { kindOctaves, 0, 1, "", 0.5f, "1.3 oct" },
        TextCase { kindOctaves, 0, 1, "", 1.0f, "5.0 oct" },
        TextCase { kindBipolar, -12, 12, "dB", 0.0f, "-12 dB" },
        TextCase { kindBipolar, -12, 12, "dB", 0.5f, "  0 dB" },
        TextCase { kindBipolar, -12, 12, "dB", 1.0f, "+12 dB" },
        TextCase { kindBipolar, -12, 12, "dB", 0.3f, "-5 dB" },
        TextCase { kindBipolar, -4.5f, 6.5f, "", 0.0f, "-5 " },      // a span of 11 already counts whole numbers
        TextCase { kindBipolar, -1, 1, "", 0.0f, "-1.0 " },
        TextCase { kindBipolar, -1, 1, "", 0.5f, "  0.0 " },
        TextCase { kindBipolar, -1, 1, "", 0.52f, "  0.0 " },
        TextCase { kindBipolar, -1, 1, "", 0.75f, "+0.5 " },
        TextCase { kindBipolar, 0, 1, "", 0.1f, "+0.1 " },
        TextCase { kindRatio, 1, 20, "", 0.0f, "1.0:1" },
        TextCase { kindRatio, 1, 20, "", 0.25f, "1.9:1" },
        TextCase { kindRatio, 1, 20, "", 1.0f, "20:1" },
        TextCase { kindRatio, 1, 0, "", 1.0f, "0.0:1" },
        TextCase { kindRatio, 10, 20, "", 0.0f, "10:1" },
        TextCase { kindDuration, 1, 3600, "", 0.25f, "7 sec" },
        TextCase { kindDuration, 1, 3600, "", 0.75f, "7 minutes" }));

    // A frequency in hertz and the text expected once the parameter's value is set to show that
    // frequency.
    struct FrequencyCase
    {
        double frequency;
        const char* expected;
    };

    class FrequencyText : public testing::TestWithParam<FrequencyCase> {};

    // The range 0.001 ... 100000 reaches every branch, periods below 0.3 Hz included.
    TEST_P (FrequencyText, PicksTheFormatByTheComputedFrequency)
    {
        // The named frequency goes to x through valueForFrequency and comes back through the
        // parameter's own mapping, so each row tests the format boundaries at the frequency the
        // parameter computes, not the one written in the row.
        AudioParameterFloatOrvalis parameter ("f", "F", 0.001f, 100000.0f, 0.0f, kindFrequency, "");
        EXPECT_EQ (parameter.valueToText (valueForFrequency (0.001f, 100000.0f, GetParam().frequency)), GetParam().expected);
    }

    // From 3 Hz up the digits shrink as the value grows, 2.50, 3.0, 30, and 999.9 rounds to 1000
    // Hz before kHz takes over at 1500. Below 0.3 Hz the text names the period instead: 0.29 Hz is
    // about 3.45 s, shown as 3 sec, and 0.002 Hz is 500 s, shown as 8 minutes.
    INSTANTIATE_TEST_SUITE_P (Branches, FrequencyText, testing::Values (
        FrequencyCase { 2.5, "2.50 Hz" },
        FrequencyCase { 3.0, "3.0 Hz" },      // computed as exactly 3
        FrequencyCase { 3.0001, "3.0 Hz" },
        FrequencyCase { 30.001, "30 Hz" },
        FrequencyCase { 999.9, "1000 Hz" },
        FrequencyCase { 1500, "1.5 kHz" },
        FrequencyCase { 18999, "19.0 kHz" },
        FrequencyCase { 19600, "20 kHz" },
        FrequencyCase { 0.29, "3 sec" },
        FrequencyCase { 0.25, "4 sec" },
        FrequencyCase { 0.01, "1 minute" },
        FrequencyCase { 0.002, "8 minutes" }));

    // A duration in seconds and the text describeDuration is expected to return for it.
    struct DurationCase
    {
        double seconds;
        const char* expected;
    };

    class DurationText : public testing::TestWithParam<DurationCase> {};

    TEST_P (DurationText, NamesTheLargestWholeUnit)
    {
        EXPECT_EQ (AudioParameterFloatOrvalis::describeDuration (GetParam().seconds), GetParam().expected);
    }

    // Each value is cut down to whole numbers of the largest unit that fits: 59.999 s stays 59
    // sec, 90 s is 1 minute, 364 days (31449600 s) are 12 months and 365 days (31536000 s) make 1
    // year. Below a second the text moves to ms and then micros, also truncated, so 0.0015 s is 1
    // ms.
    INSTANTIATE_TEST_SUITE_P (Units, DurationText, testing::Values (
        DurationCase { 1, "1 sec" },
        DurationCase { 2, "2 sec" },
        DurationCase { 59.999, "59 sec" },
        DurationCase { 90, "1 minute" },
        DurationCase { 7200, "2 hours" },
        DurationCase { 86399, "23 hours" },
        DurationCase { 31449600, "12 months" },
        DurationCase { 31536000, "1 year" },
        DurationCase { 0.25, "250 ms" },
        DurationCase { 0.0015, "1 ms" },
        DurationCase { 0.000001, "1 micros" }));

    // This constructor makes a choice parameter with the names Fog and Smoke over 10 steps. The
    // name changes between 0.05 and 0.06, either side of 1/18, half the 1/9 between neighbouring
    // steps. Steps past the last name give an empty text.
    TEST (ChoiceText, FollowsTheStepCountNotTheNames)
    {
        AudioParameterFloatOrvalis mode ("mode", "Mode", 0, { "Fog", "Smoke" }, 10);

        EXPECT_EQ (mode.valueToText (0.0f), "Fog");
        EXPECT_EQ (mode.valueToText (0.05f), "Fog");
        EXPECT_EQ (mode.valueToText (0.06f), "Smoke");
        EXPECT_EQ (mode.valueToText (1.0f / 9.0f), "Smoke");
        EXPECT_EQ (mode.valueToText (0.5f), "");
        EXPECT_EQ (mode.valueToText (1.0f), "");
    }

    TEST (ChoiceText, FewStepsAlwaysShowTheFirstName)
    {
        for (int steps : { 0, 1 })
        {
            AudioParameterFloatOrvalis mode ("mode", "Mode", 0, { "Fog", "Smoke" }, steps);

            for (float x : { 0.0f, 0.5f, 1.0f })
                EXPECT_EQ (mode.valueToText (x), "Fog");
        }
    }

    TEST (ChoiceText, WithoutNamesSaysSo)
    {
        AudioParameterFloatOrvalis empty ("c", "C", 0, {}, 10);
        EXPECT_EQ (empty.valueToText (0.3f), "Modes not set!");
    }

    TEST (ValueTextLimits, LongUnitsAndNamesAreCutAtACharacterBoundary)
    {
        // 9 two-byte characters plus one more byte would split the tenth character at byte 19.
        AudioParameterFloatOrvalis parameter ("p", "P", 0, 100, 0.0f, kindLinear, "");
        parameter.setUnit ("a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
        EXPECT_EQ (parameter.unit.toStdString(), "a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");

        // Here the ninth character takes bytes 19 and 20, so the cut falls before it.
        parameter.setUnit ("ab\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
        EXPECT_EQ (parameter.unit.toStdString(), "ab\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
        // The whole text is the number, a blank and the unit as setUnit cut it.
        EXPECT_EQ (parameter.valueToText (1.0f), "100 ab\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");

        // A choice name is cut as well: a three-byte character after 48 single bytes does not fit
        // whole, so it is dropped and the 48 bytes remain.
        AudioParameterFloatOrvalis longName ("c", "C", 0, { std::string (48, 'n') + "\xe2\x82\xac" }, 2);
        EXPECT_EQ (longName.valueToText (0.0f), std::string (48, 'n'));
    }

    TEST (ValueTextLimits, TextsNeverExceedTheTextField)
    {
        // 1e38 with no decimals and its blank fill bytes 0 ... 38, so the unit starts at byte 39
        // and the 49-byte field ends inside it.
        const std::string number = "99999996802856924650656260769173209088 ";

        struct Case
        {
            const char* unit;
            const char* expectedUnitPart;
        };

        const Case cases[] = {
            { "abcdefghijklmno",            "abcdefghij" },
            { "abcdefgh\xc3\xa9xyz",        "abcdefgh\xc3\xa9" },  // ends exactly at byte 49
            { "abcdefghi\xc3\xa9xyz",       "abcdefghi" },          // straddles bytes 48 and 49
            { "abcdefgh\xe2\x82\xac" "xy",   "abcdefgh" },           // takes bytes 47 to 49
        };

        for (const auto& c : cases)
        {
            // At x = 1 the range top of 1e38 is the whole number shown, so the first case keeps
            // abcdefghij, the ten bytes left after the 39 of the number.
            AudioParameterFloatOrvalis huge ("p", "P", 0, 1e38f, 0.0f, kindLinear, c.unit);
            const auto text = huge.valueToText (1.0f);

            EXPECT_EQ (text, number + c.expectedUnitPart) << c.unit;
            // The length check holds for every cut, whether it falls between characters or before
            // a character that would not fit.
            EXPECT_LE (text.size(), AudioParameterFloatOrvalis::maxTextBytes) << c.unit;
        }
    }

    TEST (ValueTextLimits, NotANumberShowsLikeZero)
    {
        AudioParameterFloatOrvalis amount ("amount", "Amount", 0, 100, 0.4f, kindLinear, "");
        EXPECT_EQ (amount.valueToText (std::nanf ("")), "0 ");
    }
}

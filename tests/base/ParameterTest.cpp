/*
 * Tests AudioParameterFloatOrvalis in its two forms. The numeric form is built from a range, a
 * normalised default, a kind and a unit; the choice form is built from a default index, names and
 * a step count. The choice form stores values on a grid of steps − 1 intervals and turns them back
 * into indexes by rounding. Both forms show the host a continuous 0 to 1 parameter while keeping
 * their own defaults, units and texts. getSmoothedValue moves a separate value towards the stored
 * one by a fixed step per call.
 */
#include "AudioParameterFloatOrvalis.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using juce::AudioParameterFloatOrvalis;

    std::unique_ptr<AudioParameterFloatOrvalis> makeChoice (int defaultIndex, int steps,
                                                           std::vector<std::string> names = { "Fog", "Smoke" })
    {
        return std::make_unique<AudioParameterFloatOrvalis> ("mode", "Mode", defaultIndex, std::move (names), steps);
    }

    std::unique_ptr<AudioParameterFloatOrvalis> makeNumeric (float defaultValue, ParameterKind kind = kindLinear,
                                                            std::string unit = "")
    {
        return std::make_unique<AudioParameterFloatOrvalis> ("amount", "Amount", 0.0f, 100.0f, defaultValue, kind, std::move (unit));
    }

    // The host reaches the parameter through JUCE's base class, where these operations are public.
    const juce::AudioProcessorParameter& asHost (const std::unique_ptr<AudioParameterFloatOrvalis>& parameter)
    {
        return *parameter;
    }

    struct IndexCase
    {
        int steps;
        float value;
        int expectedIndex;
    };

    void PrintTo (const IndexCase& c, std::ostream* os)
    {
        *os << c.steps << " steps at " << c.value;
    }

    class ChoiceIndex : public testing::TestWithParam<IndexCase> {};

    TEST_P (ChoiceIndex, RoundsTheValueOnTheStepGrid)
    {
        const auto& c = GetParam();
        auto parameter = makeChoice (0, c.steps, { "1024", "2048", "4096", "8192", "16384" });
        parameter->setValueNotifyingHost (c.value);

        // getChoiceIndex reads the stored value and getChoiceIndexFor takes one; given the same
        // value they must agree.
        EXPECT_EQ (parameter->getChoiceIndex(), c.expectedIndex);
        EXPECT_EQ (parameter->getChoiceIndexFor (c.value), c.expectedIndex);
    }

    // Index = value × (steps − 1) rounded half away from zero: 0.05 × 9 = 0.45 gives 0, 0.06 × 9 =
    // 0.54 gives 1 and 0.7 × 9 = 6.3 gives 6. With 2 steps, 0.5 × 1 = 0.5 gives 1; one step or
    // fewer gives 0.
    INSTANTIATE_TEST_SUITE_P (Parameter, ChoiceIndex, testing::Values (
        IndexCase { 10, 0.0f, 0 },
        IndexCase { 10, 0.05f, 0 },
        IndexCase { 10, 0.06f, 1 },
        IndexCase { 10, 1.0f / 9.0f, 1 },
        IndexCase { 10, 0.5f, 5 },     // 4.5 rounds away from zero
        IndexCase { 10, 0.7f, 6 },     // beyond the five names, still the step's index
        IndexCase { 10, 1.0f, 9 },
        IndexCase { 10, std::numeric_limits<float>::quiet_NaN(), 0 },  // a host's NaN, stored as it is
        IndexCase { 2, 0.49f, 0 },
        IndexCase { 2, 0.5f, 1 },
        IndexCase { 1, 0.9f, 0 },
        IndexCase { 0, 0.9f, 0 },
        IndexCase { -3, 0.9f, 0 }));

    TEST (ChoiceIndex, AnUnclampedValueGivesAnIndexBeyondTheLastStep)
    {
        // getChoiceIndexFor is given 2.0 directly, and 2 × 9 = 18 comes back with no clamping to
        // the last step.
        EXPECT_EQ (makeChoice (0, 10)->getChoiceIndexFor (2.0f), 18);

        // Beyond int's range the index saturates.
        EXPECT_EQ (makeChoice (0, 10)->getChoiceIndexFor (1.0e30f), std::numeric_limits<int>::max());
        EXPECT_EQ (makeChoice (0, 10)->getChoiceIndexFor (-1.0e30f), std::numeric_limits<int>::min());
    }

    TEST (ChoiceIndex, IsZeroForNumericParameters)
    {
        auto linear = makeNumeric (0.9f);
        EXPECT_EQ (linear->getChoiceIndex(), 0);
        EXPECT_EQ (linear->getChoiceIndexFor (0.9f), 0);

        // A numeric form given the choice kind has no steps.
        auto numericChoice = makeNumeric (0.9f, kindChoice);
        // Built through the numeric constructor, the choice kind brings no step grid, so the index
        // stays 0.
        EXPECT_EQ (numericChoice->getChoiceIndex(), 0);
    }

    TEST (Default, OfAChoiceIsTheIndexOnTheStepGrid)
    {
        auto second = makeChoice (1, 10);
        // Index 1 on a 10-step grid is 1 / 9, and that is both the default and the starting value.
        EXPECT_EQ (second->defaultValue, 1.0f / 9.0f);
        EXPECT_EQ (second->getDefault(), 1.0f / 9.0f);
        EXPECT_EQ (asHost (second).getDefaultValue(), 1.0f / 9.0f);
        EXPECT_EQ (second->get(), 1.0f / 9.0f);
        EXPECT_EQ (second->getChoiceIndex(), 1);

        EXPECT_EQ (makeChoice (0, 10)->getDefault(), 0.0f);

        // With fewer than two steps there is no interval to scale by, so any index becomes a
        // default of 0.
        for (int steps : { 1, 0, -1 })
            EXPECT_EQ (makeChoice (3, steps)->getDefault(), 0.0f) << steps << " steps";
    }

    TEST (Default, OutsideTheRangeIsKeptWhileTheHostSeesItClamped)
    {
        auto beyond = makeChoice (12, 10);
        // 12 / 9 rounds to 1.3333334f in float; the parameter keeps it, and only the host-facing
        // value and default are clamped to 1.
        EXPECT_EQ (beyond->defaultValue, 1.3333334f);
        EXPECT_EQ (beyond->getDefault(), 1.3333334f);
        EXPECT_EQ (asHost (beyond).getDefaultValue(), 1.0f);
        EXPECT_EQ (asHost (beyond).getValue(), 1.0f);

        auto below = makeChoice (-2, 10);
        EXPECT_EQ (below->getDefault(), -2.0f / 9.0f);
        EXPECT_EQ (asHost (below).getValue(), 0.0f);

        auto numeric = makeNumeric (1.5f);
        EXPECT_EQ (numeric->getDefault(), 1.5f);
        EXPECT_EQ (asHost (numeric).getDefaultValue(), 1.0f);
        // get() reads the stored value, which starts clamped at 1 even though getDefault keeps
        // 1.5.
        EXPECT_EQ (numeric->get(), 1.0f);
    }

    TEST (Default, OfANumericParameterIsItsStartingValue)
    {
        auto amount = makeNumeric (0.4f);
        EXPECT_EQ (amount->get(), 0.4f);
        EXPECT_EQ (asHost (amount).getValue(), 0.4f);
        EXPECT_EQ (asHost (amount).getDefaultValue(), 0.4f);
        EXPECT_EQ (amount->getDefault(), 0.4f);
    }

    TEST (Smoothing, ClimbsFromZeroToTheValueInTenThousandSteps)
    {
        auto mix = makeNumeric (1.0f);

        // The first call already moves one step of 0.0001 up from the smoothed value's start at 0.
        EXPECT_EQ (mix->getSmoothedValue(), 0.0001f);

        float value = 0.0f;
        for (int call = 2; call <= 9999; ++call)
            value = mix->getSmoothedValue();

        // 9999 steps of 0.0001 end just below 1, and the 10000th call lands exactly on 1, after
        // which calls return 1 unchanged.
        EXPECT_LT (value, 1.0f);
        EXPECT_GT (value, 0.999f);

        EXPECT_EQ (mix->getSmoothedValue(), 1.0f);
        for (int call = 0; call < 10; ++call)
            EXPECT_EQ (mix->getSmoothedValue(), 1.0f);
    }

    TEST (Smoothing, FallsToExactlyZeroWithoutPassingIt)
    {
        auto mix = makeNumeric (1.0f);
        while (mix->getSmoothedValue() < 1.0f) {}

        mix->setValueNotifyingHost (0.0f);

        float previous = 1.0f;
        int calls = 0;

        while (previous > 0.0f && calls < 20000)
        {
            const auto value = mix->getSmoothedValue();
            ASSERT_GE (value, 0.0f);
            ASSERT_LT (value, previous);
            // Each step may differ from 0.0001 by float rounding, hence the bound of 0.00011; the
            // value must fall on every call and never go below 0.
            ASSERT_LE (previous - value, 0.00011f);
            previous = value;
            ++calls;
        }

        EXPECT_EQ (previous, 0.0f);
        EXPECT_LE (calls, 10001);
        EXPECT_EQ (mix->getSmoothedValue(), 0.0f);
    }

    TEST (Smoothing, StopsAtATargetCloserThanOneStep)
    {
        auto mix = makeNumeric (0.00015f);
        EXPECT_EQ (mix->getSmoothedValue(), 0.0001f);
        // The second call would pass the target 0.00015 by stepping to 0.0002, so it stops on the
        // target instead.
        EXPECT_EQ (mix->getSmoothedValue(), 0.00015f);
        EXPECT_EQ (mix->getSmoothedValue(), 0.00015f);
    }

    TEST (Smoothing, TurnsAtTheNextCallWhenTheValueChangesDirection)
    {
        auto mix = makeNumeric (1.0f);
        float climbing = 0.0f;
        for (int call = 0; call < 100; ++call)
            climbing = mix->getSmoothedValue();

        mix->setValueNotifyingHost (0.0f);
        const auto falling = mix->getSmoothedValue();
        // Reversing the target reverses the very next step; the smoothed value keeps its position
        // rather than jumping.
        EXPECT_EQ (falling, climbing - 0.0001f);

        mix->setValueNotifyingHost (1.0f);
        EXPECT_EQ (mix->getSmoothedValue(), falling + 0.0001f);
    }

    struct UnitCase
    {
        ParameterKind kind;
        const char* unitText;
        const char* expectedUnit;
    };

    void PrintTo (const UnitCase& c, std::ostream* os)
    {
        *os << "kind " << (int) c.kind << " with \"" << c.unitText << "\"";
    }

    class Unit : public testing::TestWithParam<UnitCase> {};

    TEST_P (Unit, IsTheGivenTextOrElseTheKindsOwn)
    {
        // An empty unit text takes the kind's own unit; any other text replaces it, even on a kind
        // that has one.
        EXPECT_EQ (makeNumeric (0.0f, GetParam().kind, GetParam().unitText)->unit, GetParam().expectedUnit);
    }

    INSTANTIATE_TEST_SUITE_P (Parameter, Unit, testing::Values (
        UnitCase { kindGain10, "", "dB" },
        UnitCase { kindGain18, "", "dB" },
        UnitCase { kindPercent, "", "%" },
        UnitCase { kindFrequency, "", "Hz" },
        UnitCase { kindOctaves, "", "oct" },
        UnitCase { kindRatio, "", ":1" },
        UnitCase { kindLinear, "", "" },
        UnitCase { kindInteger, "", "" },
        UnitCase { kindChoice, "", "" },
        UnitCase { kindDuration, "", "" },
        UnitCase { kindGain10, "V", "V" },
        UnitCase { kindLinear, "ms", "ms" },
        UnitCase { kindPercent, "\xc2\xb0", "\xc2\xb0" }));

    TEST (Unit, SetToEmptyStaysEmpty)
    {
        auto gain = makeNumeric (1.0f, kindGain10);
        gain->setUnit ("");

        EXPECT_TRUE (gain->unit.isEmpty());
        // setUnit with an empty text removes the kind's dB rather than restoring it, and the value
        // text still ends in the space that precedes the unit.
        EXPECT_EQ (gain->valueToText (1.0f), "+10.0 ");
    }

    TEST (Unit, OfAChoiceIsEmpty)
    {
        EXPECT_TRUE (makeChoice (0, 10)->unit.isEmpty());
    }

    TEST (HostText, IsTheWholeValueTextWhateverTheLengthAskedFor)
    {
        auto amount = makeNumeric (0.4f);
        // The length the host asks for is ignored: even 0 or 1 gets the whole text, the same as
        // getCurrentValueAsText.
        EXPECT_EQ (asHost (amount).getText (0.4f, 1), "40 ");
        EXPECT_EQ (asHost (amount).getText (0.4f, 0), "40 ");
        EXPECT_EQ (amount->getCurrentValueAsText(), "40 ");

        auto mode = makeChoice (0, 10);
        EXPECT_EQ (asHost (mode).getText (1.0f / 9.0f, 2), "Smoke");
    }

    TEST (HostText, ReachesTheFormatterWithAClampedValue)
    {
        // 1.5 reaches the formatter clamped to 1, that is 100 on the 0 to 100 range.
        EXPECT_EQ (asHost (makeNumeric (0.0f)).getText (1.5f, 0), "100 ");
    }

    TEST (HostText, NonAsciiTextsReachTheHostIntact)
    {
        // A non-ASCII unit given as UTF-8 bytes has to reach the host as the same characters,
        // which fromUTF8 builds for the comparison.
        auto angle = makeNumeric (0.0f, kindLinear, "\xc2\xb0");
        EXPECT_EQ (asHost (angle).getText (0.5f, 0), juce::String::fromUTF8 ("50 \xc2\xb0"));
    }

    TEST (HostView, IsAContinuousZeroToOneParameter)
    {
        auto mode = makeChoice (1, 10);

        // The host sees JUCE's default step count and no discreteness even for a choice; the
        // parameter's own 10 steps are reported only by getStepCount.
        EXPECT_EQ (asHost (mode).getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
        EXPECT_FALSE (asHost (mode).isDiscrete());
        EXPECT_EQ (mode->getStepCount(), 10);

        const auto& range = mode->getNormalisableRange();
        EXPECT_EQ (range.start, 0.0f);
        EXPECT_EQ (range.end, 1.0f);
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_EQ (range.skew, 1.0f);

        EXPECT_EQ (mode->getParameterID(), "mode");
        EXPECT_EQ (mode->getName (100), "Mode");
        EXPECT_EQ (mode->getVersionHint(), 0);
        EXPECT_TRUE (mode->getLabel().isEmpty());
        EXPECT_TRUE (mode->isAutomatable());
        EXPECT_FALSE (mode->isMetaParameter());
    }

    TEST (HostView, TextsAreReadAsPlainClampedNumbers)
    {
        auto amount = makeNumeric (0.4f);

        // Texts are read as normalised numbers, not in the 0 to 100 units shown: 40 clamps to 1
        // and −3 to 0.
        EXPECT_EQ (asHost (amount).getValueForText ("0.4"), 0.4f);
        EXPECT_EQ (asHost (amount).getValueForText ("40"), 1.0f);
        EXPECT_EQ (asHost (amount).getValueForText ("-3"), 0.0f);
    }

    TEST (Choices, AreCopiedWithTheirStepCount)
    {
        auto bufferSize = makeChoice (1, 10, { "1024", "2048", "4096", "8192", "16384" });

        EXPECT_EQ (bufferSize->kind, kindChoice);
        // The names come back in their given order, together with the step count they were built
        // with.
        EXPECT_EQ (bufferSize->getChoices(), (std::vector<std::string> { "1024", "2048", "4096", "8192", "16384" }));
        EXPECT_EQ (bufferSize->numSteps, 10);
    }
}

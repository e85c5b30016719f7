/*
 * Builds a host-facing parameter whose stored value always spans 0 to 1, while its display range,
 * kind, unit and choice names live in fields of its own. Both public constructors delegate to a
 * private one that installs a value-to-text callback. Each then sets its display fields and calls
 * startAtDefault, which pushes the default through the host-facing setValue, notifies listeners
 * and records it. Choice parameters read an index by scaling the value by numSteps - 1 and
 * rounding. getSmoothedValue moves a stored copy toward the live value by a fixed step per call.
 */
#include "AudioParameterFloatOrvalis.h"

#include <cmath>
#include <limits>

namespace juce
{

namespace
{
    // Used by the range constructor when no unit text is given; kinds without a case get an empty
    // unit.
    const char* defaultUnitFor (int kind) noexcept
    {
        switch (kind)
        {
            case kindPercent:   return "%";
            case kindGain10:
            case kindGain18:    return "dB";
            case kindFrequency: return "Hz";
            case kindOctaves:   return "oct";
            case kindRatio:     return ":1";
            default:            return "";
        }
    }

    // With 5 steps, index 2 gives 2 / 4 = 0.5; one step or fewer has no span to divide and gives
    // 0.
    float choiceDefault (int index, int steps) noexcept
    {
        return steps > 1 ? (float) index / (float) (steps - 1) : 0.0f;
    }

    // roundf, taken as an int without the undefined conversions: a host may store a NaN, which
    // counts as 0 as in the value texts, and products beyond int's range saturate.
    int roundToIndex (float product) noexcept
    {
        if (std::isnan (product))
            return 0;

        // Both int limits are exact in a double, so after the clamp the cast always lands inside
        // int.
        constexpr auto lowest = (double) std::numeric_limits<int>::min();
        constexpr auto highest = (double) std::numeric_limits<int>::max();
        return (int) jlimit (lowest, highest, (double) std::roundf (product));
    }
}

std::string truncateUtf8 (std::string text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;

    // text.size() exceeds maxBytes here, so text[end] is the first byte to be dropped. If a
    // two-byte character starts at maxBytes - 1, text[maxBytes] is its continuation byte, end
    // steps back to maxBytes - 1, and the whole character is dropped.
    auto end = maxBytes;

    // Step back over continuation bytes so the cut falls before a character's lead byte.
    while (end > 0 && (static_cast<unsigned char> (text[end]) & 0xc0) == 0x80)
        --end;

    text.resize (end);
    return text;
}

// The range is 0 to 1 with no interval and skew 1. The lambda calls valueToText, which reads kind,
// minValue, maxValue and unit; these keep their header defaults until the public constructor body
// runs.
AudioParameterFloatOrvalis::AudioParameterFloatOrvalis (const String& parameterID, const String& parameterName,
                                                        float defaultNormalised)
    : AudioParameterFloat (ParameterID { parameterID, 0 },
                           parameterName,
                           NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f, false),
                           defaultNormalised,
                           AudioParameterFloatAttributes().withStringFromValueFunction (
                               [this] (float v, int) { return String::fromUTF8 (valueToText (v).c_str()); }))
{
}

AudioParameterFloatOrvalis::AudioParameterFloatOrvalis (const String& parameterID, const String& parameterName,
                                                        float displayMinimum, float displayMaximum,
                                                        float defaultNormalised, ParameterKind displayKind,
                                                        std::string unitText)
    : AudioParameterFloatOrvalis (parameterID, parameterName, defaultNormalised)
{
    // Set only after delegation: until here the value text formats as kindLinear over 0 to 1.
    minValue = displayMinimum;
    kind = displayKind;
    maxValue = displayMaximum;

    // An empty unit falls back to the kind's default; either way setUnit cuts it to maxUnitBytes.
    if (! unitText.empty())
        setUnit (std::move (unitText));
    else
        setUnit (defaultUnitFor (kind));

    // Run after the display fields are set, and it is what stores defaultValue, which the private
    // constructor leaves at 0.
    startAtDefault (defaultNormalised);
}

AudioParameterFloatOrvalis::AudioParameterFloatOrvalis (const String& parameterID, const String& parameterName,
                                                        int defaultIndex, std::vector<std::string> names, int stepCount)
    : AudioParameterFloatOrvalis (parameterID, parameterName, choiceDefault (defaultIndex, stepCount))
{
    kind = kindChoice;
    numSteps = stepCount;

    // Each name is cut to maxTextBytes; the number of names need not match stepCount.
    for (auto& choiceName : names)
        choices.push_back (truncateUtf8 (std::move (choiceName), maxTextBytes));

    startAtDefault (choiceDefault (defaultIndex, stepCount));
}

void AudioParameterFloatOrvalis::startAtDefault (float defaultNormalised)
{
    // setValue is private in AudioParameterFloat; the host-facing virtual is reached through the base.
    static_cast<AudioProcessorParameter&> (*this).setValue (defaultNormalised);
    sendValueChangedMessageToListeners (defaultNormalised);
    defaultValue = defaultNormalised;
}

AudioParameterFloatOrvalis::~AudioParameterFloatOrvalis() = default;

int AudioParameterFloatOrvalis::getChoiceIndex() const noexcept
{
    return getChoiceIndexFor (get());
}

int AudioParameterFloatOrvalis::getChoiceIndexFor (float normalised) const noexcept
{
    // Non-choice kinds and step counts of 0 or 1 always read as index 0.
    if (kind != kindChoice || numSteps <= 1)
        return 0;

    // With numSteps 4 and a value of 0.5: 3 * 0.5 = 1.5, which roundf takes to 2.
    return roundToIndex ((float) (numSteps - 1) * normalised);
}

// Each call moves smoothedValue by at most smoothingStep toward the live value and clamps at it,
// so it never overshoots. It starts at 0, not at the default, and with the 0.0001 step it takes
// 10000 calls to cross the full range.
float AudioParameterFloatOrvalis::getSmoothedValue() noexcept
{
    const auto target = get();

    if (smoothedValue < target)
    {
        smoothedValue += smoothingStep;

        if (smoothedValue > target)
            smoothedValue = target;
    }
    else if (smoothedValue > target)
    {
        smoothedValue -= smoothingStep;

        if (smoothedValue < target)
            smoothedValue = target;
    }

    return smoothedValue;
}

void AudioParameterFloatOrvalis::setUnit (std::string unitText)
{
    // The unit is cut on a character boundary before becoming a JUCE String.
    unit = String::fromUTF8 (truncateUtf8 (std::move (unitText), maxUnitBytes).c_str());
}

std::vector<std::string> AudioParameterFloatOrvalis::getChoices() const
{
    return choices;
}

int AudioParameterFloatOrvalis::getStepCount() const noexcept
{
    return numSteps;
}

float AudioParameterFloatOrvalis::getDefault() const noexcept
{
    return defaultValue;
}

} // namespace juce

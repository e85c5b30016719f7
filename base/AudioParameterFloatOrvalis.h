#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

enum ParameterKind : int
{
    kindLinear = 0,
    kindInteger = 1,
    kindPercent = 2,
    kindCubic = 3,
    kindGain10 = 4,
    kindGain18 = 5,
    kindFrequency = 6,
    kindLogarithmic = 7,
    kindFifteen = 8,
    kindOctaves = 9,
    kindChoice = 10,
    kindBipolar = 11,
    kindRatio = 12,
    kindDuration = 13
};

namespace juce
{

// A host-facing 0 ... 1 parameter that formats itself in one of fourteen display kinds,
// reads itself as a choice index and offers a slowly following copy for audio-rate use.
class AudioParameterFloatOrvalis : public AudioParameterFloat
{
public:
    AudioParameterFloatOrvalis (const String& parameterID, const String& parameterName,
                                float displayMinimum, float displayMaximum, float defaultNormalised,
                                ParameterKind displayKind, std::string unitText);

    AudioParameterFloatOrvalis (const String& parameterID, const String& parameterName,
                                int defaultIndex, std::vector<std::string> names, int stepCount);

    ~AudioParameterFloatOrvalis() override;

    std::string valueToText (float normalised) const;
    static std::string describeDuration (double seconds);

    int getChoiceIndex() const noexcept;
    int getChoiceIndexFor (float normalised) const noexcept;
    float getSmoothedValue() noexcept;

    void setUnit (std::string unitText);
    std::vector<std::string> getChoices() const;
    int getStepCount() const noexcept;
    float getDefault() const noexcept;

    // Byte limits of the fixed text fields the value texts are built in.
    static constexpr size_t maxUnitBytes = 19;
    static constexpr size_t maxTextBytes = 49;

    float smoothedValue = 0.0f;
    float smoothingStep = 0.0001f;
    int kind = kindLinear;
    float defaultValue = 0.0f;
    int numSteps = 0;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::vector<std::string> choices;
    String unit;

private:
    AudioParameterFloatOrvalis (const String& parameterID, const String& parameterName, float defaultNormalised);
    void startAtDefault (float defaultNormalised);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatOrvalis)
};

// Cuts text to at most maxBytes bytes without splitting a UTF-8 character.
std::string truncateUtf8 (std::string text, size_t maxBytes);

} // namespace juce

#pragma once

#include "AudioParameterFloatOrvalis.h"
#include "OrvalisTestProcessor.h"

// The normalised value, which AudioParameterFloat offers only through its base class.
inline float valueOf (juce::AudioProcessorParameter* parameter) { return parameter->getValue(); }
inline void setValueOf (juce::AudioProcessorParameter* parameter, float value) { parameter->setValue (value); }

// A processor on the base with three parameters, registered out of alphabetical order so that
// a test can tell registration order from name order: "gain" (0.25), "steps" (a choice of ten
// steps at index 1) and "blend" (0.75). It keeps the base's program operations.
class StateTestProcessor : public OrvalisTestProcessor
{
public:
    StateTestProcessor()
    {
        addParameter (gain = new juce::AudioParameterFloatOrvalis ("gain", "Gain", 0.0f, 100.0f, 0.25f, kindLinear, ""));
        addParameter (steps = new juce::AudioParameterFloatOrvalis ("steps", "Steps", 1, { "one", "two", "three" }, 10));
        addParameter (blend = new juce::AudioParameterFloatOrvalis ("blend", "Blend", 0.0f, 100.0f, 0.75f, kindPercent, ""));
    }

    // What the audio thread does before a sample: serves and clears a pending update.
    void processOneSample()
    {
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    void setValues (float gainValue, float stepsValue, float blendValue)
    {
        setValueOf (gain, gainValue);
        setValueOf (steps, stepsValue);
        setValueOf (blend, blendValue);
    }

    void updateSettings() override {}
    StereoSample processSampleStereo (StereoSample input) override { return input; }

    const juce::String getName() const override { return "State Test"; }

    juce::AudioParameterFloatOrvalis* gain = nullptr;
    juce::AudioParameterFloatOrvalis* steps = nullptr;
    juce::AudioParameterFloatOrvalis* blend = nullptr;
};

// Supplies its own programs while it is being built, so the list has no "Default".
class ProgramsTestProcessor : public StateTestProcessor
{
public:
    ProgramsTestProcessor()
    {
        programs.emplace_back ("Soft", "gain=\"0.1\" colour=\"blue\"");
        programs.emplace_back ("Loud", "gain=\"1.5\"");
        programs.emplace_back ("Empty", "");
        programs.emplace_back ("Broken", "gain=\"0.6");
        programs.emplace_back ("Nested", "gain=\"0.6\">text<outer><inner/></outer></settings><settings");
    }
};

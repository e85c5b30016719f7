#pragma once

#include "OrvalisTestProcessor.h"

#include <optional>
#include <vector>

// A processor on the frame that records when its hooks run and what they receive. Its output
// pair is the input pair offset by leftOffset and rightOffset, so a test can tell which output
// landed in which channel.
class RecordingProcessor : public OrvalisTestProcessor
{
public:
    static constexpr float leftOffset = 100.0f;
    static constexpr float rightOffset = 200.0f;

    struct BlockStart
    {
        int count;
        std::vector<float> firstSamples; // sample 0 of every channel when beginBlock runs
    };

    using OrvalisTestProcessor::OrvalisTestProcessor;

    void updateSettings() override
    {
        updateSamples.push_back (samplesProcessed + 1);

        if (requestsWhileUpdating > 0)
        {
            --requestsWhileUpdating;
            updateRequested = true;
        }
    }

    StereoSample processSampleStereo (StereoSample input) override
    {
        ++samplesProcessed;

        if (recordInputs)
            inputs.push_back (input);

        if (probeDenormals)
        {
            volatile float tiny = 1.0e-30f;
            volatile float small = 1.0e-10f;
            denormalProduct = tiny * small;
        }

        if (constantOutput)
            return *constantOutput;

        return { input.left + leftOffset, input.right + rightOffset };
    }

    void beginBlock (juce::AudioBuffer<float>& buffer, int count) override
    {
        BlockStart start { count, {} };

        if (buffer.getNumSamples() > 0)
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                start.firstSamples.push_back (buffer.getSample (channel, 0));

        blockStarts.push_back (start);
    }

    // Runs the frame over a block whose samples are all `value` on every channel.
    juce::AudioBuffer<float> processConstantBlock (int numChannels, int numSamples, float value = 0.0f)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

        juce::MidiBuffer midi;
        processBlock (buffer, midi);
        return buffer;
    }

    const juce::String getName() const override { return "Recording"; }

    long long samplesProcessed = 0;
    std::vector<long long> updateSamples; // 1-based number of the sample each update preceded
    int requestsWhileUpdating = 0;         // as an editor on another thread could raise them
    std::vector<BlockStart> blockStarts;

    bool recordInputs = true;
    std::vector<StereoSample> inputs;

    bool probeDenormals = false;
    float denormalProduct = -1.0f;

    std::optional<StereoSample> constantOutput;
};

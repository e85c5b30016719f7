/*
 * Turns the host's block call into per-sample stereo calls to the subclass's processSampleStereo,
 * with optional oversampling. processBlock rebuilds the oversampler whenever oversamplingFactor
 * has changed, clears outputs that have no input, and calls beginBlock. It then either upsamples,
 * processes and downsamples, or processes the buffer in place. Per sample, processSamples limits
 * the input and calls updateSettings when an update was requested or every periodicUpdateInterval
 * samples.
 */
#include "AudioProcessorOrvalis.h"

#include <cmath>

namespace juce
{

namespace
{
    // A NaN would pass any clamp and then poison a whole spectral block of a subclass.
    inline float limitSample (float x, float lowest, float highest) noexcept
    {
        if (std::isnan (x))
            return 0.0f;

        return x < lowest ? lowest : (x > highest ? highest : x);
    }

    // Counts halvings: a factor of 8 goes 4, 2, 1 and gives 3 stages; 1 or less gives 0.
    size_t stageCountFor (int factor) noexcept
    {
        size_t stages = 0;

        for (int f = factor; f > 1; f /= 2)
            ++stages;

        return stages;
    }
}

AudioProcessorOrvalis::AudioProcessorOrvalis (const BusesProperties& buses)
    : AudioProcessor (buses),
      programData (65536)
{
}

AudioProcessorOrvalis::~AudioProcessorOrvalis() = default;

void AudioProcessorOrvalis::prepareToPlay (double, int maximumExpectedSamplesPerBlock)
{
    // A negative maximum is stored as 0; the value sizes the next oversampler built.
    maxBlockSize.store ((size_t) jmax (0, maximumExpectedSamplesPerBlock));
    updateRequested.store (true, std::memory_order_release);
}

void AudioProcessorOrvalis::releaseResources()
{
}

void AudioProcessorOrvalis::beginBlock (AudioBuffer<float>&, int)
{
}

void AudioProcessorOrvalis::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const int factor = oversamplingFactor.load (std::memory_order_acquire);

    updateOversampling (numChannels, factor);

    // A factor of 2 with 512 samples gives 1024, capped at maxSamplesPerBlock.
    const int count = jmin ((int) std::roundf ((float) factor * (float) numSamples), maxSamplesPerBlock);

    // Output channels beyond the inputs are zeroed so they carry no stale data into the subclass.
    for (int channel = getTotalNumInputChannels(); channel < jmin (getTotalNumOutputChannels(), numChannels); ++channel)
        buffer.clear (channel, 0, numSamples);

    beginBlock (buffer, count);

    // If the factor has been 1 from the start, no oversampler has ever been built, hence the null
    // test.
    if (count != numSamples && oversampler != nullptr)
    {
        dsp::AudioBlock<float> block (buffer);
        auto upsampled = oversampler->processSamplesUp (block);

        // Only the first two channels reach the per-sample code.
        processSamples (upsampled.getChannelPointer (0),
                        upsampled.getNumChannels() > 1 ? upsampled.getChannelPointer (1) : nullptr,
                        (int) upsampled.getNumSamples());

        // Downsampling writes the result back into the host buffer through block.
        oversampler->processSamplesDown (block);
    }
    else
    {
        processSamples (buffer.getWritePointer (0),
                        numChannels > 1 ? buffer.getWritePointer (1) : nullptr,
                        count);
    }
}

void AudioProcessorOrvalis::processSamples (float* left, float* right, int numSamples)
{
    // Without two input channels and a right pointer, the left input feeds both sides of the
    // frame.
    const bool stereoInput = getTotalNumInputChannels() >= 2 && right != nullptr;
    float* rightOutput = getTotalNumOutputChannels() > 1 ? right : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        StereoSample input;

        if (stereoInput)
        {
            // The left input is limited to -30 to 20 and the right to -20 to 20; NaN becomes 0 on
            // both.
            input.left = limitSample (left[i], -30.0f, 20.0f);
            input.right = limitSample (right[i], -20.0f, 20.0f);
        }
        else
        {
            input.left = input.right = limitSample (left[i], -30.0f, 20.0f);
        }

        // Wraps at 65536, so updateSettings runs at least once per 65536 samples even without a
        // request.
        wrapCounter = (wrapCounter + 1) % periodicUpdateInterval;

        if (updateRequested.load (std::memory_order_acquire) || wrapCounter == 0)
        {
            // Cleared before the hook runs, so a request raised meanwhile is served next sample.
            updateRequested.exchange (false, std::memory_order_acq_rel);
            updateSettings();
        }

        const auto output = processSampleStereo (input);

        left[i] = output.left;

        if (rightOutput != nullptr)
            rightOutput[i] = output.right;
    }
}

void AudioProcessorOrvalis::updateOversampling (int numChannels, int factor)
{
    // The first call with factor 1 matches the initial 1.0 and builds nothing.
    if (factor == (int) oversamplingInUse)
        return;

    oversamplingInUse = (float) factor;
    oversampler.reset();

    // The arguments select half-band equiripple FIR filters at maximum quality, without rounding
    // the latency to whole samples.
    oversampler = std::make_unique<dsp::Oversampling<float>> ((size_t) jmax (1, numChannels),
                                                               stageCountFor (factor),
                                                               dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                               true,
                                                               false);
    oversampler->reset();
    // Sized from prepareToPlay's block size, or 32768 before that has run.
    oversampler->initProcessing (maxBlockSize.load());

    // The new filter latency is reported to the host after each rebuild.
    setLatencySamples ((int) oversampler->getLatencyInSamples());
}

} // namespace juce

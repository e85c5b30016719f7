#include "CaligoraAudioProcessor.h"

#include <cmath>
#include <new>

void CaligoraAudioProcessor::updateSettings()
{
    const auto rate = getSampleRate();

    if (rate > 999.0 && rate < 10000000001.0)
        lastValidSampleRate = rate;

    const auto index = bufferSizeParameter->getChoiceIndex();
    const auto x = std::log (lastValidSampleRate * (double) oversamplingFactor.load (std::memory_order_acquire))
                     * 1.4426950408889634 + (double) index - 6.0;

    // Out-of-range and non-finite results both fall back to the default order.
    const auto order = (x >= 5.0 && x < 19.0) ? (int) x : fallbackOrder;

    allocateSpectralBuffers (order);
}

void CaligoraAudioProcessor::allocateSpectralBuffers (int order)
{
    if (order == fftOrder && inputRingLeft != nullptr)
        return;

    freeSpectralBuffers();

    fftOrder = order;
    fftSize = 1 << order;
    const auto n = (size_t) fftSize;

    // Runs on the audio thread: a failed allocation must not unwind into the host. Without
    // buffers the processor passes silence until the next change of order.
    try
    {
        fft = std::make_unique<juce::dsp::FFT> (order);
        window = std::make_unique<juce::dsp::WindowingFunction<float>> (n, juce::dsp::WindowingFunction<float>::triangular, true);

        for (auto* buffer : { &workLeft, &workRight })
            buffer->reset (new float[2 * n]());

        for (auto* buffer : { &inputRingLeft, &inputRingRight, &dryLeft, &dryRight,
                              &outputALeft, &outputARight, &outputBLeft, &outputBRight })
            buffer->reset (new float[n]());
    }
    catch (const std::bad_alloc&)
    {
        freeSpectralBuffers();
        return;
    }

    position = 0;

    if (fftSize != getLatencySamples())
        setLatencySamples (fftSize);
}

void CaligoraAudioProcessor::freeSpectralBuffers()
{
    for (auto* buffer : { &workLeft, &workRight, &inputRingLeft, &inputRingRight, &dryLeft, &dryRight,
                          &outputALeft, &outputARight, &outputBLeft, &outputBRight })
        buffer->reset();

    fft.reset();
    window.reset();
}

#include "CaligoraAudioProcessor.h"

#include <cmath>
#include <new>

namespace
{
    // Host rates the effect takes; any other rate keeps the last one taken.
    constexpr double lowestRateExcluded = 999.0;
    constexpr double highestRateExcluded = 10000000001.0;

    // The order is ln (rate) × log2 (e), not log2 (rate): at exact powers of two the product
    // falls just short of the integer (13.999999999999998 at 16,384 Hz), so those rates get the
    // order below the one log2 gives. That is the block length, latency and sound the effect has
    // always had there, so the product stays.
    constexpr double log2OfE = 1.4426950408889634;

    // Index 0 ("1024") gives N = rate / 64 rounded down to a power of two: 512 at 48 kHz,
    // 1,024 at 96 kHz, the named length at 88.2 and 96 kHz.
    constexpr double orderBelowRate = 6.0;
}

void CaligoraAudioProcessor::updateSettings()
{
    const auto rate = getSampleRate();

    if (rate > lowestRateExcluded && rate < highestRateExcluded)
        lastValidSampleRate = rate;

    const auto index = bufferSizeParameter->getChoiceIndex();
    const auto processingRate = lastValidSampleRate * (double) oversamplingFactor.load (std::memory_order_acquire);
    const auto x = std::log (processingRate) * log2OfE + (double) index - orderBelowRate;

    // Out-of-range and non-finite results both fall back to the default order.
    const auto order = (x >= (double) lowestOrder && x < (double) highestOrder + 1.0) ? (int) x : fallbackOrder;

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
    // buffers the processor passes silence, and since no buffers count as no order in place,
    // every later update (requested or periodic) tries this order, or a new one, again.
    // JUCE's FFT and window don't survive a failed allocation of their own (they write through
    // the null block), so the buffers, most of the memory, are taken first.
    try
    {
        for (auto* buffer : { &workLeft, &workRight })
            buffer->reset (new float[2 * n]());

        for (auto* buffer : { &inputRingLeft, &inputRingRight, &dryLeft, &dryRight,
                              &outputALeft, &outputARight, &outputBLeft, &outputBRight })
            buffer->reset (new float[n]());

        fft = std::make_unique<juce::dsp::FFT> (order);
        window = std::make_unique<juce::dsp::WindowingFunction<float>> (n, juce::dsp::WindowingFunction<float>::triangular, true);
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

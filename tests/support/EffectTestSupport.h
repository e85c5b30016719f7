/*
 * Helpers for tests that drive the processor class directly, without a host. They build stereo
 * signals, prepare the processor for 512-sample blocks, and feed a signal through `processBlock`
 * or `processBlockBypassed` in chunks of at most 512 samples. Each chunk is wrapped in an
 * `AudioBuffer` over the output copy's own memory, so processing writes straight into the returned
 * signal. Snapshots of the processor's internal buffers let tests compare states, and
 * `LatencyListener` counts latency notifications.
 */
#pragma once

#include "CaligoraAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace effecttest
{
    // Both channels are meant to have the same length; `size` reports the left one only.
    struct Signal
    {
        std::vector<float> left, right;

        size_t size() const { return left.size(); }
    };

    // The same seed always gives the same signal. Samples are drawn alternately for left and right
    // from one generator, so the channels differ.
    inline Signal noise (size_t length, unsigned seed, float amplitude = 0.5f)
    {
        std::minstd_rand random (seed);
        std::uniform_real_distribution<float> value (-amplitude, amplitude);
        Signal signal { std::vector<float> (length), std::vector<float> (length) };

        for (size_t i = 0; i < length; ++i)
        {
            signal.left[i] = value (random);
            signal.right[i] = value (random);
        }

        return signal;
    }

    inline Signal silence (size_t length)
    {
        return { std::vector<float> (length), std::vector<float> (length) };
    }

    // A sine that completes `cycles` whole periods in every `period` samples, on both channels.
    inline Signal sine (size_t length, double amplitude, int cycles, int period)
    {
        // Starts from silence only to allocate both channels at the right length.
        Signal signal = silence (length);

        for (size_t i = 0; i < length; ++i)
            signal.left[i] = signal.right[i]
                = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * cycles * (double) i / period));

        return signal;
    }

    // Maps a choice index to the normalised range by index / 9: index 3 gives 0.3333, and index 9
    // gives 1.
    inline void setChoice (juce::AudioParameterFloatOrvalis& parameter, int index)
    {
        parameter.setValueNotifyingHost ((float) index / 9.0f);
    }

    // Sets the mix and skips its fade, so the gate is open (or closed) from the next sample on.
    inline void forceMix (CaligoraAudioProcessor& processor, float mix)
    {
        processor.mixParameter->setValueNotifyingHost (mix);
        // Overwrites the smoothed value after the notifying set, so the current and target values
        // agree at once.
        processor.mixParameter->smoothedValue = mix;
    }

    inline void prepare (CaligoraAudioProcessor& processor, double sampleRate = 48000.0)
    {
        // Setting the rate and block size first means `getSampleRate()` and `getBlockSize()`
        // already report these values inside `prepareToPlay`.
        processor.setRateAndBufferSizeDetails (sampleRate, 512);
        processor.prepareToPlay (sampleRate, 512);
    }

    // Runs the input through one of the processor's block calls in host blocks of at most 512
    // samples, on its first numChannels channels (left, then right).
    template <typename BlockCall>
    Signal processInBlocks (const Signal& input, int numChannels, BlockCall&& blockCall)
    {
        Signal output = input;
        juce::MidiBuffer midi;

        // The last chunk is shorter: 1,300 samples run as 512, 512 and 276.
        for (size_t start = 0; start < input.size(); start += 512)
        {
            const auto count = std::min<size_t> (512, input.size() - start);
            float* channels[] = { output.left.data() + start, output.right.data() + start };
            // With one channel, only the left data is processed and the right stays a copy of the
            // input.
            juce::AudioBuffer<float> buffer (channels, numChannels, (int) count);
            blockCall (buffer, midi);
        }

        return output;
    }

    inline Signal process (CaligoraAudioProcessor& processor, const Signal& input)
    {
        return processInBlocks (input, 2, [&] (auto& buffer, auto& midi) { processor.processBlock (buffer, midi); });
    }

    inline Signal processBypassed (CaligoraAudioProcessor& processor, const Signal& input, int numChannels = 2)
    {
        return processInBlocks (input, numChannels,
                                [&] (auto& buffer, auto& midi) { processor.processBlockBypassed (buffer, midi); });
    }

    // Copies the first `length` values; the allocation must hold at least that many.
    inline std::vector<float> copyOf (const std::unique_ptr<float[]>& buffer, int length)
    {
        return { buffer.get(), buffer.get() + length };
    }

    // All ten spectral buffers, work buffers first, in field order.
    inline std::vector<std::vector<float>> spectralBuffers (const CaligoraAudioProcessor& p)
    {
        // Each work buffer holds 2n values and every other buffer holds n: with an `fftSize` of
        // 1,024, that is 2,048 and 1,024.
        const int n = p.fftSize;
        return { copyOf (p.workLeft, 2 * n), copyOf (p.workRight, 2 * n),
                 copyOf (p.inputRingLeft, n), copyOf (p.inputRingRight, n),
                 copyOf (p.dryLeft, n), copyOf (p.dryRight, n),
                 copyOf (p.outputALeft, n), copyOf (p.outputARight, n),
                 copyOf (p.outputBLeft, n), copyOf (p.outputBRight, n) };
    }

    // Everything the block processing writes: work buffers, input rings and both output blocks.
    inline std::vector<std::vector<float>> blockBuffers (const CaligoraAudioProcessor& p)
    {
        auto buffers = spectralBuffers (p);
        // Drops entries 4 and 5, the dry pair, leaving eight buffers.
        buffers.erase (buffers.begin() + 4, buffers.begin() + 6);
        return buffers;
    }

    // Counts only change notifications that flag a latency change; parameter changes are ignored.
    struct LatencyListener : juce::AudioProcessorListener
    {
        int latencyChanges = 0;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                ++latencyChanges;
        }
    };
}

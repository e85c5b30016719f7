// Measures what the effect costs against the bare FFT work it cannot avoid: two channels of
// forward and inverse transforms of N points every N/2 samples. Rounds of the effect and of the
// bare transforms alternate and each keeps its fastest round, so a busy machine biases neither.

#include "CaligoraAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int blocksPerRound = 96;
    // One round is 96 blocks of 512, or 49,152 samples, which is 1.024 s of audio at 48 kHz.
    constexpr int samplesPerRound = blocksPerRound * blockSize;
    constexpr double audioSecondsPerRound = samplesPerRound / sampleRate;
    constexpr int rounds = 40;

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    // The host's view: fresh stereo noise in every block, the effect fully wet after its fade.
    class EffectRun
    {
    public:
        // Sets the Buffer Size and Mode choices and prepares for 48 kHz with 512-sample blocks. It
        // then runs one untimed round, so the timed rounds don't pay for the first blocks.
        EffectRun (int bufferSizeIndex, int modeIndex)
        {
            processor.bufferSizeParameter->setValueNotifyingHost ((float) bufferSizeIndex / 9.0f);
            processor.modeParameter->setValueNotifyingHost ((float) modeIndex / 9.0f);
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);

            for (int i = 0; i < blocksPerRound; ++i)
                processNextBlock();
        }

        int fftOrder() const { return processor.fftOrder; }

        // Sums the time of each processBlock call in the round. longestBlock keeps the slowest
        // single call over every round it is passed to, not just the fastest round.
        double timeOneRound (double& longestBlock)
        {
            double total = 0.0;

            for (int i = 0; i < blocksPerRound; ++i)
            {
                const double elapsed = processNextBlock();
                total += elapsed;
                longestBlock = std::max (longestBlock, elapsed);
            }

            return total;
        }

    private:
        // Only the processBlock call is timed; filling the buffer with noise is not.
        double processNextBlock()
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, noise (random));

            const auto start = Clock::now();
            processor.processBlock (buffer, midi);
            return secondsSince (start);
        }

        CaligoraAudioProcessor processor;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        // A fixed seed feeds the same noise on every run, so results compare across runs.
        std::minstd_rand random { 1 };
        std::uniform_real_distribution<float> noise { -0.5f, 0.5f };
    };

    class FftFloorRun
    {
    public:
        // Each buffer holds 2N floats because JUCE's real-only transforms work in place on an
        // array of twice the transform size.
        explicit FftFloorRun (int order)
            : fft (order), size (1 << order), left ((size_t) (2 * size)), right ((size_t) (2 * size))
        {
            std::minstd_rand random (2);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
            std::generate (left.begin(), left.end(), [&] { return noise (random); });
            std::generate (right.begin(), right.end(), [&] { return noise (random); });
        }

        double timeOneRound()
        {
            const auto start = Clock::now();

            // There is one forward and one inverse transform per channel for each hop of N/2
            // samples. N = 512 gives 49,152 / 256 = 192 iterations per round, as many transforms
            // as the effect runs.
            for (int i = 0; i < samplesPerRound / (size / 2); ++i)
            {
                fft.performRealOnlyForwardTransform (left.data(), false);
                fft.performRealOnlyForwardTransform (right.data(), false);
                fft.performRealOnlyInverseTransform (left.data());
                fft.performRealOnlyInverseTransform (right.data());
            }

            return secondsSince (start);
        }

    private:
        juce::dsp::FFT fft;
        int size;
        std::vector<float> left, right;
    };
}

int main()
{
    const double blockSeconds = blockSize / sampleRate;
    const char* modeNames[] = { "Fog", "Smoke" };

    std::printf ("48 kHz, %d-sample host blocks, stereo noise; fastest of %d alternating rounds of %.3f s of audio\n",
                 blockSize, rounds, audioSecondsPerRound);
    std::printf ("%-6s %-6s %6s %13s %13s %7s %10s %14s\n",
                 "index", "mode", "N", "effect ms/s", "FFT ms/s", "ratio", "realtime", "longest block");

    // Indices 0 to 4 cover the five Buffer Size choices, and modes 0 and 1 are Fog and Smoke.
    for (int index = 0; index <= 4; ++index)
    {
        for (int mode = 0; mode <= 1; ++mode)
        {
            EffectRun effect (index, mode);
            // The floor takes the order the effect settled on after its prepare and warm-up, so
            // both sides transform the same N.
            FftFloorRun floor (effect.fftOrder());
            // 1e9 s lies above any real round time, so the first round sets each minimum.
            double effectSeconds = 1.0e9, floorSeconds = 1.0e9, longestBlock = 0.0;

            for (int round = 0; round < rounds; ++round)
            {
                effectSeconds = std::min (effectSeconds, effect.timeOneRound (longestBlock));
                floorSeconds = std::min (floorSeconds, floor.timeOneRound());
            }

            // This gives seconds of work per second of audio: a 10.24 ms round over 1.024 s shows
            // as 10 ms/s in the table.
            const double effectPerSecond = effectSeconds / audioSecondsPerRound;
            const double floorPerSecond = floorSeconds / audioSecondsPerRound;

            // Realtime is the reciprocal of the work per second. The longest block is divided by
            // 10.667 ms, so a value above 1 means one call took longer than its block lasts.
            std::printf ("%-6d %-6s %6d %13.3f %13.3f %7.3f %9.0fx %14.4f\n",
                         index, modeNames[mode], 1 << effect.fftOrder(),
                         effectPerSecond * 1000.0, floorPerSecond * 1000.0, effectPerSecond / floorPerSecond,
                         1.0 / effectPerSecond, longestBlock / blockSeconds);
        }
    }

    std::printf ("ratio = effect / FFT floor; realtime = audio seconds processed per second;\n"
                 "longest block = longest processBlock call / one block's duration (%.3f ms)\n",
                 blockSeconds * 1000.0);
    return 0;
}

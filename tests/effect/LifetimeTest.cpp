// Counts the heap blocks the processor holds and the allocation calls it makes, and can refuse
// large blocks. The C allocator is wrapped for the whole test program, since JUCE allocates with
// malloc as well as with new.

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <limits>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    std::atomic<long> liveBlocks { 0 };
    std::atomic<long> allocationCalls { 0 };

    // While set below its maximum, blocks of this many bytes or more can't be had.
    std::atomic<size_t> refusedFromBytes { std::numeric_limits<size_t>::max() };

    bool refused (size_t size)
    {
        return size >= refusedFromBytes;
    }

    void* counted (void* block)
    {
        ++allocationCalls;

        if (block != nullptr)
            ++liveBlocks;

        return block;
    }
}

extern "C"
{
    void* malloc (size_t size) noexcept { return counted (refused (size) ? nullptr : __libc_malloc (size)); }
    void* calloc (size_t count, size_t size) noexcept { return counted (refused (count * size) ? nullptr : __libc_calloc (count, size)); }
    void* memalign (size_t alignment, size_t size) noexcept { return counted (refused (size) ? nullptr : __libc_memalign (alignment, size)); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { return memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        *result = memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }

    void* realloc (void* block, size_t size) noexcept
    {
        if (block == nullptr)
            return malloc (size);

        if (size == 0)
        {
            free (block);
            return nullptr;
        }

        ++allocationCalls;
        return refused (size) ? nullptr : __libc_realloc (block, size);
    }

    void free (void* block) noexcept
    {
        if (block != nullptr)
            --liveBlocks;

        __libc_free (block);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    using namespace effecttest;

    // Each scenario runs once first, so that whatever JUCE sets up once per process is not counted.
    template <typename Scenario>
    void expectEveryBlockGivenBack (Scenario&& scenario)
    {
        scenario();
        const long before = liveBlocks;
        scenario();
        EXPECT_EQ (liveBlocks, before);
    }

    // The compatibility query makes a processor only to delete it, without preparation.
    TEST (Lifetime, UnpreparedProcessorGivesBackEverything)
    {
        expectEveryBlockGivenBack ([] { delete createPluginFilter(); });
    }

    TEST (Lifetime, ProcessorAfterOrderChangesGivesBackEverything)
    {
        expectEveryBlockGivenBack ([]
        {
            CaligoraAudioProcessor processor;
            prepare (processor, 48000.0);
            process (processor, silence (16));

            setChoice (*processor.bufferSizeParameter, 9);
            processor.updateRequested = true;
            process (processor, silence (16));
            processor.releaseResources();
        });
    }

    // The spectral set is the ten buffers plus the FFT and the window with whatever they hold:
    // freeing it gives all of them back, and setting it up again takes exactly as many.
    TEST (Lifetime, ProcessorBlocksAreCounted)
    {
        CaligoraAudioProcessor processor;
        const int order = processor.fftOrder;

        const long beforeParts = liveBlocks;
        long partBlocks = 0;
        {
            const auto fft = std::make_unique<juce::dsp::FFT> (order);
            const auto window = std::make_unique<juce::dsp::WindowingFunction<float>> (
                (size_t) processor.fftSize, juce::dsp::WindowingFunction<float>::triangular, true);
            partBlocks = liveBlocks - beforeParts;
        }
        ASSERT_GT (partBlocks, 2);

        const long withSet = liveBlocks;
        processor.freeSpectralBuffers();
        EXPECT_EQ (withSet - liveBlocks, 10 + partBlocks);

        processor.allocateSpectralBuffers (order);
        EXPECT_EQ (liveBlocks, withSet);
    }

    // Steady processing makes no allocation call: every named Buffer Size at 48 and 96 kHz, both
    // modes, every other block bypassed, across the periodic update at sample 65,536 (same
    // order, so nothing is rebuilt).
    // JUCE's FFT takes its scratch space from the heap above 16,384 points, so only the lengths
    // up to there can hold to this; the named ones at these rates do (96 kHz "16384" is 16,384).
    TEST (Lifetime, SteadyProcessingAllocatesNothing)
    {
        constexpr int hostBlock = 512;
        constexpr int periodicUpdate = 65536;
        const auto input = noise (hostBlock, 31);
        std::vector<float> left (hostBlock), right (hostBlock);
        juce::MidiBuffer midi;

        for (double sampleRate : { 48000.0, 96000.0 })
        {
            for (int mode : { 0, 1 })
            {
                for (int index = 0; index <= 4; ++index)
                {
                    CaligoraAudioProcessor processor;
                    setChoice (*processor.bufferSizeParameter, index);
                    setChoice (*processor.modeParameter, mode);
                    forceMix (processor, 0.5f);
                    prepare (processor, sampleRate);

                    long calls = 0;

                    for (int processed = 0; processed < periodicUpdate + 2 * hostBlock; processed += hostBlock)
                    {
                        std::copy (input.left.begin(), input.left.end(), left.begin());
                        std::copy (input.right.begin(), input.right.end(), right.begin());
                        float* channels[] = { left.data(), right.data() };
                        juce::AudioBuffer<float> buffer (channels, 2, hostBlock);

                        // The first block sets up the block order.
                        const long before = allocationCalls;

                        if ((processed / hostBlock) % 2 == 1)
                            processor.processBlockBypassed (buffer, midi);
                        else
                            processor.processBlock (buffer, midi);

                        if (processed > 0)
                            calls += allocationCalls - before;
                    }

                    EXPECT_EQ (calls, 0) << sampleRate << " Hz, index " << index << ", mode " << mode;
                    EXPECT_EQ (processor.wrapCounter, 2 * hostBlock) << "the periodic update ran";
                    EXPECT_EQ (processor.fftSize, (int) (sampleRate / 48000.0) * (512 << index));
                }
            }
        }
    }

    // A block order whose memory can't be had leaves the processor silent, not broken. Without
    // buffers no order counts as in place, so every later update tries again, the periodic one
    // included, and the effect comes back on its own once memory is there.
    TEST (Lifetime, AFailedAllocationIsRetriedAtEveryUpdate)
    {
        CaligoraAudioProcessor processor;
        prepare (processor, 48000.0);
        process (processor, noise (1000, 41));
        ASSERT_EQ (processor.fftSize, 1024);

        // N = 4,096: every buffer takes 16 KiB.
        setChoice (*processor.bufferSizeParameter, 3);
        refusedFromBytes = 16384;
        processor.updateRequested = true;
        const auto withoutMemory = process (processor, noise (1000, 42));
        processor.updateRequested = true;
        const auto stillWithoutMemory = process (processor, noise (1000, 43));
        refusedFromBytes = std::numeric_limits<size_t>::max();

        EXPECT_EQ (processor.inputRingLeft, nullptr);
        EXPECT_EQ (withoutMemory.left, std::vector<float> (1000));
        EXPECT_EQ (stillWithoutMemory.right, std::vector<float> (1000));

        // No request from here on: the periodic update on the 65,536th sample brings it back.
        process (processor, noise ((size_t) (65535 - processor.wrapCounter), 44));
        EXPECT_EQ (processor.inputRingLeft, nullptr);

        process (processor, noise (1, 45));
        ASSERT_NE (processor.inputRingLeft, nullptr);
        EXPECT_EQ (processor.fftSize, 4096);
        EXPECT_EQ (processor.getLatencySamples(), 4096);
    }
}

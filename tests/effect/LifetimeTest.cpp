// Counts the heap blocks the processor holds. The C allocator is wrapped for the whole test
// program, since JUCE allocates with malloc as well as with new.

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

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

    void* counted (void* block)
    {
        if (block != nullptr)
            ++liveBlocks;

        return block;
    }
}

extern "C"
{
    void* malloc (size_t size) noexcept { return counted (__libc_malloc (size)); }
    void* calloc (size_t count, size_t size) noexcept { return counted (__libc_calloc (count, size)); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { return counted (__libc_memalign (alignment, size)); }
    void* memalign (size_t alignment, size_t size) noexcept { return counted (__libc_memalign (alignment, size)); }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        *result = counted (__libc_memalign (alignment, size));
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

        return __libc_realloc (block, size);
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

    TEST (Lifetime, ProcessorBlocksAreCounted)
    {
        const long before = liveBlocks;
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        EXPECT_GT (liveBlocks, before + 10);
    }
}

#pragma once

#include "ModuleUnderTest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A small VST3 host for the tests: it loads the module under test through JUCE's VST3 hosting
// and drives instances from the test's thread, which is the host's message thread.
namespace PluginHost
{
    // What JUCE's VST3 hosting finds in a bundle: by default the bundle of the module under test,
    // as it was built, which a 32-bit host under qemu-i386 (machine i686) finds through the
    // bundle's own i686-linux link.
    juce::OwnedArray<juce::PluginDescription> describeModule (const juce::String& bundlePath = ModuleUnderTest::bundlePath());

    std::unique_ptr<juce::AudioPluginInstance> createInstance();

    juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& instance, const juce::String& name);

    // The module tells the host about a new latency from its own message thread; the host takes
    // it on its message thread, which this pumps until the latency differs from the given one.
    int waitForLatencyChange (juce::AudioPluginInstance& instance, int previousLatency);

    // The host's whole state of an instance, as a host saves it in its project.
    juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance);

    // The module's own "settings" document inside the host's state; null if there is none.
    std::unique_ptr<juce::XmlElement> settingsFromHostState (const juce::MemoryBlock& hostState);

    // Runs the whole buffer through the instance in place, one host block after another.
    void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer);

    // White noise in -0.5 ... 0.5 on every channel, the same for the same seed.
    juce::AudioBuffer<float> noise (int numSamples, juce::int64 seed, int numChannels = 2);

    constexpr int blockSize = 512;

    // A parameter as the host finds it, by name, with the id that the saved state names it by,
    // and one of its values with a text for that value.
    struct ParameterValue
    {
        const char* name;
        const char* stringId;
        float value;
        const char* text;
    };
}

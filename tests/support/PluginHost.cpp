/*
 * Loads the module under test through JUCE's VST3PluginFormat and drives its instances: an
 * instance is created at 48 kHz with blockSize as the largest block, and process feeds it in
 * chunks of that size. Parameters are found by name, latency changes are waited for by pumping the
 * message loop, and a saved host state can be unpacked down to the module's own settings XML.
 * noise supplies repeatable test input.
 */
#include "PluginHost.h"

#include "JuceGuiEnvironment.h"
#include "MessageLoop.h"
#include "ModuleUnderTest.h"

juce::OwnedArray<juce::PluginDescription> PluginHost::describeModule (const juce::String& bundlePath)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundlePath);
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::createInstance()
{
    // Uses the default bundle path; when nothing is found there the caller gets a null instance.
    const auto descriptions = describeModule();

    if (descriptions.isEmpty())
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    // Only the first description is used and the error text is dropped; a failed load yields null.
    return format.createInstanceFromDescription (*descriptions.getFirst(), 48000.0, blockSize, error);
}

juce::AudioProcessorParameter* PluginHost::findParameter (juce::AudioProcessor& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

int PluginHost::waitForLatencyChange (juce::AudioPluginInstance& instance, int previousLatency)
{
    pumpMessagesUntil ([&] { return instance.getLatencySamples() != previousLatency; }, 30000, 5);
    // Read again after the wait, so this equals previousLatency if the wait ended without a
    // change.
    return instance.getLatencySamples();
}

juce::MemoryBlock PluginHost::stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

// JUCE's VST3 host wraps each part's state as base64 text in an XML document; the module's
// own block, the "settings" document, is the component's part (followed there by the
// wrapper's private data, which the binary XML reader skips).
std::unique_ptr<juce::XmlElement> PluginHost::settingsFromHostState (const juce::MemoryBlock& hostState)
{
    // Null unless the host state parses as JUCE binary XML with an IComponent child.
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock componentState;
    componentState.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
}

void PluginHost::process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // The block refers to the caller's channel data at offset start, so processing writes back
        // in place; 1200 samples go as 512, 512 and 176.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        start, juce::jmin (blockSize, buffer.getNumSamples() - start));
        instance.processBlock (block, midi);
    }
}

juce::AudioBuffer<float> PluginHost::noise (int numSamples, juce::int64 seed, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (seed);

    // Channels take consecutive draws from one generator, so they differ from each other but
    // repeat for the same seed.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);

    return buffer;
}

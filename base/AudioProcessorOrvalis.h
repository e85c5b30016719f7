#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct StereoSample
{
    float left;
    float right;
};

namespace juce
{

// Turns the host's block call into a per-sample stereo frame with an update hook, keeps the
// program list and writes and reads the "settings" state document.
class AudioProcessorOrvalis : public AudioProcessor
{
public:
    explicit AudioProcessorOrvalis (const BusesProperties& buses);
    ~AudioProcessorOrvalis() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const String getProgramName (int index) override;
    void changeProgramName (int index, const String& newName) override;

    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    virtual void updateSettings() = 0;
    virtual StereoSample processSampleStereo (StereoSample input) = 0;
    virtual void beginBlock (AudioBuffer<float>& buffer, int count);

    void setStateProperty (String key, String value);
    static std::vector<std::string> splitPath (const std::string& text);
    void ensureDefaultProgram();

    double lastValidSampleRate = 96000.0;
    int wrapCounter = 0;
    // Raised on the message thread after the values it announces are stored (release),
    // tested and cleared on the audio thread before every sample.
    std::atomic<bool> updateRequested { true };
    std::map<String, String> stateAttributes;
    std::vector<std::pair<String, String>> programs;
    int currentProgram = 0;
    int loadedProgram = -1;
    MemoryBlock programData;
    std::atomic<int> oversamplingFactor { 1 };
    float oversamplingInUse = 1.0f;
    std::unique_ptr<dsp::Oversampling<float>> oversampler;
    std::atomic<size_t> maxBlockSize { 32768 };

    static constexpr int periodicUpdateInterval = 65536;
    static constexpr int maxSamplesPerBlock = 524288;

private:
    void updateOversampling (int numChannels, int factor);
    void processSamples (float* left, float* right, int numSamples);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorOrvalis)
};

} // namespace juce

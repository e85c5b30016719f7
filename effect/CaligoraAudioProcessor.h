#pragma once

#include "AudioParameterFloatOrvalis.h"
#include "AudioProcessorOrvalis.h"

#include <memory>

// The spectral smear: half-overlapping FFT blocks of N samples per channel, every bin's
// magnitude reshaped by the "Fog" or "Smoke" curve with its phase kept, mixed with the dry
// signal delayed by N.
class CaligoraAudioProcessor : public juce::AudioProcessorOrvalis
{
public:
    CaligoraAudioProcessor();
    ~CaligoraAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlockBypassed;

    void updateSettings() override;
    StereoSample processSampleStereo (StereoSample input) override;

    void allocateSpectralBuffers (int order);
    void freeSpectralBuffers();
    void applyFogTransform (float* spectrum, int size);
    void applySmokeTransform (float* spectrum, int size);

    juce::AudioParameterFloatOrvalis* amountParameter = nullptr;
    juce::AudioParameterFloatOrvalis* bufferSizeParameter = nullptr;
    juce::AudioParameterFloatOrvalis* mixParameter = nullptr;
    juce::AudioParameterFloatOrvalis* modeParameter = nullptr;

    int fftOrder = 0;
    int fftSize = 0;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::unique_ptr<juce::dsp::WindowingFunction<float>> window;
    std::unique_ptr<float[]> workLeft, workRight;
    std::unique_ptr<float[]> inputRingLeft, inputRingRight;
    std::unique_ptr<float[]> dryLeft, dryRight;
    std::unique_ptr<float[]> outputALeft, outputARight;
    std::unique_ptr<float[]> outputBLeft, outputBRight;
    int position = 0;

    // N = 256 from construction until the first update; orders outside lowest ... highest
    // (N = 32 ... 262,144) give way to the fallback (N = 4,096).
    static constexpr int initialOrder = 8;
    static constexpr int lowestOrder = 5;
    static constexpr int highestOrder = 18;
    static constexpr int fallbackOrder = 12;

private:
    static BusesProperties stereoInAndOut();
    void transformBlock();

    // Audio thread only: the block being processed is bypassed.
    bool bypassed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaligoraAudioProcessor)
};

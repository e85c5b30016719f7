/*
 * Sets up the plugin around the spectral path: a matching mono or stereo layout, four parameters,
 * buffers at the initial order, and fixed host-facing answers. Preparing or changing program only
 * raises updateRequested, so N and the latency are worked out again later. Bypass runs the full
 * path with a flag set that makes each sample return the delayed dry signal.
 */
#include "CaligoraAudioProcessor.h"
#include "CaligoraAudioProcessorEditor.h"
#include "ModuleSettings.h"

juce::AudioProcessor::BusesProperties CaligoraAudioProcessor::stereoInAndOut()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

CaligoraAudioProcessor::CaligoraAudioProcessor()
    : AudioProcessorOrvalis (stereoInAndOut())
{
    using juce::AudioParameterFloatOrvalis;

    // addParameter takes ownership. The raw pointers stay valid for the processor's lifetime and
    // are what the editor and audio code read.
    amountParameter = new AudioParameterFloatOrvalis ("amount", "Amount", 0.0f, 100.0f, 0.4f, kindLinear, "");
    addParameter (amountParameter);

    bufferSizeParameter = new AudioParameterFloatOrvalis ("bufsize", "Buffer Size", 1,
                                                          { "1024", "2048", "4096", "8192", "16384" }, 10);
    addParameter (bufferSizeParameter);

    mixParameter = new AudioParameterFloatOrvalis ("mix", "Mix Ratio", 0.0f, 100.0f, 1.0f, kindPercent, "");
    addParameter (mixParameter);

    modeParameter = new AudioParameterFloatOrvalis ("mode", "Mode", 0, { "Fog", "Smoke" }, 10);
    addParameter (modeParameter);

    // Allocating here gives processSampleStereo its buffers, at N = 256, before any update runs.
    allocateSpectralBuffers (initialOrder);
}

CaligoraAudioProcessor::~CaligoraAudioProcessor()
{
    freeSpectralBuffers();
}

const juce::String CaligoraAudioProcessor::getName() const
{
    return ORVALIS_PLUGIN_NAME;
}

void CaligoraAudioProcessor::prepareToPlay (double, int)
{
    // The rate reaches the effect through updateSettings; the buffers keep their contents.
    oversamplingFactor.store (1, std::memory_order_release);
    // The factor is stored before the flag, so the update the flag asks for works out N at factor
    // 1.
    updateRequested.store (true, std::memory_order_release);
}

void CaligoraAudioProcessor::releaseResources()
{
}

double CaligoraAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool CaligoraAudioProcessor::acceptsMidi() const
{
    return false;
}

bool CaligoraAudioProcessor::producesMidi() const
{
    return false;
}

bool CaligoraAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* CaligoraAudioProcessor::createEditor()
{
    return new CaligoraAudioProcessorEditor (*this);
}

bool CaligoraAudioProcessor::hasEditor() const
{
    return true;
}

int CaligoraAudioProcessor::getNumPrograms()
{
    return 1;
}

int CaligoraAudioProcessor::getCurrentProgram()
{
    return 0;
}

void CaligoraAudioProcessor::setCurrentProgram (int)
{
    // Switching program asks for the same update as a knob turn.
    updateRequested.store (true, std::memory_order_release);
}

const juce::String CaligoraAudioProcessor::getProgramName (int)
{
    return {};
}

void CaligoraAudioProcessor::changeProgramName (int, const juce::String&)
{
}

bool CaligoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Only mono or stereo output is taken, and the input must match it, so stereo in with mono out
    // is refused.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

// A bypassed block keeps the reported latency: the whole path runs on as usual, so that nothing
// moves in time when bypass is switched, and the output is the dry line, which is the input
// delayed by exactly the latency in force.
void CaligoraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // processSampleStereo reads bypassed on every sample. Clearing it afterwards lets the next
    // unbypassed block play the wet mix again.
    bypassed = true;
    processBlock (buffer, midiMessages);
    bypassed = false;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CaligoraAudioProcessor();
}

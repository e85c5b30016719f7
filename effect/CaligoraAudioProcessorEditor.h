#pragma once

#include "CaligoraAudioProcessor.h"

class CaligoraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit CaligoraAudioProcessorEditor (CaligoraAudioProcessor& processor);

private:
    CaligoraAudioProcessor& processorRef;
};

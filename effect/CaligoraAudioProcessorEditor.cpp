#include "CaligoraAudioProcessorEditor.h"

CaligoraAudioProcessorEditor::CaligoraAudioProcessorEditor (CaligoraAudioProcessor& owner)
    : AudioProcessorEditor (owner), processorRef (owner)
{
    setSize (512, 232);
}

#pragma once

#include "CaligoraAudioProcessor.h"
#include "OrvalisLookAndFeelBitmap.h"
#include "ParameterSlider.h"

// The 512 x 232 panel: frame 0 of the filmstrip as background and three knobs drawn from the
// filmstrip. Knob turns go to the parameters, the host and the processor; a timer brings the
// knobs up to date with the parameters, host automation included.
class CaligoraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Slider::Listener,
                                     public juce::Timer
{
public:
    explicit CaligoraAudioProcessorEditor (CaligoraAudioProcessor& processor);
    ~CaligoraAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback() override;

    void updateSlidersFromParameters();

private:
    void setUpKnob (ParameterSlider& knob, juce::AudioParameterFloatOrvalis* parameter, juce::Rectangle<int> bounds);

    ParameterSlider amountSlider;
    ParameterSlider bufferSizeSlider;
    ParameterSlider mixSlider;
    juce::TooltipWindow tooltipWindow { this, 1000 };
    CaligoraAudioProcessor& processorRef;
    OrvalisLookAndFeelBitmap filmstripLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaligoraAudioProcessorEditor)
};

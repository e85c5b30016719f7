/*
 * Builds the panel editor. Three knobs, placed by PanelLayout and tied to Amount, Buffer Size and
 * Mix, are drawn by a look-and-feel from the filmstrip, and the background is painted from the
 * same image. A knob turn writes its parameter, tells listeners and requests a processor update. A
 * timer, about twelve times a second, copies the parameters back to the knobs and repaints.
 */
#include "CaligoraAudioProcessorEditor.h"
#include "PanelLayout.h"

#include <ModuleSettings.h>

using namespace juce;

CaligoraAudioProcessorEditor::CaligoraAudioProcessorEditor (CaligoraAudioProcessor& owner)
    : AudioProcessorEditor (owner), processorRef (owner)
{
    setUpKnob (amountSlider, processorRef.amountParameter, PanelLayout::knobBounds (0));
    setUpKnob (bufferSizeSlider, processorRef.bufferSizeParameter, PanelLayout::knobBounds (1));
    setUpKnob (mixSlider, processorRef.mixParameter, PanelLayout::knobBounds (2));

    mixSlider.setTooltip ("Version " + String (ORVALIS_VERSION_MAJOR) + "." + String (ORVALIS_VERSION_MINOR)
                          + " by Orvalis");
    bufferSizeSlider.setTooltip ("Increase audio device buffer if you hear clicks");
    addAndMakeVisible (tooltipWindow);

    filmstripLookAndFeel.numFrames = PanelLayout::numFrames;
    setLookAndFeel (&filmstripLookAndFeel);

    setSize (PanelLayout::width, PanelLayout::height);
    startTimer (83);
    // Syncing once now keeps the knobs from showing their defaults until the first tick, 83 ms
    // later.
    updateSlidersFromParameters();
}

CaligoraAudioProcessorEditor::~CaligoraAudioProcessorEditor()
{
    stopTimer();
    // The look-and-feel is a member destroyed after this body runs. Detaching it here stops the
    // editor pointing at it while it goes.
    setLookAndFeel (nullptr);
}

void CaligoraAudioProcessorEditor::setUpKnob (ParameterSlider& knob, AudioParameterFloatOrvalis* parameter,
                                              Rectangle<int> bounds)
{
    knob.setBounds (bounds);
    knob.attachToParameter (parameter);
    knob.setTextBoxStyle (Slider::TextBoxBelow, true, PanelLayout::textBoxWidth, PanelLayout::textBoxHeight);
    knob.setColour (Slider::textBoxTextColourId, Colour (0xffff4018));
    knob.addListener (this);
    addAndMakeVisible (knob);
}

void CaligoraAudioProcessorEditor::paint (Graphics& g)
{
    const auto& filmstrip = filmstripLookAndFeel.filmstrip;

    if (! filmstrip.isValid())
        return;

    g.setImageResamplingQuality (Graphics::lowResamplingQuality);
    // Source and destination are the same size, so the panel-sized top-left of the filmstrip is
    // copied unscaled, and low resampling quality loses nothing.
    g.drawImage (filmstrip, 0, 0, getWidth(), getHeight(), 0, 0, getWidth(), getHeight());
}

void CaligoraAudioProcessorEditor::sliderValueChanged (Slider* slider)
{
    // Every slider this listener is attached to comes through setUpKnob, so each is a
    // ParameterSlider.
    auto* parameter = static_cast<ParameterSlider*> (slider)->parameter;

    if (parameter == nullptr)
        return;

    const auto value = (float) slider->getValue();

    // AudioParameterFloat hides setValue; the host-facing one is the base's.
    static_cast<AudioProcessorParameter*> (parameter)->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);

    // The audio thread may update only once the parameter holds the new value.
    processorRef.updateRequested.store (true, std::memory_order_release);
}

void CaligoraAudioProcessorEditor::timerCallback()
{
    updateSlidersFromParameters();
    repaint();
}

void CaligoraAudioProcessorEditor::updateSlidersFromParameters()
{
    // dontSendNotification keeps these updates out of sliderValueChanged, so host automation isn't
    // written back to the parameters.
    amountSlider.setValue (processorRef.amountParameter->get(), dontSendNotification);
    bufferSizeSlider.setValue (processorRef.bufferSizeParameter->get(), dontSendNotification);
    mixSlider.setValue (processorRef.mixParameter->get(), dontSendNotification);
}

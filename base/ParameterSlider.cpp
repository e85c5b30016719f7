#include "ParameterSlider.h"

using namespace juce;

ParameterSlider::ParameterSlider()
{
    setSliderStyle (RotaryVerticalDrag);
}

void ParameterSlider::attachToParameter (AudioParameterFloatOrvalis* parameterToShow)
{
    parameter = parameterToShow;
    setSliderStyle (RotaryVerticalDrag);

    textFromValueFunction = [this] (double value)
    {
        const auto text = parameter->valueToText ((float) value);
        return String::fromUTF8 (text.data(), (int) text.size());
    };

    const auto numNames = (int) parameter->choices.size();
    const auto numSteps = parameter->numSteps;

    // A choice knob covers the named indexes only; the unnamed ones are reached by the host alone.
    if (parameter->kind == kindChoice && numNames > 1 && numSteps > 1)
    {
        const auto maximum = (double) (numNames - 1) / (double) (numSteps - 1);
        setRange (0.0, maximum, maximum / (double) (numNames - 1));
    }
    else
    {
        setRange (0.0, 1.0, numSteps > 1 ? 1.0 / (double) (numSteps - 1) : 0.0);
    }

    setTextBoxStyle (TextBoxBelow, true, 100, 20);
    setColour (textBoxOutlineColourId, Colours::transparentBlack);
    setColour (textBoxTextColourId, Colour (0xff909090));

    setVelocityModeParameters (0.05, 1, 0.1, false,
                               (ModifierKeys::Flags) (ModifierKeys::ctrlModifier | ModifierKeys::altModifier));
    setVelocityBasedMode (false);

    // Alt at the start of a drag makes that whole drag ten times finer.
    onDragStart = [this] { setMouseDragSensitivity (ModifierKeys::currentModifiers.isAltDown() ? 2500 : 250); };

    setDoubleClickReturnValue (true, (double) parameter->defaultValue, ModifierKeys (ModifierKeys::ctrlModifier));
}

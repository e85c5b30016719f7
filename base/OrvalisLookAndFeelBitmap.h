#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look-and-feel of editors painted from a filmstrip: one picture of numFrames complete renderings
// of the panel stacked from top to bottom. Each rotary knob copies its own rectangle out of the
// frame that matches its value; the editor paints frame 0 as its background.
class OrvalisLookAndFeelBitmap : public juce::LookAndFeel_V4
{
public:
    OrvalisLookAndFeelBitmap();
    ~OrvalisLookAndFeelBitmap() override;

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label& label) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The module's default sans-serif typeface, where the system has it.
    static constexpr const char* systemTypefaceName = "Microsoft Sans Serif";

    int numFrames = 0;
    float fontHeight = 19.0f;
    juce::Image filmstrip;
};

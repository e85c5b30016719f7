/*
 * Loads the embedded filmstrip JPEG through ImageCache and sets the slider text colour. It makes
 * the named typeface the default sans-serif only where the system has it. Button and label text
 * take their size from fontHeight, and rotary sliders copy their rectangle out of the frame that
 * matches their value.
 */
#include "OrvalisLookAndFeelBitmap.h"

#include <BinaryData.h>

#include <cmath>

using namespace juce;

OrvalisLookAndFeelBitmap::OrvalisLookAndFeelBitmap()
    : filmstrip (ImageCache::getFromMemory (BinaryData::filmstrip_jpg, BinaryData::filmstrip_jpgSize))
{
    setColour (Slider::textBoxTextColourId, Colour (0xffff5030));

    // JUCE on Linux draws no text at all in a typeface that the system lacks, so the name is set
    // only where the font exists (as it always does on Windows).
    if (Font::findAllTypefaceNames().contains (systemTypefaceName))
        LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (systemTypefaceName);
}

OrvalisLookAndFeelBitmap::~OrvalisLookAndFeelBitmap() = default;

// The button and its height are ignored: every button font is plain at fontHeight.
Font OrvalisLookAndFeelBitmap::getTextButtonFont (TextButton&, int)
{
    return Font (fontHeight, Font::plain);
}

void OrvalisLookAndFeelBitmap::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (Colours::white);

    const auto width = button.getWidth();
    const auto height = button.getHeight();
    // A 10-pixel-high button gives 3; the indent never exceeds 4.
    const auto yIndent = jmin (4, roundToInt ((float) height * 0.3f));
    const auto cornerSize = jmin (height, width) / 2;
    const auto textHeight = roundToInt (font.getHeight() * 0.6f);
    // A side joined to a neighbour uses a quarter of the corner size instead of half, and both
    // indents are capped at the text height.
    const auto leftIndent = jmin (textHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = jmin (textHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // A button too narrow for its indents draws no text.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText().toUpperCase(), leftIndent, yIndent, textWidth,
                          height - yIndent * 2, Justification::centred, 2);
}

Font OrvalisLookAndFeelBitmap::getLabelFont (Label& label)
{
    auto font = label.getFont();
    // Keeps the label's typeface at 80 percent of fontHeight: 19 gives 15.2.
    font.setHeight (fontHeight * 0.8f);
    return font;
}

void OrvalisLookAndFeelBitmap::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float, float,
                                                 float, Slider& slider)
{
    const auto& frames = filmstrip;

    if (! frames.isValid())
        return;

    // A numFrames of 0 is treated as one frame, so the frame height never divides by zero.
    const auto count = numFrames == 0 ? 1 : numFrames;
    const auto range = slider.getMaximum() - slider.getMinimum();
    const auto proportion = range > 0.0 ? (slider.getValue() - slider.getMinimum()) / range : 0.0;
    // With 11 frames and a proportion of 0.41: 10 * 0.41 = 4.1, which ceil takes to frame 5. A
    // zero range gives frame 0.
    const auto frame = (int) std::ceil ((double) (count - 1) * proportion);
    // Integer division: rows left over at the bottom of the picture are never drawn.
    const auto frameHeight = frames.getHeight() / count;

    // The picture holds each knob where its slider stands in the editor.
    g.setImageResamplingQuality (Graphics::lowResamplingQuality);
    // Source and destination have the same size, so the knob's rectangle is copied one to one from
    // the chosen frame.
    g.drawImage (frames, x, y, width, height, slider.getX(), slider.getY() + frame * frameHeight, width, height);
}

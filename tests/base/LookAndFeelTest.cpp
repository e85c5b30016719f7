/*
 * Tests OrvalisLookAndFeelBitmap: knobs drawn by copying a rectangle out of one frame of a
 * vertical filmstrip, the embedded picture it loads, and the colours, fonts and button text it
 * sets. The knob tests assign the public filmstrip and numFrames fields directly and give the
 * slider bounds in its parent. They then read back pixels of an offscreen image, where each
 * pixel's colour shows which frame and source position were copied. The button tests compare the
 * drawn text pixel by pixel with text drawn by hand in an expected area.
 */
#include "JuceGuiEnvironment.h"
#include "OrvalisLookAndFeelBitmap.h"
#include "PanelComparison.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
    // A filmstrip whose pixel (x, y) of frame k is the colour (k, x, y), with rows left over at the
    // bottom, so a drawn pixel tells which frame and which source position it came from.
    Image numberedFilmstrip (int frames)
    {
        constexpr int frameHeight = 8;
        Image strip (Image::RGB, 16, frames * frameHeight + 5, true);

        for (int k = 0; k < frames; ++k)
            for (int y = 0; y < frameHeight; ++y)
                for (int x = 0; x < strip.getWidth(); ++x)
                    strip.setPixelAt (x, k * frameHeight + y, Colour ((uint8) k, (uint8) x, (uint8) y));

        return strip;
    }

    // Draws the 4 x 4 knob of `slider` standing at (5, 3) in its parent, enlarged by `scale` as a
    // host that scales the editor does.
    Image drawnKnob (OrvalisLookAndFeelBitmap& lookAndFeel, Slider& slider, int scale)
    {
        // Bounds at (5, 3) make the copied rectangle start at x 5 and at row 3 of the chosen
        // frame, which FrameChoice checks with getPixelAt (5, 3 + frame × frameHeight).
        slider.setBounds (5, 3, 4, 4);
        Image drawn (Image::ARGB, 4 * scale, 4 * scale, true);
        Graphics g (drawn);
        g.addTransform (AffineTransform::scale ((float) scale));
        // The cases expect the frame chosen by the slider's own value, so the 0.9 passed as
        // position does not choose it; value 0 still gives frame 0.
        lookAndFeel.drawRotarySlider (g, 0, 0, 4, 4, 0.9f, 0.0f, 1.0f, slider);
        return drawn;
    }

    // The top-left pixel of the knob drawn unscaled.
    Colour drawKnob (OrvalisLookAndFeelBitmap& lookAndFeel, Slider& slider)
    {
        return drawnKnob (lookAndFeel, slider, 1).getPixelAt (0, 0);
    }

    struct FrameCase
    {
        int numFrames;
        double minimum, maximum, interval, skew, value;
        int expectedFrame;
    };

    // Lets GoogleTest print a failing case by its fields instead of as raw bytes.
    void PrintTo (const FrameCase& c, std::ostream* out)
    {
        *out << c.numFrames << " frames, range " << c.minimum << " ... " << c.maximum << ", skew " << c.skew
             << ", value " << c.value;
    }

    class FrameChoice : public ::testing::TestWithParam<FrameCase> {};
}

TEST_P (FrameChoice, KnobCopiesItsRectangleOutOfTheFrameOfItsValue)
{
    const auto c = GetParam();
    constexpr int framesInPicture = 101;

    OrvalisLookAndFeelBitmap lookAndFeel;
    lookAndFeel.filmstrip = numberedFilmstrip (framesInPicture);
    lookAndFeel.numFrames = c.numFrames;

    // Frames are as tall as the picture shares out among numFrames; with one frame, the whole picture.
    const auto frameHeight = lookAndFeel.filmstrip.getHeight() / (c.numFrames == 0 ? 1 : c.numFrames);

    Slider slider;
    slider.setRange (c.minimum, c.maximum, c.interval);
    slider.setSkewFactor (c.skew);
    slider.setValue (c.value, dontSendNotification);

    const auto pixel = drawKnob (lookAndFeel, slider);
    const auto sourceRow = 3 + c.expectedFrame * frameHeight;

    EXPECT_EQ (pixel, lookAndFeel.filmstrip.getPixelAt (5, sourceRow))
        << "got frame " << (int) pixel.getRed() << ", expected " << c.expectedFrame;
}

// The cases fit frame = ceiling of (value − minimum) / (maximum − minimum) × (numFrames − 1). For
// example, 0.005 × 100 = 0.5 gives 1, and 0.4f widened to double lies just above 0.4, so
// 40.0000006 gives 41. Likewise 0.55 × 10 = 5.5 gives 6, and 1/9 of a 4/9 range gives 25; 1 and 0
// frames give 0.
INSTANTIATE_TEST_SUITE_P (
    Values, FrameChoice,
    ::testing::Values (
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, 0.0, 0 },
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, 1.0e-9, 1 },
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, 0.005, 1 },
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, 0.01, 1 },
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, 0.5, 50 },
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, 1.0, 100 },
        FrameCase { 101, 0.0, 1.0, 0.0, 1.0, (double) 0.4f, 41 },
        FrameCase { 101, 0.0, 1.0, 0.0, 0.3, 0.5, 50 },      // the skew is not applied
        FrameCase { 101, 2.0, 6.0, 0.0, 1.0, 4.0, 50 },      // proportion from the minimum
        FrameCase { 101, 0.0, 4.0 / 9.0, 1.0 / 9.0, 1.0, 1.0 / 9.0, 25 },
        FrameCase { 101, 0.0, 4.0 / 9.0, 1.0 / 9.0, 1.0, 2.0 / 9.0, 50 },
        FrameCase { 101, 0.0, 4.0 / 9.0, 1.0 / 9.0, 1.0, 3.0 / 9.0, 75 },
        FrameCase { 101, 0.0, 4.0 / 9.0, 1.0 / 9.0, 1.0, 4.0 / 9.0, 100 },
        FrameCase { 11, 0.0, 1.0, 0.0, 1.0, 0.55, 6 },
        FrameCase { 1, 0.0, 1.0, 0.0, 1.0, 0.7, 0 },
        FrameCase { 0, 0.0, 1.0, 0.0, 1.0, 0.7, 0 }));

TEST (FilmstripLookAndFeel, KnobSourceFollowsTheSliderPositionInItsParent)
{
    OrvalisLookAndFeelBitmap lookAndFeel;
    lookAndFeel.filmstrip = numberedFilmstrip (1);
    lookAndFeel.numFrames = 1;

    Slider slider;
    slider.setValue (1.0);

    // One frame means frame 0 whatever the value, so the colour (0, 5, 3) is frame 0 read at the
    // slider's own x 5 and y 3.
    EXPECT_EQ (drawKnob (lookAndFeel, slider), Colour (0, 5, 3));
}

TEST (FilmstripLookAndFeel, ScaledKnobRepeatsThePicturePixelsWithoutBlendingThem)
{
    const auto checkerboard = panel::checkerboard (16, 16);

    OrvalisLookAndFeelBitmap lookAndFeel;
    lookAndFeel.filmstrip = checkerboard;
    lookAndFeel.numFrames = 1;

    Slider slider;
    // At scale 2, drawn pixel (x, y) must equal source (5 + x / 2, 3 + y / 2): integer halving
    // makes each picture pixel fill a 2 × 2 block unchanged.
    const auto drawn = drawnKnob (lookAndFeel, slider, 2);

    // JUCE softens the far edges of a transformed image whatever the quality; the inside tells.
    for (int y = 0; y < drawn.getHeight() - 1; ++y)
        for (int x = 0; x < drawn.getWidth() - 1; ++x)
            ASSERT_EQ (drawn.getPixelAt (x, y), checkerboard.getPixelAt (5 + x / 2, 3 + y / 2)) << x << ", " << y;
}

TEST (FilmstripLookAndFeel, InvalidFilmstripDrawsNoKnob)
{
    OrvalisLookAndFeelBitmap lookAndFeel;
    lookAndFeel.filmstrip = Image();
    lookAndFeel.numFrames = 101;

    Slider slider;
    slider.setValue (0.5);

    // The image is cleared on creation, so transparent black means nothing was drawn at all.
    EXPECT_EQ (drawKnob (lookAndFeel, slider), Colours::transparentBlack);
}

TEST (FilmstripLookAndFeel, LoadsTheEmbeddedPictureSharedThroughTheImageCache)
{
    OrvalisLookAndFeelBitmap first, second;

    ASSERT_TRUE (first.filmstrip.isValid());
    EXPECT_EQ (first.filmstrip.getWidth(), panel::width);
    EXPECT_EQ (first.filmstrip.getHeight(), panel::height * panel::numFrames);
    EXPECT_EQ (first.filmstrip.getPixelData(), second.filmstrip.getPixelData()) << "decoded once, shared";
    // numFrames starts at 0, which the frame tests treat as one frame covering the whole picture.
    EXPECT_EQ (first.numFrames, 0);
    // 19 is also the height of the text button font and of referenceText's font below.
    EXPECT_FLOAT_EQ (first.fontHeight, 19.0f);
}

TEST (FilmstripLookAndFeel, SliderTextBoxesWithoutAColourOfTheirOwnShowItsColour)
{
    OrvalisLookAndFeelBitmap lookAndFeel;
    EXPECT_EQ (lookAndFeel.findColour (Slider::textBoxTextColourId), Colour (0xffff5030));

    Slider slider (Slider::RotaryVerticalDrag, Slider::TextBoxBelow);
    slider.setLookAndFeel (&lookAndFeel);
    EXPECT_EQ (slider.findColour (Slider::textBoxTextColourId), Colour (0xffff5030));
    // Detached so the slider no longer refers to the look-and-feel when both go out of scope.
    slider.setLookAndFeel (nullptr);
}

TEST (FilmstripLookAndFeel, LabelFontKeepsTypefaceAndStyleAtFourFifthsOfTheButtonFont)
{
    OrvalisLookAndFeelBitmap lookAndFeel;
    Label label;
    label.setFont (Font ("DejaVu Serif", "Bold", 30.0f));

    const auto font = lookAndFeel.getLabelFont (label);

    EXPECT_EQ (font.getTypefaceName(), "DejaVu Serif");
    EXPECT_EQ (font.getTypefaceStyle(), "Bold");
    // Four fifths of the 19-pixel button font, 19 × 0.8 = 15.2, whatever height the label's own
    // font had.
    EXPECT_FLOAT_EQ (font.getHeight(), 15.2f);
}

TEST (FilmstripLookAndFeel, DefaultSansSerifTextStaysVisibleAfterTheLookAndFeelIsGone)
{
    {
        // Built and destroyed at once, so the check below sees only what outlives the
        // look-and-feel.
        OrvalisLookAndFeelBitmap lookAndFeel;
    }

    // JUCE on Linux draws nothing in a typeface the system lacks; the name is set only where it exists.
    const auto systemHasTypeface = Font::findAllTypefaceNames().contains (OrvalisLookAndFeelBitmap::systemTypefaceName);
    const auto defaultTypeface = Font (15.2f).getTypefacePtr()->getName();
    // The default typeface should carry the system name exactly when the system has that typeface.
    EXPECT_EQ (defaultTypeface == OrvalisLookAndFeelBitmap::systemTypefaceName, systemHasTypeface) << defaultTypeface;

    Image drawn (Image::ARGB, 120, 30, true);
    {
        Graphics g (drawn);
        g.setColour (Colours::white);
        g.setFont (Font (15.2f));
        g.drawText ("16384", drawn.getBounds(), Justification::centred);
    }

    int inked = 0;
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            inked += drawn.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    // More than 20 partly inked pixels show the digits were drawn, not dropped for a missing
    // typeface.
    EXPECT_GT (inked, 20);
}

namespace
{
    struct ButtonCase
    {
        int width, height;
        int connectedEdges;
        bool enabled;
        bool toggled;
        Rectangle<int> expectedTextArea; // empty: no text at all
    };

    void PrintTo (const ButtonCase& c, std::ostream* out)
    {
        *out << c.width << " x " << c.height << " px, connected edges " << c.connectedEdges
             << (c.enabled ? ", enabled" : ", disabled") << (c.toggled ? ", on" : ", off");
    }

    class ButtonText : public ::testing::TestWithParam<ButtonCase> {};

    Image drawnButtonText (OrvalisLookAndFeelBitmap& lookAndFeel, TextButton& button)
    {
        Image drawn (Image::ARGB, button.getWidth(), button.getHeight(), true);
        Graphics g (drawn);
        lookAndFeel.drawButtonText (g, button, true, true);
        return drawn;
    }

    Image referenceText (int width, int height, const String& text, Rectangle<int> area)
    {
        Image drawn (Image::ARGB, width, height, true);
        if (! area.isEmpty())
        {
            Graphics g (drawn);
            g.setFont (Font (19.0f, Font::plain));
            g.setColour (Colours::white);
            // Fitted, centred text in at most two lines with no minimum scale, at the 19-pixel
            // plain font, is what the look-and-feel's text must reproduce pixel for pixel.
            g.drawFittedText (text, area, Justification::centred, 2, 0.0f);
        }
        return drawn;
    }

    bool sameImage (const Image& a, const Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST_P (ButtonText, IsUpperCaseOpaqueWhiteInsideTheIndents)
{
    const auto c = GetParam();
    OrvalisLookAndFeelBitmap lookAndFeel;

    TextButton button ("Smear it");
    button.setBounds (0, 0, c.width, c.height);
    button.setConnectedEdges (c.connectedEdges);
    button.setEnabled (c.enabled);
    button.setToggleState (c.toggled, dontSendNotification);
    // Red and blue are set so that any use of the button's own text colours would spoil the match
    // with white.
    button.setColour (TextButton::textColourOffId, Colours::red);
    button.setColour (TextButton::textColourOnId, Colours::blue);

    // The expected text is the button's name upper-cased, whatever the enabled and toggle states.
    EXPECT_TRUE (sameImage (drawnButtonText (lookAndFeel, button), referenceText (c.width, c.height, "SMEAR IT", c.expectedTextArea)));
}

// Areas start at row 4 and are 8 rows shorter than the button. Their widths are 100 minus the two
// side indents: at 30 rows, 9 on a free side and 5 on a connected one (82, 86, 90). At 60 rows, 9
// on the connected side and 11 on the free one (80). A 4-pixel button gets no text.
INSTANTIATE_TEST_SUITE_P (
    Values, ButtonText,
    ::testing::Values (
        ButtonCase { 100, 30, 0, true, false, { 9, 4, 82, 22 } },
        ButtonCase { 100, 30, Button::ConnectedOnLeft, true, false, { 5, 4, 86, 22 } },
        ButtonCase { 100, 30, Button::ConnectedOnLeft | Button::ConnectedOnRight, true, false, { 5, 4, 90, 22 } },
        ButtonCase { 100, 30, 0, false, false, { 9, 4, 82, 22 } },
        ButtonCase { 100, 30, 0, true, true, { 9, 4, 82, 22 } },
        ButtonCase { 100, 60, Button::ConnectedOnLeft, true, false, { 9, 4, 80, 52 } },  // tall: the text height
        ButtonCase { 100, 60, Button::ConnectedOnRight, true, false, { 11, 4, 80, 52 } }, // limits the free side
        ButtonCase { 4, 30, 0, true, false, {} }));

TEST (FilmstripLookAndFeel, TextButtonFontIsPlainAtFontHeightWhateverTheButton)
{
    OrvalisLookAndFeelBitmap lookAndFeel;
    TextButton button;

    for (const auto height : { 10, 30, 80 })
    {
        // The height asked for is ignored: every button gets the plain default sans-serif at 19.
        const auto font = lookAndFeel.getTextButtonFont (button, height);
        EXPECT_FLOAT_EQ (font.getHeight(), 19.0f);
        EXPECT_EQ (font.getStyleFlags(), Font::plain);
        EXPECT_EQ (font.getTypefaceName(), Font::getDefaultSansSerifFontName());
    }
}

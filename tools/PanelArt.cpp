/*
 * Paints the plugin's panel art for the filmstrip. The constructor renders the background once:
 * brushed plate, header, screws, and each knob's surround and text slot. renderFrame copies that
 * background and paints all three knobs at one shared position between 0 and 1, which angleFor
 * turns into a rotation around the top and knobCentre places from PanelLayout. Random textures use
 * fixed seeds, so the same position always gives the same pixels.
 */
#include "PanelArt.h"

#include <vector>

using namespace juce;

namespace
{
const Colour accent (0xffff5024);
const Colour lettering (0xffc3c6cc);

// Angles run clockwise from twelve o'clock, so the full sweep is 270 degrees, from -0.75 pi to
// +0.75 pi.
constexpr float travel = MathConstants<float>::pi * 0.75f; // each side of the top
constexpr float arcRadius = 35.0f;
constexpr float skirtRadius = 27.0f;
constexpr float capRadius = 20.0f;

Font dejaVu (const char* style, float height, float kerning)
{
    Font font ("DejaVu Sans", style, height);
    font.setExtraKerningFactor (kerning);
    return font;
}

Path arc (Point<float> centre, float radius, float from, float to)
{
    Path path;
    // The final true starts the arc as a new sub-path.
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return path;
}

Path circle (Point<float> centre, float radius)
{
    Path path;
    // addEllipse takes the bounding box, hence the shift by the radius.
    path.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    return path;
}

void strokeLine (Graphics& g, Point<float> from, Point<float> to, float thickness)
{
    Path path;
    path.startNewSubPath (from);
    path.lineTo (to);
    g.strokePath (path, PathStrokeType (thickness, PathStrokeType::curved, PathStrokeType::rounded));
}
} // namespace

// The third field is the tick count: 11 ticks mark every tenth of the travel, 5 mark every
// quarter.
const PanelArt::Knob PanelArt::knobs[PanelLayout::numKnobs] = {
    { "Amount", PanelLayout::knobX[0], 11 },
    { "Buffer Size", PanelLayout::knobX[1], 5 },
    { "Mix Ratio", PanelLayout::knobX[2], 11 },
};

PanelArt::PanelArt() : background (renderBackground())
{
}

Point<float> PanelArt::knobCentre (const Knob& knob)
{
    // The centre of the knob column's width and of the rotary area's height.
    return { (float) knob.rotaryX + PanelLayout::knobWidth * 0.5f,
             (float) PanelLayout::knobY + PanelLayout::rotaryHeight * 0.5f };
}

float PanelArt::angleFor (double position)
{
    // Position 0 gives -0.75 pi, 0.5 gives 0 (straight up) and 1 gives +0.75 pi; the position is
    // not clamped.
    return -travel + 2.0f * travel * (float) position;
}

Image PanelArt::renderFrame (double position) const
{
    // A copy keeps the shared background untouched, so earlier frames' knobs never show through.
    auto frame = background.createCopy();

    {
        // The Graphics is scoped so that all drawing is done before the frame is returned.
        Graphics g (frame);

        for (auto& knob : knobs)
            paintKnob (g, knob, position);
    }

    return frame;
}

Image PanelArt::renderBackground()
{
    // Not cleared, because paintBrushedPlate writes every pixel; it runs before the Graphics below
    // is created, as the plate overwrites the image directly.
    Image image (Image::RGB, PanelLayout::width, PanelLayout::height, false);
    paintBrushedPlate (image);

    Graphics g (image);
    paintHeader (g);

    // One screw 14 px in from each corner, each slot at its own angle.
    paintScrew (g, { 14.0f, 14.0f }, 0.4f);
    paintScrew (g, { PanelLayout::width - 14.0f, 14.0f }, 1.9f);
    paintScrew (g, { 14.0f, PanelLayout::height - 14.0f }, 2.6f);
    paintScrew (g, { PanelLayout::width - 14.0f, PanelLayout::height - 14.0f }, 0.9f);

    for (auto& knob : knobs)
    {
        paintKnobSurround (g, knob);
        paintTextSlot (g, knob);
    }

    return image;
}

// Dark plate with long horizontal grain: noise smoothed along each row, over a top-to-bottom
// gradient.
void PanelArt::paintBrushedPlate (Image& image)
{
    constexpr int grainLength = 48;
    // A fixed seed gives the same plate on every run.
    Random random (0x0ca1160a);
    Image::BitmapData pixels (image, Image::BitmapData::writeOnly);
    // Row width plus one grain length, so the sliding window never reads past the end.
    std::vector<float> noise (PanelLayout::width + grainLength);

    for (int y = 0; y < PanelLayout::height; ++y)
    {
        // Fresh noise for each row keeps the grain from lining up vertically.
        for (auto& n : noise)
            n = random.nextFloat() - 0.5f;

        const auto rowShade = (random.nextFloat() - 0.5f) * 3.0f;
        // The base falls from 50 on the top row to 26 on the bottom row, plus a row shade within
        // plus or minus 1.5.
        const auto base = 50.0f - 24.0f * (float) y / (float) (PanelLayout::height - 1) + rowShade;

        float sum = 0.0f;
        // The sum of the first 48 values is the window for pixel 0.
        for (int i = 0; i < grainLength; ++i)
            sum += noise[(size_t) i];

        for (int x = 0; x < PanelLayout::width; ++x)
        {
            const auto grain = 48.0f * sum / grainLength;
            // The window slides after use: noise[x] leaves and noise[x + 48] enters, so pixel x
            // averages noise[x] to noise[x + 47].
            sum += noise[(size_t) (x + grainLength)] - noise[(size_t) x];

            const auto level = base + grain;
            // Red 1 below and blue 3 above the level, on a 0 to 255 scale, give the plate a cool
            // tint.
            pixels.setPixelColour (x, y, Colour::fromFloatRGBA ((level - 1.0f) / 255.0f,
                                                                 level / 255.0f,
                                                                 (level + 3.0f) / 255.0f, 1.0f));
        }
    }
}

void PanelArt::paintHeader (Graphics& g)
{
    constexpr float headerHeight = 58.0f;

    // 7% white fading to clear over the 58 px header.
    g.setGradientFill (ColourGradient::vertical (Colours::white.withAlpha (0.07f), 0.0f,
                                                 Colours::white.withAlpha (0.0f), headerHeight));
    g.fillRect (0.0f, 0.0f, (float) PanelLayout::width, headerHeight);

    // A dark line with a faint light line under it marks the header's lower edge.
    g.setColour (Colour (0xff0a0b0d));
    g.fillRect (0.0f, headerHeight, (float) PanelLayout::width, 1.0f);
    g.setColour (Colours::white.withAlpha (0.08f));
    g.fillRect (0.0f, headerHeight + 1.0f, (float) PanelLayout::width, 1.0f);

    const Rectangle<float> titleArea (30.0f, 6.0f, 260.0f, 34.0f);
    g.setFont (dejaVu ("Bold", 28.0f, 0.12f));
    // Each text is first drawn darker and 1 or 1.5 px lower as a shadow, then again in place.
    g.setColour (Colours::black.withAlpha (0.7f));
    g.drawText ("CALIGORA", titleArea.translated (0.0f, 1.5f), Justification::centredLeft);
    g.setGradientFill (ColourGradient::vertical (Colour (0xfff4f5f7), titleArea.getY() + 8.0f,
                                                 Colour (0xff9ea2aa), titleArea.getBottom() - 8.0f));
    g.drawText ("CALIGORA", titleArea, Justification::centredLeft);

    g.setFont (dejaVu ("ExtraLight", 10.5f, 0.45f));
    g.setColour (accent.withAlpha (0.9f));
    g.drawText ("SPECTRAL SMEAR", Rectangle<float> (titleArea.getX() + 2.0f, 38.0f, 200.0f, 14.0f),
                Justification::centredLeft);

    const Rectangle<float> makerArea (300.0f, 18.0f, 178.0f, 22.0f);
    g.setFont (dejaVu ("Bold", 15.0f, 0.4f));
    g.setColour (Colours::black.withAlpha (0.6f));
    g.drawText ("ORVALIS", makerArea.translated (0.0f, 1.0f), Justification::centredRight);
    g.setColour (lettering);
    g.drawText ("ORVALIS", makerArea, Justification::centredRight);

    // Measured with the same font, so the mark sits 16 px left of where the right-aligned name
    // starts.
    const auto makerWidth = dejaVu ("Bold", 15.0f, 0.4f).getStringWidthFloat ("ORVALIS");
    const Point<float> mark (makerArea.getRight() - makerWidth - 16.0f, makerArea.getCentreY());
    g.setColour (accent);
    g.strokePath (circle (mark, 7.0f), PathStrokeType (2.0f));
    g.fillPath (circle (mark, 2.5f));
}

void PanelArt::paintScrew (Graphics& g, Point<float> centre, float slotAngle)
{
    g.setColour (Colours::black.withAlpha (0.5f));
    g.fillPath (circle (centre.translated (0.0f, 1.0f), 5.5f));

    g.setGradientFill (ColourGradient (Colour (0xff9a9ea6), centre.x - 3.0f, centre.y - 4.0f,
                                       Colour (0xff2e3034), centre.x + 3.0f, centre.y + 5.0f, false));
    g.fillPath (circle (centre, 5.0f));

    // Slot direction for an angle clockwise from up, 4 px each side of the centre.
    const auto slot = Point<float> (std::sin (slotAngle), -std::cos (slotAngle)) * 4.0f;
    g.setColour (Colour (0xff15161a));
    strokeLine (g, centre - slot, centre + slot, 1.6f);
}

void PanelArt::paintKnobSurround (Graphics& g, const Knob& knob)
{
    const auto centre = knobCentre (knob);

    // Grooves between the knob columns.
    if (knob.rotaryX > knobs[0].rotaryX)
    {
        const auto x = (float) knob.rotaryX - 17.0f;
        g.setColour (Colours::black.withAlpha (0.55f));
        g.fillRect (x, 70.0f, 1.0f, 138.0f);
        g.setColour (Colours::white.withAlpha (0.06f));
        g.fillRect (x + 1.0f, 70.0f, 1.0f, 138.0f);
    }

    g.setFont (dejaVu ("Bold", 12.5f, 0.06f));
    g.setColour (Colours::black.withAlpha (0.6f));
    const Rectangle<float> labelArea (centre.x - 60.0f, 69.0f, 120.0f, 18.0f);
    g.drawText (knob.name, labelArea.translated (0.0f, 1.0f), Justification::centred);
    g.setColour (lettering);
    g.drawText (knob.name, labelArea, Justification::centred);

    // The knob's well: a soft shadow, lower than the knob, as lit from above.
    g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.6f), centre.x, centre.y + 3.0f,
                                       Colours::black.withAlpha (0.0f), centre.x, centre.y + 3.0f + 32.0f, true));
    g.fillPath (circle (centre.translated (0.0f, 3.0f), 32.0f));

    g.setColour (Colours::white.withAlpha (0.05f));
    // A faint light arc 1 px lower under the dark track makes the track look sunk into the plate.
    g.strokePath (arc (centre.translated (0.0f, 1.0f), arcRadius, -travel, travel),
                  PathStrokeType (3.4f, PathStrokeType::curved, PathStrokeType::rounded));
    g.setColour (Colour (0xff0a0b0d));
    g.strokePath (arc (centre, arcRadius, -travel, travel),
                  PathStrokeType (3.4f, PathStrokeType::curved, PathStrokeType::rounded));

    for (int i = 0; i < knob.numTicks; ++i)
    {
        // Ticks spread evenly over the travel: with 11 ticks tick i sits at i / 10, with 5 at i /
        // 4.
        const auto angle = angleFor ((double) i / (knob.numTicks - 1));
        // The two end ticks are brighter, longer and thicker.
        const auto isEnd = i == 0 || i == knob.numTicks - 1;
        g.setColour (isEnd ? Colour (0xffb5b9c0) : Colour (0xff7d818a));
        strokeLine (g, centre.getPointOnCircumference (39.0f, angle), centre.getPointOnCircumference (isEnd ? 42.5f : 41.5f, angle),
                    isEnd ? 1.6f : 1.3f);
    }
}

void PanelArt::paintTextSlot (Graphics& g, const Knob& knob)
{
    const auto top = (float) (PanelLayout::knobY + PanelLayout::rotaryHeight);
    // The text box sits right under the rotary area, centred on the knob's x.
    const auto textBox = Rectangle<float> ((float) PanelLayout::textBoxWidth, (float) PanelLayout::textBoxHeight)
                             .withCentre ({ knobCentre (knob).x, top + PanelLayout::textBoxHeight * 0.5f });
    const auto slot = textBox.reduced (4.0f, 3.5f);

    g.setColour (Colours::white.withAlpha (0.07f));
    // A light edge 1 px lower, then the dark slot, then an inner shadow over its top 6 px.
    g.fillRoundedRectangle (slot.translated (0.0f, 1.0f), 4.0f);
    g.setColour (Colour (0xff0b0c0e));
    g.fillRoundedRectangle (slot, 4.0f);
    g.setGradientFill (ColourGradient::vertical (Colours::black.withAlpha (0.6f), slot.getY(),
                                                 Colours::black.withAlpha (0.0f), slot.getY() + 6.0f));
    g.fillRoundedRectangle (slot, 4.0f);
}

void PanelArt::paintKnob (Graphics& g, const Knob& knob, double position)
{
    const auto centre = knobCentre (knob);
    const auto angle = angleFor (position);

    // At position 0 no value arc is drawn; otherwise a wide faint glow, the accent core and a thin
    // bright line are stroked along the same arc.
    if (position > 0.0)
    {
        const auto valueArc = arc (centre, arcRadius, -travel, angle);
        g.setColour (accent.withAlpha (0.18f));
        g.strokePath (valueArc, PathStrokeType (7.0f, PathStrokeType::curved, PathStrokeType::rounded));
        g.setColour (accent);
        g.strokePath (valueArc, PathStrokeType (3.0f, PathStrokeType::curved, PathStrokeType::rounded));
        g.setColour (Colour (0xffffb08a).withAlpha (0.7f));
        g.strokePath (valueArc, PathStrokeType (1.0f, PathStrokeType::curved, PathStrokeType::rounded));
    }

    // Skirt: dark metal with a knurled rim that turns with the knob.
    g.setGradientFill (ColourGradient::vertical (Colour (0xff60646b), centre.y - skirtRadius,
                                                 Colour (0xff1a1b1e), centre.y + skirtRadius));
    g.fillPath (circle (centre, skirtRadius));

    constexpr int numKnurls = 60;
    for (int i = 0; i < numKnurls; ++i)
    {
        // Sixty knurls 6 degrees apart, light and dark in turn, offset by the knob's angle so the
        // rim turns with it.
        const auto knurlAngle = angle + MathConstants<float>::twoPi * (float) i / numKnurls;
        g.setColour (i % 2 == 0 ? Colours::white.withAlpha (0.12f) : Colours::black.withAlpha (0.35f));
        strokeLine (g, centre.getPointOnCircumference (23.0f, knurlAngle), centre.getPointOnCircumference (skirtRadius - 0.5f, knurlAngle), 1.1f);
    }

    g.setColour (Colours::black.withAlpha (0.85f));
    g.strokePath (circle (centre, skirtRadius), PathStrokeType (1.0f));

    g.setColour (Colours::white.withAlpha (0.85f));
    // The white pointer on the skirt, at the knob's angle.
    strokeLine (g, centre.getPointOnCircumference (22.5f, angle), centre.getPointOnCircumference (skirtRadius - 1.0f, angle), 1.8f);

    // Cap: spun aluminium, concentric rings with two fixed highlights from the light above.
    g.setGradientFill (ColourGradient::vertical (Colour (0xff8c9098), centre.y - capRadius,
                                                 Colour (0xff3a3d42), centre.y + capRadius));
    g.fillPath (circle (centre, capRadius));

    // Reseeded for each knob, so every knob in every frame gets the same rings.
    Random rings (0x5e1f);
    // Rings every 0.75 px from radius 1 up to 19.75, 26 in all.
    for (float r = 1.0f; r < capRadius; r += 0.75f)
    {
        const auto strength = rings.nextFloat() * 0.06f;
        g.setColour (rings.nextBool() ? Colours::white.withAlpha (strength) : Colours::black.withAlpha (strength));
        g.strokePath (circle (centre, r), PathStrokeType (0.6f));
    }

    // Two highlights on opposite sides that do not turn with the knob; three nested wedges of 0.05
    // white each make them brightest in the middle.
    for (const auto highlight : { -0.95f, -0.95f + MathConstants<float>::pi })
    {
        for (const auto spread : { 0.45f, 0.3f, 0.15f })
        {
            Path wedge;
            wedge.addPieSegment (centre.x - capRadius, centre.y - capRadius, capRadius * 2.0f, capRadius * 2.0f,
                                 highlight - spread, highlight + spread, 0.0f);
            g.setColour (Colours::white.withAlpha (0.05f));
            g.fillPath (wedge);
        }
    }

    // The rim goes from light at the top to dark at the bottom.
    g.setGradientFill (ColourGradient::vertical (Colours::white.withAlpha (0.4f), centre.y - capRadius,
                                                 Colours::black.withAlpha (0.5f), centre.y + capRadius));
    g.strokePath (circle (centre, capRadius), PathStrokeType (1.2f));

    g.setColour (Colours::black.withAlpha (0.5f));
    // A 4.2 px dark shadow under the 3 px accent pointer, from radius 6 to 17.
    strokeLine (g, centre.getPointOnCircumference (6.0f, angle), centre.getPointOnCircumference (17.0f, angle), 4.2f);
    g.setColour (accent);
    strokeLine (g, centre.getPointOnCircumference (6.0f, angle), centre.getPointOnCircumference (17.0f, angle), 3.0f);
}

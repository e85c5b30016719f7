/*
 * Drives the editor through the processor it belongs to and checks what it draws and what it
 * sends. EditorTest owns a processor and opens its editor on demand. knobFor and valueText find a
 * knob by its parameter and read its text box. setFromHost writes a parameter without any host
 * notification, as the timer test relies on. HostNotifications records each change the host hears,
 * together with the parameter's value and the update request flag at that moment, which fixes the
 * order of those steps. The panel tests compare snapshots with filmstrip frames through the panel
 * helpers.
 */
#include "CaligoraAudioProcessorEditor.h"
#include "JuceGuiEnvironment.h"
#include "MessageLoop.h"
#include "MouseEvents.h"
#include "PanelComparison.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace juce;

namespace
{
    // What the host hears of the processor's parameters, with what the processor held at that moment.
    struct HostNotifications : AudioProcessorListener
    {
        struct Notification
        {
            int index;
            float value;
            // Read inside the callback, so it shows whether the parameter already held the new
            // value when the host was told.
            float parameterValue;
            // Likewise the update request flag at that moment.
            bool updateRequested;
        };

        // Listens only for its own lifetime, so an instance made after openEditor hears nothing
        // from the editor's construction.
        explicit HostNotifications (CaligoraAudioProcessor& p) : processor (p) { processor.addListener (this); }
        ~HostNotifications() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (AudioProcessor*, int index, float value) override
        {
            notifications.push_back ({ index, value, processor.getParameters()[index]->getValue(),
                                       processor.updateRequested.load() });
        }

        void audioProcessorChanged (AudioProcessor*, const ChangeDetails&) override {}
        // Begins and ends are counted together; a count of 0 means no gesture was opened.
        void audioProcessorParameterChangeGestureBegin (AudioProcessor*, int) override { ++gestureEvents; }
        void audioProcessorParameterChangeGestureEnd (AudioProcessor*, int) override { ++gestureEvents; }

        CaligoraAudioProcessor& processor;
        std::vector<Notification> notifications;
        int gestureEvents = 0;
    };

    class EditorTest : public ::testing::Test
    {
    protected:
        // createEditor runs before reset deletes any previous editor, so on reopening two editors
        // exist for a moment.
        void openEditor() { editor.reset (processor.createEditor()); }

        // Searches direct children only, and throws rather than returning, so a missing knob fails
        // the test.
        ParameterSlider& knobFor (AudioParameterFloatOrvalis* parameter)
        {
            for (auto* child : editor->getChildren())
                if (auto* knob = dynamic_cast<ParameterSlider*> (child); knob != nullptr && knob->parameter == parameter)
                    return *knob;

            throw std::runtime_error ("no knob for " + parameter->paramID.toStdString());
        }

        // The first Label child is taken as the text box; the placeholder string makes a missing
        // one show up in the comparison.
        static String valueText (Slider& knob)
        {
            for (auto* child : knob.getChildren())
                if (auto* label = dynamic_cast<Label*> (child))
                    return label->getText();

            return "<no text box>";
        }

        Image render() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

        // Through the base class, setValue stores the normalised value without notifying the host,
        // as a host's own write does.
        static void setFromHost (AudioParameterFloatOrvalis* parameter, float value)
        {
            static_cast<AudioProcessorParameter*> (parameter)->setValue (value);
        }

        CaligoraAudioProcessor processor;
        std::unique_ptr<AudioProcessorEditor> editor;
    };

    // Normalised values for the three knobs, the filmstrip frame each knob area must match, and
    // each knob's expected text.
    struct PanelCase
    {
        float amount, bufferSize, mix;
        int amountFrame, bufferSizeFrame, mixFrame;
        const char *amountText, *bufferSizeText, *mixText;
    };

    void PrintTo (const PanelCase& c, std::ostream* out)
    {
        *out << "amount " << c.amount << ", buffer size " << c.bufferSize << ", mix " << c.mix;
    }

    class EditorPanel : public EditorTest, public ::testing::WithParamInterface<PanelCase> {};

    // Counts pixels that match the colour exactly, alpha included.
    int countInked (const Image& image, Rectangle<int> area, Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;

        return count;
    }
}

TEST_P (EditorPanel, ShowsFrameZeroAroundKnobsDrawnFromTheFramesOfTheirValues)
{
    const auto c = GetParam();
    setFromHost (processor.amountParameter, c.amount);
    setFromHost (processor.bufferSizeParameter, c.bufferSize);
    setFromHost (processor.mixParameter, c.mix);
    openEditor();

    const auto shown = render();

    // No pixel outside the knob areas may differ from the reference background.
    EXPECT_EQ (panel::countBackgroundDifferences (shown), 0);
    EXPECT_EQ (panel::countDifferencesFromFrame (shown, panel::knobAreas[0], c.amountFrame), 0);
    EXPECT_EQ (panel::countDifferencesFromFrame (shown, panel::knobAreas[1], c.bufferSizeFrame), 0);
    EXPECT_EQ (panel::countDifferencesFromFrame (shown, panel::knobAreas[2], c.mixFrame), 0);

    EXPECT_EQ (valueText (knobFor (processor.amountParameter)), c.amountText);
    EXPECT_EQ (valueText (knobFor (processor.bufferSizeParameter)), c.bufferSizeText);
    EXPECT_EQ (valueText (knobFor (processor.mixParameter)), c.mixText);

    // Each text box must hold some pixels in the editor's text colour and none in grey 0xff909090.
    for (auto& box : panel::textBoxes)
    {
        EXPECT_GT (countInked (shown, box, Colour (0xffff4018)), 0) << "value text in the editor's colour";
        EXPECT_EQ (countInked (shown, box, Colour (0xff909090)), 0);
    }
}

// Buffer Size is normalised as index / 9. Index 0 shows 1024 at frame 0, index 1 shows 2048 at
// frame 25 and index 4 shows 16384 at frame 100, so the knob's frames step by 25 per index.
INSTANTIATE_TEST_SUITE_P (
    Values, EditorPanel,
    ::testing::Values (
        PanelCase { 0.4f, 1.0f / 9.0f, 1.0f, 41, 25, 100, "40 ", "2048", "100 %" },
        PanelCase { 0.0f, 4.0f / 9.0f, 0.5f, 0, 100, 50, "0 ", "16384", "50 %" },
        PanelCase { 1.0f, 0.0f, 0.0f, 100, 0, 0, "100 ", "1024", "0 %" }));

TEST_F (EditorTest, IsAFixedPanelOfThreeKnobsAndATooltipWindow)
{
    openEditor();

    EXPECT_EQ (editor->getWidth(), panel::width);
    EXPECT_EQ (editor->getHeight(), panel::height);
    // Three knobs, then the tooltip window, which must be the fourth child.
    ASSERT_EQ (editor->getNumChildComponents(), 4);
    EXPECT_NE (dynamic_cast<TooltipWindow*> (editor->getChildComponent (3)), nullptr);

    // The knobs sit 140 pixels apart, each 107 × 117.
    EXPECT_EQ (knobFor (processor.amountParameter).getBounds(), Rectangle<int> (64, 92, 107, 117));
    EXPECT_EQ (knobFor (processor.bufferSizeParameter).getBounds(), Rectangle<int> (204, 92, 107, 117));
    EXPECT_EQ (knobFor (processor.mixParameter).getBounds(), Rectangle<int> (344, 92, 107, 117));

    for (auto* parameter : { processor.amountParameter, processor.bufferSizeParameter, processor.mixParameter })
    {
        auto& knob = knobFor (parameter);
        EXPECT_EQ (knob.getTextBoxHeight(), 28);
        EXPECT_EQ (knob.getTextBoxWidth(), 100);
        EXPECT_FALSE (knob.isTextBoxEditable());
        EXPECT_EQ (knob.findColour (Slider::textBoxTextColourId), Colour (0xffff4018));
    }
}

TEST_F (EditorTest, TooltipsOnBufferSizeAndMixRatioOnly)
{
    openEditor();

    // Only Buffer Size and Mix carry tooltips.
    EXPECT_EQ (knobFor (processor.amountParameter).getTooltip(), "");
    EXPECT_EQ (knobFor (processor.bufferSizeParameter).getTooltip(), "Increase audio device buffer if you hear clicks");
    EXPECT_EQ (knobFor (processor.mixParameter).getTooltip(), "Version 9.242 by Orvalis");
}

TEST_F (EditorTest, KnobTurnReachesParameterThenHostThenUpdateRequest)
{
    openEditor();
    HostNotifications host (processor);
    // Cleared so that only the turn's own request is seen.
    processor.updateRequested.store (false);

    // Synchronous notification makes the whole chain run before setValue returns.
    knobFor (processor.amountParameter).setValue (0.7, sendNotificationSync);

    ASSERT_EQ (host.notifications.size(), 1u);
    const auto& heard = host.notifications.front();
    EXPECT_EQ (heard.index, processor.amountParameter->getParameterIndex());
    EXPECT_EQ (heard.value, 0.7f);
    EXPECT_EQ (heard.parameterValue, 0.7f) << "the parameter holds the value before the host hears it";
    EXPECT_FALSE (heard.updateRequested) << "the update is requested after the host was told";
    EXPECT_TRUE (processor.updateRequested.load());
    EXPECT_EQ (processor.amountParameter->get(), 0.7f);
    EXPECT_EQ (host.gestureEvents, 0) << "a value change opens no change gesture";
}

TEST_F (EditorTest, BufferSizeTurnSelectsTheChoiceOfTheKnob)
{
    openEditor();
    processor.updateRequested.store (false);

    // The knob's value is the normalised parameter value and tops out at 4 / 9, so 3 / 9 selects
    // choice 3.
    knobFor (processor.bufferSizeParameter).setValue (3.0 / 9.0, sendNotificationSync);

    EXPECT_EQ (processor.bufferSizeParameter->getChoiceIndex(), 3);
    EXPECT_TRUE (processor.updateRequested.load());
}

TEST_F (EditorTest, DoubleClickReturnReachesTheHostLikeATurn)
{
    setFromHost (processor.mixParameter, 0.3f);
    openEditor();
    HostNotifications host (processor);
    processor.updateRequested.store (false);

    auto& knob = knobFor (processor.mixParameter);
    // Called on the Component base with a click count of 2; the double-click returns the knob to
    // 1.0.
    static_cast<Component&> (knob).mouseDoubleClick (mouseEventOn (knob, { 50.0f, 40.0f }, {}, { 50.0f, 40.0f }, 2));

    ASSERT_EQ (host.notifications.size(), 1u);
    EXPECT_EQ (host.notifications.front().value, 1.0f);
    EXPECT_EQ (processor.mixParameter->get(), 1.0f);
    EXPECT_TRUE (processor.updateRequested.load());
}

TEST_F (EditorTest, TimerCopiesHostValuesWithoutTellingAnyone)
{
    openEditor();
    // The editor polls the parameters every 83 milliseconds, about 12 times a second.
    EXPECT_EQ (dynamic_cast<Timer&> (*editor).getTimerInterval(), 83);

    HostNotifications host (processor);
    processor.updateRequested.store (false);
    auto& amount = knobFor (processor.amountParameter);
    auto& bufferSize = knobFor (processor.bufferSizeParameter);
    auto& mix = knobFor (processor.mixParameter);

    setFromHost (processor.amountParameter, 0.25f);
    setFromHost (processor.bufferSizeParameter, 3.0f / 9.0f);
    setFromHost (processor.mixParameter, 0.5f);

    // The values are set while the editor is open, so only ticks of its timer, run by pumping
    // messages, can move the knobs.
    EXPECT_TRUE (pumpMessagesUntil ([&]
    {
        // amount is compared with 0.25f widened to double, the value the parameter stores.
        return amount.getValue() == (double) 0.25f && bufferSize.getValue() == 3.0 / 9.0 && mix.getValue() == 0.5;
    }));
    EXPECT_EQ (valueText (amount), "25 ");
    EXPECT_EQ (valueText (bufferSize), "8192");
    EXPECT_EQ (valueText (mix), "50 %");
    // Copying a host value back into a knob must raise neither a notification nor an update
    // request.
    EXPECT_TRUE (host.notifications.empty());
    EXPECT_FALSE (processor.updateRequested.load());
}

TEST_F (EditorTest, BufferSizeBeyondTheNamesStandsAtTheEndStopWhileTheParameterKeepsIt)
{
    openEditor();
    auto& knob = knobFor (processor.bufferSizeParameter);

    // Index 7 has no position on the knob, which stops at its maximum and shows 16384 and frame
    // 100.
    setFromHost (processor.bufferSizeParameter, 7.0f / 9.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return knob.getValue() == knob.getMaximum(); }));

    EXPECT_EQ (valueText (knob), "16384");
    // The parameter itself is not clamped to the knob's range.
    EXPECT_EQ (processor.bufferSizeParameter->get(), 7.0f / 9.0f);
    EXPECT_EQ (processor.bufferSizeParameter->getChoiceIndex(), 7);
    EXPECT_EQ (panel::countDifferencesFromFrame (render(), panel::knobAreas[1], 100), 0);
}

TEST_F (EditorTest, ReopenedEditorShowsCurrentValuesBeforeItsFirstTick)
{
    openEditor();
    // Closed first, so the values below change while no editor exists.
    editor.reset();

    setFromHost (processor.amountParameter, 0.25f);
    setFromHost (processor.bufferSizeParameter, 2.0f / 9.0f);
    openEditor();

    // Checked right after construction, with no messages pumped, so the editor must read the
    // values as it is built.
    EXPECT_EQ (knobFor (processor.amountParameter).getValue(), (double) 0.25f);
    EXPECT_EQ (valueText (knobFor (processor.amountParameter)), "25 ");
    EXPECT_EQ (valueText (knobFor (processor.bufferSizeParameter)), "4096");
    // Index 2 shows frame 50.
    EXPECT_EQ (panel::countDifferencesFromFrame (render(), panel::knobAreas[1], 50), 0);
}

TEST_F (EditorTest, ScaledPanelRepeatsTheBackgroundPixelsWithoutBlendingThem)
{
    openEditor();
    auto* lookAndFeel = dynamic_cast<OrvalisLookAndFeelBitmap*> (&editor->getLookAndFeel());
    ASSERT_NE (lookAndFeel, nullptr);

    // A checkerboard the size of the panel replaces the filmstrip, so any blending of neighbouring
    // pixels would change colours.
    const auto checkerboard = panel::checkerboard (panel::width, panel::height);
    lookAndFeel->filmstrip = checkerboard;

    // As a host that scales the editor by two shows it. JUCE softens the far edges of a scaled image.
    const auto shown = editor->createComponentSnapshot (editor->getLocalBounds(), true, 2.0f);

    int blended = 0;
    // Each output pixel must equal the source pixel at (x / 2, y / 2). The last row and column are
    // skipped, and the separately drawn knob areas and text boxes are excluded.
    for (int y = 0; y < shown.getHeight() - 1; ++y)
        for (int x = 0; x < shown.getWidth() - 1; ++x)
            if (! panel::isInside (panel::knobAreas, x / 2, y / 2) && ! panel::isInside (panel::textBoxes, x / 2, y / 2))
                blended += shown.getPixelAt (x, y) != checkerboard.getPixelAt (x / 2, y / 2) ? 1 : 0;

    EXPECT_EQ (blended, 0);
}

TEST_F (EditorTest, InvalidFilmstripPaintsNoBackgroundButStillTheValueTexts)
{
    openEditor();
    auto* lookAndFeel = dynamic_cast<OrvalisLookAndFeelBitmap*> (&editor->getLookAndFeel());
    ASSERT_NE (lookAndFeel, nullptr);

    // With an empty filmstrip image, rendering must not throw.
    lookAndFeel->filmstrip = Image();
    Image shown;
    EXPECT_NO_THROW (shown = render());

    int painted = 0;
    // Everything outside the text boxes must stay fully transparent.
    for (int y = 0; y < panel::height; ++y)
        for (int x = 0; x < panel::width; ++x)
            if (! panel::isInside (panel::textBoxes, x, y))
                painted += shown.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;

    EXPECT_EQ (painted, 0);

    // The value texts are still drawn in the editor's colour.
    for (auto& box : panel::textBoxes)
        EXPECT_GT (countInked (shown, box, Colour (0xffff4018)), 0);
}

/*
 * Tests ParameterSlider, a rotary slider that takes its range, texts and default from an
 * AudioParameterFloatOrvalis once attachToParameter is called. Numeric parameters get the
 * continuous range 0 to 1, while choice parameters get one slider step per grid step of the
 * parameter, up to the last name. The fixture drives the slider with synthetic mouse events
 * through Component's handlers. It also sets the global modifier state before each press, so drags
 * can be made with and without Alt.
 */
#include "JuceGuiEnvironment.h"
#include "MouseEvents.h"
#include "ParameterSlider.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
    std::unique_ptr<AudioParameterFloatOrvalis> amountLike()
    {
        // Normalised default 0.4f; the slider works in normalised values, so its double-click and
        // reset target is 0.4f widened.
        return std::make_unique<AudioParameterFloatOrvalis> ("amount", "Amount", 0.0f, 100.0f, 0.4f, kindLinear, "");
    }

    std::unique_ptr<AudioParameterFloatOrvalis> bufferSizeLike()
    {
        // Default index 1 among five names on a grid of 10 steps, so one step is 1 / 9.
        return std::make_unique<AudioParameterFloatOrvalis> ("bufsize", "Buffer Size", 1,
                                                             std::vector<std::string> { "1024", "2048", "4096", "8192", "16384" }, 10);
    }

    std::unique_ptr<AudioParameterFloatOrvalis> modeLike()
    {
        return std::make_unique<AudioParameterFloatOrvalis> ("mode", "Mode", 0, std::vector<std::string> { "Fog", "Smoke" }, 10);
    }

    // ModifierKeys::currentModifiers is what onDragStart reads; restored after each test.
    class ParameterSliderTest : public ::testing::Test
    {
    protected:
        ~ParameterSliderTest() override { ModifierKeys::currentModifiers = savedModifiers; }

        void click (ModifierKeys mods)
        {
            const Point<float> at (50.0f, 50.0f);
            // The press carries the left button flag and the release does not, as a real click
            // would.
            static_cast<Component&> (slider).mouseDown (mouseEventOn (slider, at, mods.withFlags (ModifierKeys::leftButtonModifier), at));
            static_cast<Component&> (slider).mouseUp (mouseEventOn (slider, at, mods, at));
        }

        // Presses at (50, 50), moves up by `distance` pixels and lets go; `heldAtStart` are the keys
        // down when the drag starts, `heldWhileMoving` those down while it moves.
        void dragUp (float distance, ModifierKeys heldAtStart, ModifierKeys heldWhileMoving)
        {
            const Point<float> down (50.0f, 50.0f), up (50.0f, 50.0f - distance);
            auto& component = static_cast<Component&> (slider);

            ModifierKeys::currentModifiers = heldAtStart;
            component.mouseDown (mouseEventOn (slider, down, heldAtStart.withFlags (ModifierKeys::leftButtonModifier), down));
            // Changing the global between press and drag shows which of the two moments decides
            // the sensitivity.
            ModifierKeys::currentModifiers = heldWhileMoving;
            component.mouseDrag (mouseEventOn (slider, up, heldWhileMoving.withFlags (ModifierKeys::leftButtonModifier), down));
            component.mouseUp (mouseEventOn (slider, up, heldWhileMoving, down));
        }

        // Captured when the fixture is built, before any test changes the global.
        const ModifierKeys savedModifiers = ModifierKeys::currentModifiers;
        ParameterSlider slider;
    };
}

TEST_F (ParameterSliderTest, StartsUnattachedAsRotaryVerticalDrag)
{
    EXPECT_EQ (slider.parameter, nullptr);
    EXPECT_EQ (slider.getSliderStyle(), Slider::RotaryVerticalDrag);
}

TEST_F (ParameterSliderTest, NumericParameterGetsTheWholeContinuousRangeAndItsOwnTexts)
{
    const auto parameter = amountLike();
    slider.attachToParameter (parameter.get());
    slider.setValue (0.5);

    EXPECT_EQ (slider.parameter, parameter.get());
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 1.0);
    EXPECT_EQ (slider.getInterval(), 0.0);
    EXPECT_EQ (slider.getTextFromValue (0.5), String (parameter->valueToText (0.5f)));
    EXPECT_EQ (slider.getTextFromValue (0.5), static_cast<AudioProcessorParameter&> (*parameter).getText (0.5f, 100));
}

TEST_F (ParameterSliderTest, ChoiceParameterCoversOnlyItsNamedIndexes)
{
    const auto parameter = bufferSizeLike();
    slider.attachToParameter (parameter.get());

    EXPECT_EQ (slider.getMinimum(), 0.0);
    // Five names on a 10-step grid end at index 4, that is 4 / 9, with one slider step per grid
    // step of 1 / 9.
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 4.0 / 9.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0 / 9.0);

    const char* names[] = { "1024", "2048", "4096", "8192", "16384" };
    for (int index = 0; index < 5; ++index)
    {
        slider.setValue (index / 9.0);
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), names[index]);
    }

    slider.setValue (7.0 / 9.0);
    // 7 / 9 lies past the last name, so the slider clamps it to its maximum 4 / 9.
    EXPECT_DOUBLE_EQ (slider.getValue(), 4.0 / 9.0) << "beyond the names: at the end stop";
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "16384");
}

TEST_F (ParameterSliderTest, TwoNamesOfTenStepsGiveTwoPositions)
{
    const auto parameter = modeLike();
    slider.attachToParameter (parameter.get());

    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0 / 9.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0 / 9.0);
    EXPECT_EQ (slider.getTextFromValue (0.0), "Fog");
    EXPECT_EQ (slider.getTextFromValue (1.0 / 9.0), "Smoke");
}

TEST_F (ParameterSliderTest, ChoiceWithASingleNameStillGetsAUsableRange)
{
    AudioParameterFloatOrvalis parameter ("solo", "Solo", 0, { "Only" }, 10);
    slider.attachToParameter (&parameter);

    // One name ends at index 0, so 0 / 9 alone would leave no span; the slider must still get a
    // maximum above its minimum.
    EXPECT_LT (slider.getMinimum(), slider.getMaximum());
    EXPECT_EQ (slider.getTextFromValue (0.0), "Only");
}

TEST_F (ParameterSliderTest, TextBoxIsReadOnlyBelowInGreyWithoutOutline)
{
    const auto parameter = amountLike();
    slider.attachToParameter (parameter.get());

    EXPECT_EQ (slider.getTextBoxPosition(), Slider::TextBoxBelow);
    EXPECT_FALSE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.getTextBoxWidth(), 100);
    EXPECT_EQ (slider.getTextBoxHeight(), 20);
    EXPECT_EQ (slider.findColour (Slider::textBoxTextColourId), Colour (0xff909090));
    EXPECT_EQ (slider.findColour (Slider::textBoxOutlineColourId), Colours::transparentBlack);
}

TEST_F (ParameterSliderTest, DragsAbsolutelyWithVelocityParametersSetButOff)
{
    const auto parameter = amountLike();
    slider.attachToParameter (parameter.get());

    EXPECT_FALSE (slider.getVelocityBasedMode());
    EXPECT_DOUBLE_EQ (slider.getVelocitySensitivity(), 0.05);
    EXPECT_EQ (slider.getVelocityThreshold(), 1);
    EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.1);
    EXPECT_FALSE (slider.getVelocityModeIsSwappable());
}

namespace
{
    struct DragCase
    {
        ModifierKeys heldAtStart, heldWhileMoving;
        int expectedSensitivity;
        double expectedMove;
    };

    void PrintTo (const DragCase& c, std::ostream* out)
    {
        *out << "Alt " << (c.heldAtStart.isAltDown() ? "down" : "up") << " at the start, "
             << (c.heldWhileMoving.isAltDown() ? "down" : "up") << " while moving";
    }

    class ParameterSliderDrag : public ParameterSliderTest, public ::testing::WithParamInterface<DragCase> {};
}

TEST_P (ParameterSliderDrag, AltAtTheStartOfADragMakesItTenTimesFiner)
{
    const auto c = GetParam();
    const auto parameter = amountLike();
    slider.attachToParameter (parameter.get());
    slider.setValue (0.2);

    // Sensitivity 250 turns 125 pixels into 125 / 250 = 0.5; with Alt held at the press it is
    // 2500, so the same drag moves 0.05.
    dragUp (125.0f, c.heldAtStart, c.heldWhileMoving);

    EXPECT_EQ (slider.getMouseDragSensitivity(), c.expectedSensitivity);
    EXPECT_NEAR (slider.getValue(), 0.2 + c.expectedMove, 1.0e-9);
}

// The sensitivity follows Alt at the press only: Alt pressed just while moving keeps 250, and Alt
// let go while moving keeps 2500.
INSTANTIATE_TEST_SUITE_P (
    Values, ParameterSliderDrag,
    ::testing::Values (
        DragCase { {}, {}, 250, 0.5 },
        DragCase { ModifierKeys::altModifier, ModifierKeys::altModifier, 2500, 0.05 },
        DragCase { {}, ModifierKeys::altModifier, 250, 0.5 },
        DragCase { ModifierKeys::altModifier, {}, 2500, 0.05 }));

TEST_F (ParameterSliderTest, EachDragDecidesItsOwnDistance)
{
    const auto parameter = amountLike();
    slider.attachToParameter (parameter.get());
    slider.setValue (0.0);

    dragUp (125.0f, ModifierKeys::altModifier, ModifierKeys::altModifier);
    dragUp (125.0f, {}, {});

    // 0.05 from the fine drag plus 0.5 from the normal one: the second drag does not inherit the
    // first one's tenfold fineness.
    EXPECT_NEAR (slider.getValue(), 0.55, 1.0e-9);
}

TEST_F (ParameterSliderTest, DoubleClickReturnsToTheDefaultAsWidenedFromSinglePrecision)
{
    const auto parameter = amountLike();
    // Moving the parameter's current value to 0.7 shows the return value comes from the default
    // 0.4f, not from what the parameter holds.
    static_cast<AudioProcessorParameter&> (*parameter).setValue (0.7f); // the default, not the current value
    slider.attachToParameter (parameter.get());
    slider.setValue (0.9);

    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_EQ (slider.getDoubleClickReturnValue(), (double) 0.4f);

    static_cast<Component&> (slider).mouseDoubleClick (mouseEventOn (slider, { 50.0f, 50.0f }, {}, { 50.0f, 50.0f }, 2));
    // 0.4000000059604645 is 0.4f widened; the exact comparison shows no rounding back to 0.4
    // happens on the way.
    EXPECT_EQ (slider.getValue(), 0.4000000059604645);
}

TEST_F (ParameterSliderTest, DoubleClickOnAChoiceKnobReturnsToItsDefaultChoice)
{
    const auto parameter = bufferSizeLike();
    slider.attachToParameter (parameter.get());
    slider.setValue (4.0 / 9.0);

    static_cast<Component&> (slider).mouseDoubleClick (mouseEventOn (slider, { 50.0f, 50.0f }, {}, { 50.0f, 50.0f }, 2));

    // The default index 1 of bufferSizeLike gives 1 / 9, the position whose text is 2048.
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0 / 9.0);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "2048");
}

TEST_F (ParameterSliderTest, ClickWithCtrlAloneResets)
{
    const auto parameter = amountLike();
    slider.attachToParameter (parameter.get());

    slider.setValue (0.9);
    // click leaves ModifierKeys::currentModifiers untouched, so the event's own modifiers decide
    // the reset, and a press without movement leaves the value where it was.
    click (ModifierKeys::ctrlModifier);
    EXPECT_EQ (slider.getValue(), (double) 0.4f);

    slider.setValue (0.9);
    click (ModifierKeys (ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier));
    EXPECT_EQ (slider.getValue(), 0.9) << "Ctrl with another modifier is no reset";

    click ({});
    EXPECT_EQ (slider.getValue(), 0.9) << "a plain click is no reset";
}

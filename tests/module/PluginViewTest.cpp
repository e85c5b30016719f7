#include "MessageLoop.h"
#include "PanelComparison.h"
#include "PluginHost.h"
#include "X11Screen.h"

#include <gtest/gtest.h>

using namespace juce;

namespace
{
    // The screen shows the plug-in's own drawing of the decoded picture; JPEG decoders and colour
    // depths of other set-ups may differ by a few levels.
    constexpr int tolerance = 2;

    // A host window around the plug-in's view, as a VST3 host opens it: JUCE's hosting attaches the
    // plug-in's IPlugView to an X11 window embedded in it.
    struct HostWindow : DocumentWindow
    {
        explicit HostWindow (AudioProcessorEditor& view) : DocumentWindow ("Orvalis Caligora", Colours::black, 0)
        {
            setUsingNativeTitleBar (false);
            setContentNonOwned (&view, true);
            setTopLeftPosition (40, 40);
            setVisible (true);
        }
    };
}

TEST (PluginView, HostWindowShowsThePanelWithItsKnobsAndValueTexts)
{
    ignoreXErrorsAsHostsDo();

    auto instance = PluginHost::createInstance();
    ASSERT_NE (instance, nullptr);

    std::unique_ptr<AudioProcessorEditor> view (instance->createEditorIfNeeded());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getWidth(), panel::width);
    EXPECT_EQ (view->getHeight(), panel::height);

    HostWindow window (*view);

    // The plug-in paints from its own message loop, which the host's loop drives. Its defaults:
    // Amount 0.4, Buffer Size "2048", Mix Ratio 1.
    Image screen;
    Point<int> origin;
    const auto knobDifferences = [&] (int knob, int frame)
    {
        return panel::countDifferencesFromFrame (screen, panel::knobAreas[(size_t) knob], frame, origin, tolerance);
    };

    const auto panelShown = pumpMessagesUntil ([&]
    {
        origin = view->getScreenPosition();
        screen = captureScreen();
        return screen.isValid() && panel::countBackgroundDifferences (screen, origin, tolerance) == 0
            && knobDifferences (0, 41) == 0 && knobDifferences (1, 25) == 0 && knobDifferences (2, 100) == 0;
    }, 60000, 250);

    ASSERT_TRUE (screen.isValid()) << "xwd gave no screenshot";
    ASSERT_TRUE (screen.getBounds().contains (Rectangle<int> (origin.x, origin.y, panel::width, panel::height)));

    const File screenshotFile (CALIGORA_VIEW_SCREENSHOT);
    screenshotFile.deleteFile();
    FileOutputStream png (screenshotFile);
    PNGImageFormat().writeImageToStream (screen.getClippedImage ({ origin.x, origin.y, panel::width, panel::height }), png);

    EXPECT_TRUE (panelShown) << panel::countBackgroundDifferences (screen, origin, tolerance)
                             << " background pixels differ from frame 0; screenshot in " << CALIGORA_VIEW_SCREENSHOT;

    EXPECT_EQ (knobDifferences (0, 41), 0);
    EXPECT_EQ (knobDifferences (1, 25), 0);
    EXPECT_EQ (knobDifferences (2, 100), 0);

    for (auto& box : panel::textBoxes)
        EXPECT_GT (panel::countDifferencesFromFrame (screen, box, 0, origin, tolerance), 30) << "no value text in " << box.toString();
}

/*
 * Tests that the effect's state is saved as a single XML "settings" element and loaded back. The
 * element lists the four parameters in id order, each with four decimals, followed by the
 * provenance attributes from the pinned platform. On load, attribute names must match exactly: an
 * attribute whose name differs only in case is not applied, but it is kept and written out again.
 */
#include "CaligoraAudioProcessor.h"
#include "ModuleSettings.h"
#include "PinnedPlatform.h"
#include "StateTestProcessor.h"

// The effect's own parameters in the "settings" document.
namespace
{
    using namespace state_test;

    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    const std::string pluginName = ORVALIS_PLUGIN_NAME;

    class StateSave : public PinnedPlatform {};
    class StateLoad : public PinnedPlatform {};

    TEST_F (StateSave, WritesTheEffectsParametersBeforeTheProvenance)
    {
        CaligoraAudioProcessor processor;

        EXPECT_EQ (documentOf (save (processor)), header
            + "<settings amount=\"0.4000\" bufsize=\"0.1111\" mix=\"1.0000\" mode=\"0.0000\""
              " date_modified=\"2026-12-13T14:05:09Z\" daw=\"Studio Host/bin/studio\""
              " plugin=\"" + pluginName + "\" pluginversion=\"242\" samplerate=\"0\" username=\"tester\"/>");
    }

    TEST_F (StateSave, OneNinthComesBackAsChoiceIndexOne)
    {
        CaligoraAudioProcessor source;
        setValueOf (source.bufferSizeParameter, 1.0f / 9.0f);
        const auto block = save (source);

        CaligoraAudioProcessor target;
        // The target starts away from its default, so the later checks only pass if loading
        // actually overwrites the value.
        setValueOf (target.bufferSizeParameter, 1.0f);
        target.setStateInformation (block.getData(), (int) block.getSize());

        // The saved text is rounded, yet 0.1111 still selects choice index 1, the same index as
        // the exact 1/9.
        EXPECT_EQ (attributeOf (block, "bufsize"), "0.1111");
        EXPECT_EQ (valueOf (target.bufferSizeParameter), 0.1111f);
        EXPECT_EQ (target.bufferSizeParameter->getChoiceIndex(), 1);
    }

    TEST_F (StateLoad, ACapitalisedParameterNameIsKeptNotApplied)
    {
        CaligoraAudioProcessor effect;
        load (effect, wrap (settingsDocument ("Amount=\"0.9\"")));

        // Amount keeps its 0.4 default because "Amount" does not match the id "amount".
        EXPECT_EQ (valueOf (effect.amountParameter), 0.4f);
        EXPECT_NE (documentOf (save (effect)).find ("mode=\"0.0000\" Amount=\"0.9\" date_modified="), std::string::npos);
    }
}

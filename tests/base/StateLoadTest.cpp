/*
 * Tests how setStateInformation reads a block. Each test starts from the StateLoad fixture, which
 * has loaded one document, set values of its own and left no update pending. The test then loads a
 * crafted block through load and checks the parameter values, the kept attributes and the update
 * request. The cases cover the root tag's case, how values are parsed and clamped, repeated and
 * unknown names, messages to listeners, the forms of block that are accepted, and blocks that are
 * rejected without changing anything.
 */
#include "ModuleSettings.h"
#include "StateTestProcessor.h"
#include "PinnedPlatform.h"

#include <atomic>
#include <map>

namespace
{
    using namespace state_test;
    using Attributes = std::map<juce::String, juce::String>;

    // A processor that has loaded a document before, with values of its own and no update pending.
    class StateLoad : public PinnedPlatform
    {
    protected:
        // processOneSample comes last so that, as the assertion checks, no update is pending at
        // the start of a test; any request seen afterwards comes from the test's own load.
        void SetUp() override
        {
            PinnedPlatform::SetUp();
            load (processor, wrap (settingsDocument ("colour=\"red\"")));
            processor.setValues (0.3f, 0.7f, 0.2f);
            processor.processOneSample();
            ASSERT_FALSE (processor.updateRequested.load());
        }

        // The values and the single kept attribute that SetUp leaves behind, used to show that a
        // load changed nothing.
        void expectUntouched()
        {
            EXPECT_EQ (valueOf (processor.gain), 0.3f);
            EXPECT_EQ (valueOf (processor.steps), 0.7f);
            EXPECT_EQ (valueOf (processor.blend), 0.2f);
            EXPECT_EQ (processor.stateAttributes, (Attributes { { "colour", "red" } }));
        }

        StateTestProcessor processor;
    };

    class RootTag : public StateLoad, public testing::WithParamInterface<const char*> {};

    TEST_P (RootTag, IsAcceptedInAnyCase)
    {
        // Only the root tag's case differs between these cases, so the name is compared without
        // case.
        load (processor, wrap (settingsDocument ("gain=\"0.5\"", GetParam())));

        EXPECT_EQ (valueOf (processor.gain), 0.5f);
        // The colour attribute from SetUp is gone: a load replaces the kept attributes instead of
        // merging into them.
        EXPECT_EQ (processor.stateAttributes, (Attributes { { "gain", "0.5" } }));
    }

    INSTANTIATE_TEST_SUITE_P (Cases, RootTag, testing::Values ("settings", "SETTINGS", "Settings", "sEtTiNgS"));

    struct ValueCase
    {
        const char* text;
        float value;
    };

    class ParameterValue : public StateLoad, public testing::WithParamInterface<ValueCase> {};

    // Only gain is named, so steps keeps the 0.7 from SetUp.
    TEST_P (ParameterValue, IsReadAsANumberAndClamped)
    {
        const std::string text = GetParam().text;
        load (processor, wrap (settingsDocument ("gain=\"" + text + "\"")));

        EXPECT_EQ (valueOf (processor.gain), GetParam().value);
        EXPECT_EQ (valueOf (processor.steps), 0.7f);
        // An empty value is not kept, but any other text is kept as written, even when it read as
        // 0 or 1.
        EXPECT_EQ (processor.stateAttributes.count ("gain"), text.empty() ? 0u : 1u);
        EXPECT_EQ (processor.stateAttributes.count ("colour"), 0u);
    }

    // Leading spaces are skipped and trailing text is ignored, so "0.25xyz" gives 0.25. Values
    // past either end, infinities included, are clamped to 0 ... 1, while NaN and text that is not
    // a number read as 0. The exponent -0000000000001 is just -1, so 0.5e-0000000000001 gives
    // 0.05.
    INSTANTIATE_TEST_SUITE_P (Cases, ParameterValue, testing::Values (
        ValueCase { "0.5", 0.5f },
        ValueCase { "0.12345678", 0.12345678f },
        ValueCase { " 0.75", 0.75f },
        ValueCase { "0.25xyz", 0.25f },
        ValueCase { "1.5", 1.0f },
        ValueCase { "-2", 0.0f },
        ValueCase { "1e999", 1.0f },
        ValueCase { "1e2147483648", 1.0f },
        ValueCase { "1e+2147483648", 1.0f },
        ValueCase { "1e-99999999999", 0.0f },
        ValueCase { "0.5e-0000000000001", 0.05f },
        ValueCase { "inf", 1.0f },
        ValueCase { "-inf", 0.0f },
        ValueCase { "nan", 0.0f },
        ValueCase { "loud", 0.0f },
        ValueCase { "", 0.0f }));

    // Keeps whatever it is given, as none of the framework's parameter classes does.
    struct RawParameter : juce::AudioProcessorParameterWithID
    {
        // The given text serves as both the parameter's ID and its name.
        explicit RawParameter (const char* id) : AudioProcessorParameterWithID (id, id) {}

        float getValue() const override { return value; }
        float getDefaultValue() const override { return 0.5f; }
        float getValueForText (const juce::String&) const override { return 0.5f; }

        // Stores the value unchanged, so the test sees exactly what the loader passed in.
        void setValue (float newValue) override
        {
            value = newValue;

            // The audio thread may serve a pending update at any moment, this one included.
            if (updateServedWhenSet != nullptr)
                updateServedWhenSet->store (false);
        }

        float value = 0.5f;
        // Null unless a test wires it to the processor's flag; it stands in for the audio thread.
        std::atomic<bool>* updateServedWhenSet = nullptr;
    };

    // RawParameter stores anything it is given, so these results show that the loader does the
    // clamping: 1.5 arrives as 1.0 and -2 as 0.0.
    TEST_F (StateLoad, AValueOutsideTheRangeIsClampedBeforeTheParameterSeesIt)
    {
        // Raw new is used because addParameter hands ownership to the processor, as JUCE's
        // AudioProcessor does.
        auto* high = new RawParameter ("high");
        auto* low = new RawParameter ("low");
        processor.addParameter (high);
        processor.addParameter (low);

        load (processor, wrap (settingsDocument ("high=\"1.5\" low=\"-2\"")));

        EXPECT_EQ (high->value, 1.0f);
        EXPECT_EQ (low->value, 0.0f);
    }

    // An update served while the values are being set must be requested again once they are.
    TEST_F (StateLoad, TheUpdateIsRequestedAfterTheValuesAreSet)
    {
        // Clearing the flag from inside setValue acts out an update that is served in the middle
        // of a load. The test passes only if the loader sets the flag after the last value.
        auto* last = new RawParameter ("last");
        last->updateServedWhenSet = &processor.updateRequested;
        processor.addParameter (last);

        load (processor, wrap (settingsDocument ("last=\"0.25\"")));

        EXPECT_EQ (last->value, 0.25f);
        EXPECT_TRUE (processor.updateRequested.load());
    }

    TEST_F (StateLoad, ParametersChangeWithoutTellingTheHost)
    {
        // Counts every parameter change and every gesture message; a load must send none of them.
        struct HostSide : juce::AudioProcessorListener
        {
            void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++messages; }
            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
            void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++messages; }
            void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++messages; }

            int messages = 0;
        } host;

        processor.addListener (&host);
        load (processor, wrap (settingsDocument ("gain=\"0.5\" steps=\"0.1\" blend=\"0.9\"")));
        processor.removeListener (&host);

        EXPECT_EQ (valueOf (processor.gain), 0.5f);
        EXPECT_EQ (host.messages, 0);
    }

    // Names are matched with their case, so Gain does not set gain. Even a document with no known
    // parameter replaces the kept attributes and requests an update.
    TEST_F (StateLoad, MissingAttributesLeaveParametersAloneAndReplaceTheKeptOnes)
    {
        load (processor, wrap (settingsDocument ("other=\"x\" Gain=\"0.9\"")));

        EXPECT_EQ (valueOf (processor.gain), 0.3f);
        EXPECT_EQ (valueOf (processor.steps), 0.7f);
        EXPECT_EQ (valueOf (processor.blend), 0.2f);
        EXPECT_EQ (processor.stateAttributes, (Attributes { { "Gain", "0.9" }, { "other", "x" } }));
        EXPECT_TRUE (processor.updateRequested.load());
    }

    TEST_F (StateLoad, TheFirstOfTwoEqualNamesSetsTheParameterAndTheLastIsKept)
    {
        // The kept map holds the last colour and gain, while the parameter takes the first gain,
        // 0.2.
        load (processor, wrap (settingsDocument ("colour=\"red\" gain=\"0.2\" colour=\"blue\" gain=\"0.8\"")));

        EXPECT_EQ (valueOf (processor.gain), 0.2f);
        EXPECT_EQ (processor.stateAttributes, (Attributes { { "colour", "blue" }, { "gain", "0.8" } }));
    }

    // The saved order is the three parameters first, then every other attribute sorted by code
    // point, so Alpha comes before the lower-case names. The save's own fields replace loaded ones
    // of the same name, such as username, daw and plugin, and the empty value is dropped.
    TEST_F (StateLoad, UnknownAttributesSurviveASaveAtTheirCodePointPlace)
    {
        load (processor, wrap (settingsDocument ("zebra=\"1\" Alpha=\"&lt;2&gt;\" gain=\"0.5\" date_zone=\"3\" empty=\"\""
                                                 " username=\"someone\" daw=\"elsewhere\" plugin=\"Caligora\"")));

        EXPECT_EQ (documentOf (save (processor)),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings gain=\"0.5000\" steps=\"0.7000\" blend=\"0.2000\""
                   " Alpha=\"&lt;2&gt;\" date_modified=\"2026-12-13T14:05:09Z\" date_zone=\"3\""
                   " daw=\"Studio Host/bin/studio\" plugin=\"" ORVALIS_PLUGIN_NAME "\" pluginversion=\"242\""
                   " samplerate=\"0\" username=\"tester\" zebra=\"1\"/>");
    }

    TEST_F (StateLoad, AValueIsKeptAsFarAsItReads)
    {
        // JUCE keeps 21 bits of a character reference: this one far beyond Unicode reads as zero.
        load (processor, wrap (settingsDocument ("beyond=\"&#xD8000000;\" cut=\"ab&#xD8000000;cd\"")));

        // beyond is left with an empty value and so is not kept; cut keeps only "ab", the text
        // before the reference.
        EXPECT_EQ (processor.stateAttributes, (Attributes { { "cut", "ab" } }));
    }

    TEST_F (StateLoad, AcceptedBlocksWithoutTheZeroByteOrWithATrailer)
    {
        const auto block = wrap (settingsDocument ("gain=\"0.9\" colour=\"green\""));

        // The block as saved, the block without its last byte (the closing zero), and the block
        // with bytes appended.
        for (const auto& form : { block, block.substr (0, block.size() - 1), block + "host trailer" })
        {
            // Serves the request left by the previous form, so that each form's update check
            // stands on its own.
            processor.processOneSample();
            load (processor, form);

            EXPECT_EQ (valueOf (processor.gain), 0.9f);
            EXPECT_EQ (processor.stateAttributes, (Attributes { { "colour", "green" }, { "gain", "0.9" } }));
            EXPECT_TRUE (processor.updateRequested.load());
        }
    }

    struct RejectedCase
    {
        const char* name;
        std::string block;
    };

    // The one document that the rejected cases break in different ways.
    const std::string document = settingsDocument ("gain=\"0.9\" steps=\"0\" blend=\"1\" colour=\"green\"");

    // Takes the block by value and returns the copy with one byte replaced.
    std::string withByte (std::string block, size_t index, char byte)
    {
        block[index] = byte;
        return block;
    }

    class RejectedBlock : public StateLoad, public testing::WithParamInterface<RejectedCase> {};

    TEST_P (RejectedBlock, ChangesNothingButRequestsAnUpdate)
    {
        load (processor, GetParam().block);

        expectUntouched();
        EXPECT_TRUE (processor.updateRequested.load());
    }

    // Each case breaks one thing: the magic bytes, the size, the length field, the XML, its UTF-8,
    // a document type declaration or the root element. The last argument names each test instance
    // after its case.
    INSTANTIATE_TEST_SUITE_P (Cases, RejectedBlock, testing::Values (
        RejectedCase { "WrongMagic", withByte (wrap (document), 3, '?') },
        RejectedCase { "Empty", "" },
        RejectedCase { "HeaderOnly", wrap (document).substr (0, 8) },
        RejectedCase { "LengthZero", wrap (document, 0) },
        RejectedCase { "LengthNegative", wrap (document, 0xffffffffu) },
        RejectedCase { "LengthLowestInt", wrap (document, 0x80000000u) },
        RejectedCase { "CutBlock", wrap (document).substr (0, 60) },
        RejectedCase { "LengthShorterThanText", wrap (document, (uint32_t) document.size() - 3) },
        RejectedCase { "NotXml", wrap ("gain=0.9 colour=green") },
        RejectedCase { "BrokenUtf8", wrap (settingsDocument ("gain=\"0.9\" colour=\"gr\xe9""en\"")) },
        RejectedCase { "BrokenUtf8AtTheEnd", wrap (document + "\xf0") },
        RejectedCase { "HexReferenceCutByTheEnd", wrap ("<settings gain=\"0.9\">&#x4") },
        RejectedCase { "Doctype", wrap ("<!DOCTYPE settings [<!ENTITY c \"green\">]> <settings gain=\"0.9\" colour=\"&c;\"/>") },
        RejectedCase { "OtherRootTag", wrap (settingsDocument ("gain=\"0.9\"", "preset")) },
        RejectedCase { "SettingsInsideAnotherRoot", wrap ("<state><settings gain=\"0.9\"/></state>") }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (StateLoad, NoDataChangesNothingButRequestsAnUpdate)
    {
        // A null pointer with size zero is rejected like an empty block, and still requests an
        // update.
        processor.setStateInformation (nullptr, 0);

        expectUntouched();
        EXPECT_TRUE (processor.updateRequested.load());
    }
}

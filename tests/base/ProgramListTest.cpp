/*
 * Checks the program list of StateTestProcessor and ProgramsTestProcessor: the default program an
 * empty list gets on first use, the count and names, and how setCurrentProgram applies a program's
 * attributes to the parameters. The index is always recorded. A program is applied only when no
 * update is pending, the index is within getNumPrograms, there is more than the default, the index
 * differs from the program applied last, and its data parses as attributes. An applied program
 * sets the parameters it names, keeps its attributes and document, and requests an update.
 */
#include "StateTestProcessor.h"
#include "PinnedPlatform.h"

#include <map>

namespace
{
    using namespace state_test;
    using Attributes = std::map<juce::String, juce::String>;

    TEST (ProgramList, AFreshProcessorHasOnlyTheDefaultProgram)
    {
        StateTestProcessor processor;

        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getNumPrograms(), 1);
        EXPECT_EQ (processor.getProgramName (0), "Default");
        ASSERT_EQ (processor.programs.size(), 1u);
        EXPECT_EQ (processor.programs[0].second, "");
    }

    TEST (ProgramList, ProgramsAppendedWhileBuildingLeaveOutTheDefault)
    {
        ProgramsTestProcessor processor;

        EXPECT_EQ (processor.getNumPrograms(), 5);
        EXPECT_EQ (processor.getProgramName (0), "Soft");
    }

    TEST (ProgramList, ChangeProgramNameChangesNothing)
    {
        StateTestProcessor processor;
        processor.changeProgramName (0, "Renamed");

        EXPECT_EQ (processor.getProgramName (0), "Default");
        ASSERT_EQ (processor.programs.size(), 1u);
        EXPECT_EQ (processor.programs[0].first, "Default");
    }

    struct FirstCall
    {
        const char* name;
        // The first operation on a new processor; each one must fill the empty list with the
        // default program.
        void (*call) (StateTestProcessor&);
    };

    class FirstProgramCall : public testing::TestWithParam<FirstCall> {};

    TEST_P (FirstProgramCall, AddsTheDefaultProgramToAnEmptyList)
    {
        StateTestProcessor processor;
        GetParam().call (processor);

        ASSERT_EQ (processor.programs.size(), 1u);
        EXPECT_EQ (processor.programs[0].first, "Default");
        EXPECT_EQ (processor.programs[0].second, "");
    }

    INSTANTIATE_TEST_SUITE_P (Operations, FirstProgramCall, testing::Values (
        FirstCall { "GetNumPrograms", [] (StateTestProcessor& p) { p.getNumPrograms(); } },
        FirstCall { "GetProgramName", [] (StateTestProcessor& p) { EXPECT_EQ (p.getProgramName (0), "Default"); } },
        FirstCall { "ChangeProgramName", [] (StateTestProcessor& p) { p.changeProgramName (0, "Renamed"); } },
        FirstCall { "SetCurrentProgram", [] (StateTestProcessor& p) { p.processOneSample(); p.setCurrentProgram (0); } }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (ProgramList, WithOnlyTheDefaultNothingIsApplied)
    {
        StateTestProcessor processor;
        // The sample serves the update request a new processor starts with, since a pending
        // request alone would stop a program from being applied.
        processor.processOneSample();
        processor.setValues (0.3f, 0.7f, 0.2f);
        processor.setCurrentProgram (0);

        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.loadedProgram, -1);
        EXPECT_FALSE (processor.updateRequested.load());
        EXPECT_EQ (valueOf (processor.gain), 0.3f);
    }

    // A list of programs, served by the audio thread once so that the next change applies.
    class Programs : public PinnedPlatform
    {
    protected:
        // The sample serves any pending update request before each test, so a program change can
        // take effect.
        void SetUp() override
        {
            PinnedPlatform::SetUp();
            processor.setValues (0.3f, 0.7f, 0.2f);
            processor.processOneSample();
        }

        void expectValues (float gain, float steps, float blend)
        {
            EXPECT_EQ (valueOf (processor.gain), gain);
            EXPECT_EQ (valueOf (processor.steps), steps);
            EXPECT_EQ (valueOf (processor.blend), blend);
        }

        // A new processor for each test, built before SetUp runs.
        ProgramsTestProcessor processor;
    };

    TEST_F (Programs, AChangeWhileAnUpdateIsPendingOnlyRecordsItsIndex)
    {
        processor.updateRequested = true;
        processor.setCurrentProgram (1);

        EXPECT_EQ (processor.getCurrentProgram(), 1);
        EXPECT_EQ (processor.loadedProgram, -1);
        expectValues (0.3f, 0.7f, 0.2f);
    }

    TEST_F (Programs, AProgramSetsTheParametersItNamesAndKeepsTheRest)
    {
        processor.setCurrentProgram (0);

        EXPECT_EQ (processor.loadedProgram, 0);
        expectValues (0.1f, 0.7f, 0.2f);
        // The colour attribute is kept in stateAttributes next to gain and appears again in the
        // saved state.
        EXPECT_EQ (processor.stateAttributes, (Attributes { { "colour", "blue" }, { "gain", "0.1" } }));
        EXPECT_TRUE (processor.updateRequested.load());
        EXPECT_EQ (attributeOf (save (processor), "colour"), "blue");
    }

    TEST_F (Programs, AValueOutsideTheRangeIsClamped)
    {
        processor.setCurrentProgram (1);

        // Program 1 gives gain a value above the range, stored as 1.0, the top of the range.
        expectValues (1.0f, 0.7f, 0.2f);
    }

    TEST_F (Programs, ReselectingTheAppliedProgramAppliesNothing)
    {
        processor.setCurrentProgram (0);
        // This sample serves the request from the first change, so the second call is stopped only
        // because the index is the same.
        processor.processOneSample();
        setValueOf (processor.gain, 0.6f);
        processor.setCurrentProgram (0);

        EXPECT_EQ (valueOf (processor.gain), 0.6f);
        EXPECT_FALSE (processor.updateRequested.load());
    }

    TEST_F (Programs, AnEmptyProgramAfterAnotherEmptiesTheKeptAttributes)
    {
        processor.setCurrentProgram (0);
        processor.processOneSample();
        processor.setCurrentProgram (2);

        EXPECT_EQ (processor.loadedProgram, 2);
        expectValues (0.1f, 0.7f, 0.2f);
        // Program 2 carries no attributes: the parameters keep program 0's values, the attributes
        // kept from program 0 are cleared, and an update is still requested.
        EXPECT_TRUE (processor.stateAttributes.empty());
        EXPECT_TRUE (processor.updateRequested.load());
    }

    TEST_F (Programs, OfTwoChangesBeforeTheNextSampleOnlyTheFirstApplies)
    {
        processor.setCurrentProgram (0);
        // The first change requests an update, so the second finds it pending and only records
        // index 1.
        processor.setCurrentProgram (1);

        EXPECT_EQ (processor.getCurrentProgram(), 1);
        EXPECT_EQ (processor.loadedProgram, 0);
        expectValues (0.1f, 0.7f, 0.2f);
    }

    TEST_F (Programs, AnIndexOutsideTheListIsOnlyRecorded)
    {
        processor.setCurrentProgram (7);

        EXPECT_EQ (processor.getCurrentProgram(), 7);
        EXPECT_EQ (processor.loadedProgram, -1);
        EXPECT_EQ (processor.getProgramName (7), "");
        EXPECT_FALSE (processor.updateRequested.load());
    }

    TEST_F (Programs, AProgramThatIsNotASequenceOfAttributesChangesNothing)
    {
        for (const auto index : { 3, 4 })
        {
            // Programs 3 and 4 hold data that does not parse as a sequence of attributes, so the
            // parameters and attributes stay as they are and no update is requested.
            processor.setCurrentProgram (index);

            expectValues (0.3f, 0.7f, 0.2f);
            EXPECT_TRUE (processor.stateAttributes.empty());
            EXPECT_FALSE (processor.updateRequested.load());
        }
    }

    // Offers the host fewer programs than it lists, and loads through a load of its own.
    class OverridingProgramsProcessor : public ProgramsTestProcessor
    {
    public:
        // The program change takes its count from this override instead of the list.
        int getNumPrograms() override { return shownPrograms; }

        void setStateInformation (const void* data, int sizeInBytes) override
        {
            // Counts loads, so the test can see a program change going through this override.
            ++loads;
            ProgramsTestProcessor::setStateInformation (data, sizeInBytes);
        }

        int shownPrograms = 1;
        int loads = 0;
    };

    TEST (ProgramList, ASubclassesCountAndLoadServeProgramChanges)
    {
        OverridingProgramsProcessor processor;
        processor.processOneSample();

        // With a count of 1 the list looks as if it held only the default, so nothing is applied;
        // at 5 the change goes through the overriding load.
        processor.setCurrentProgram (0);
        EXPECT_EQ (processor.loadedProgram, -1);
        EXPECT_EQ (processor.loads, 0);

        processor.shownPrograms = 5;
        processor.setCurrentProgram (0);
        EXPECT_EQ (processor.loadedProgram, 0);
        EXPECT_EQ (processor.loads, 1);
        EXPECT_EQ (valueOf (processor.gain), 0.1f);
    }

    TEST_F (Programs, TheAppliedDocumentIsKeptInProgramData)
    {
        processor.setCurrentProgram (0);

        // programData keeps the applied program's XML document, compared in the byte form that
        // wrap gives the same text.
        EXPECT_EQ (bytesOf (processor.programData),
                   wrap ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings gain=\"0.1\" colour=\"blue\"/>"));
    }
}

// The relays the desktop figure holds for what the locomotion, built after it, answers: what
// they answer before it joins and after it leaves, and that a joined part answers instead.

#include "PlumoraApp/Companion/CompanionDesktopMotionSegmentsRelay.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/CompanionDesktopRoutineGuardRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class FixedMotionSegments final : public CompanionDesktopMotionSegments
{
public:
    bool hasDesktopMotionSegment() const override { return true; }
};

class RefusingRoutineGuard final : public CompanionDesktopRoutineGuard
{
public:
    bool canContinueAutonomousDesktopRoutine(std::uint64_t, bool, bool) const override { return false; }
};

class FigureRelays : public VirtualClockTest
{
protected:
    void placeOnDesktop(bool onDesktop)
    {
        scene.updateState([onDesktop](CompanionRuntimeState& state) {
            state.activePlacement = onDesktop ? CompanionPlacement::desktop : CompanionPlacement::notch;
        });
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CompanionDesktopRoutineGuardRelay guard{{.scene = scene, .stage = stage}};
    CompanionDesktopMotionSegmentsRelay segments;
};

struct UnjoinedRoutineCase
{
    const char* name;
    bool onDesktop;
    bool staleSequence;
    bool dragging;
    bool airborne;
    bool allowAirborne;
    bool continues;
};

const UnjoinedRoutineCase unjoinedRoutineCases[] = {
    {"a current routine on the desktop goes on", true, false, false, false, false, true},
    {"at the notch it stops", false, false, false, false, false, false},
    {"a newer sequence ends it", true, true, false, false, false, false},
    {"a drag ends it, even where flight is allowed", true, false, true, false, true, false},
    {"in the air it stops unless allowed", true, false, false, true, false, false},
    {"in the air it goes on where allowed", true, false, false, true, true, true},
};

TEST_F(FigureRelays, UnjoinedTheRoutineAnswersToTheStagesOwnFacts)
{
    for (const UnjoinedRoutineCase& row : unjoinedRoutineCases) {
        placeOnDesktop(row.onDesktop);
        const std::uint64_t sequence = stage.beginDesktopMotionSequence();
        if (row.staleSequence)
            stage.beginDesktopMotionSequence();
        stage.setDesktopIsDragging(row.dragging);
        stage.setDesktopIsAirborne(row.airborne);
        EXPECT_EQ(guard.canContinueAutonomousDesktopRoutine(sequence, row.allowAirborne, false),
                  row.continues)
            << row.name;
    }
}

TEST_F(FigureRelays, AJoinedRuleAnswersWhileItLivesAndTheStagesAfter)
{
    placeOnDesktop(true);
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    RefusingRoutineGuard refusing;
    {
        const CompanionDesktopRoutineGuardRelay::Joined joined(guard, refusing);
        EXPECT_FALSE(guard.canContinueAutonomousDesktopRoutine(sequence, true, true));
    }
    EXPECT_TRUE(guard.canContinueAutonomousDesktopRoutine(sequence, true, true));
}

TEST_F(FigureRelays, AMotionSegmentRunsOnlyWhileTheLocomotionIsJoined)
{
    EXPECT_FALSE(segments.hasDesktopMotionSegment());
    FixedMotionSegments moving;
    {
        const CompanionDesktopMotionSegmentsRelay::Joined joined(segments, moving);
        EXPECT_TRUE(segments.hasDesktopMotionSegment());
    }
    EXPECT_FALSE(segments.hasDesktopMotionSegment());
}

} // namespace
} // namespace plumora::testing

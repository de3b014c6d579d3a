#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionFactsRelays.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestRelays.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchAutonomyRelay.h"

#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestFakes.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"
#include "PlumoraAppSupport/Task.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class LocomotionRelays : public DesktopPartsTest
{
public:
    DesktopLocomotionAutonomyFactsRelay facts{{.stage = stage}};
};

struct StageBlockCase
{
    const char* name;
    bool actionMenu;
    bool dragging;
    bool airborne;
    bool blocked;
};

class UnjoinedFactsHardBlock : public LocomotionRelays, public ::testing::WithParamInterface<StageBlockCase>
{
};

// Without autonomy only the stage holds a routine: the same answer for every form of the block.
TEST_P(UnjoinedFactsHardBlock, IsTheStagesActionMenuDragOrFlight)
{
    const StageBlockCase& row = GetParam();
    stage.setDesktopActionMenuVisible(row.actionMenu);
    stage.setDesktopIsDragging(row.dragging);
    stage.setDesktopIsAirborne(row.airborne);
    EXPECT_EQ(facts.desktopAutonomyHardBlockedIgnoringMenu(), row.blocked);
    EXPECT_EQ(facts.desktopAutonomyBlockedByUserInteraction(), row.blocked);
    EXPECT_EQ(facts.desktopAutonomyHardBlockedToleratingCompanionSwap(), row.blocked);
    EXPECT_FALSE(facts.conversationActive());
    EXPECT_FALSE(facts.menuPresented());
    EXPECT_EQ(facts.creatorActivitySequenceID(), std::nullopt);
    EXPECT_EQ(facts.inPlaceActivityMenuToleranceDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(StageStates, UnjoinedFactsHardBlock,
                         ::testing::Values(StageBlockCase{"Free", false, false, false, false},
                                           StageBlockCase{"ActionMenu", true, false, false, true},
                                           StageBlockCase{"Dragged", false, true, false, true},
                                           StageBlockCase{"InFlight", false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionRelays, JoinedGatesAnswerUntilTheyLeaveThenTheStageAgain)
{
    FakeAutonomyFacts gates{stage};
    gates.conversation = true;
    gates.menu = true;
    gates.menuTolerance = 2;
    {
        const DesktopLocomotionAutonomyFactsRelay::Joined joined{facts, gates};
        EXPECT_TRUE(facts.conversationActive());
        EXPECT_TRUE(facts.desktopAutonomyBlockedByUserInteraction()) << "the conversation holds it";
        EXPECT_EQ(facts.inPlaceActivityMenuToleranceDepth(), 2);
    }
    EXPECT_FALSE(facts.conversationActive());
    EXPECT_FALSE(facts.desktopAutonomyBlockedByUserInteraction());
    EXPECT_EQ(facts.inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(LocomotionRelays, UnjoinedPerchHoldsTheStagesQuietPoseElseAnIdleOfThePack)
{
    const DesktopSnapPerchAutonomyRelay withQuietPose{{.answers = fakes.autonomy}};
    const DesktopAutonomyRelay noAutonomy;
    const DesktopSnapPerchAutonomyRelay withoutOne{{.answers = noAutonomy}};
    const CompanionAnimationPlayback idle{std::nullopt, true, {}, {}, QStringLiteral("perch")};
    for (const auto style :
         {DesktopContextExcursionStyle::quietPerch, DesktopContextExcursionStyle::dancePerch}) {
        EXPECT_EQ(withQuietPose.contextExcursionPlayback(style), fakes.autonomy.perchPlayback);
        EXPECT_EQ(withoutOne.contextExcursionPlayback(style), idle);
    }
    EXPECT_FALSE(withQuietPose.conversationActive());
    EXPECT_EQ(withQuietPose.creatorActivitySequenceID(), std::nullopt);
}

TEST_F(LocomotionRelays, UnjoinedRequestsBookNothingAndWindDownAtOnce)
{
    DesktopLocomotionRequestAutonomyRelay autonomy;
    const QDateTime now = clock.now();
    autonomy.markDesktopIdleActivityCooldown(QStringLiteral("ambient:trot"), now);
    EXPECT_FALSE(autonomy.isDesktopIdleActivityCoolingDown(QStringLiteral("ambient:trot"), now));
    EXPECT_EQ(autonomy.advanceDrive(now, UserPresence::active), std::nullopt);
    EXPECT_EQ(autonomy.currentContextCategory(), CompanionContextCategory::unknown);
    const TaskHandle windDown =
        startTask(clock, nullptr, QStringLiteral("wind down"), [&autonomy](TaskContext context) {
            return autonomy.windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
        });
    EXPECT_TRUE(windDown.isFinished());
}

TEST_F(LocomotionRelays, JoinedRequestsReachAutonomyWhileItLives)
{
    DesktopLocomotionRequestAutonomyRelay autonomy;
    DesktopLocomotionActivityPerformerRelay performer;
    EXPECT_FALSE(performer.performsActivities());
    FakeRequestAutonomy target;
    const QDateTime now = clock.now();
    {
        const DesktopLocomotionRequestAutonomyRelay::Joined autonomyJoined{autonomy, target};
        const DesktopLocomotionActivityPerformerRelay::Joined performerJoined{performer, target};
        autonomy.markDesktopIdleActivityCooldown(QStringLiteral("ambient:trot"), now);
        EXPECT_TRUE(autonomy.isDesktopIdleActivityCoolingDown(QStringLiteral("ambient:trot"), now));
        startTask(clock, nullptr, QStringLiteral("wind down"), [&autonomy](TaskContext context) {
            return autonomy.windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
        });
        EXPECT_EQ(target.restingWindDowns, 1);
        EXPECT_TRUE(performer.performsActivities());
        performer.windDownDesktopPhasedActivityForConversationIfNeeded();
        EXPECT_EQ(target.activityWindDowns, 1);
    }
    autonomy.markDesktopIdleActivityCooldown(QStringLiteral("ambient:walk"), now);
    EXPECT_EQ(target.marked, QStringList{"ambient:trot"}) << "nothing reaches it after it left";
    EXPECT_FALSE(performer.performsActivities());
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"

#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestRelays.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestFakes.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestsHarness.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace plumora {
namespace {

class ConversationLocomotionTest : public testing::LocomotionRequestsTest
{
public:
    void move()
    {
        const TaskHandle task = run([this](TaskContext context) {
            return conversation.performNextDesktopConversationLocomotion(context);
        });
        ASSERT_TRUE(advanceUntilFinished(task));
    }
    bool offersFamily(const QString& familyID) const
    {
        const std::vector<BehaviorCandidate> candidates = conversation.conversationHobbyCandidates();
        return std::any_of(candidates.begin(), candidates.end(),
                           [&](const BehaviorCandidate& c) { return c.dispatch.familyID == familyID; });
    }

    testing::FakeRequestAutonomy autonomy;
    CompanionAnimationNeighbours animationNeighbours;
    CompanionAnimationServices services{scene,  playback, resolution,         clock,
                                        random, chat,     animationNeighbours};
    CompanionDesktopActivityQueries activities{services};
    // No walk part answers for turns and metrics.
    DesktopTravelFactsRelay travelFacts;
    DesktopTravelChooser chooser{
        {.stage = stage, .scene = scene, .planner = planner, .random = random, .facts = travelFacts}};
    ScriptedRandomSource choices;
    DesktopConversationLocomotion conversation{{locomotion, stage, scene, chat, resolution, activities,
                                                chooser, choices, clock, fakes.animationChoice, autonomy,
                                                autonomy}};
};

TEST_F(ConversationLocomotionTest, StandsStillWhileAResponseAnimationPlays)
{
    standAt(0.5);
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(3));
    move();
    EXPECT_DOUBLE_EQ(stage.desktopCompanionProgress(), 0.5);
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), std::nullopt);
    EXPECT_TRUE(autonomy.performedFamilies.isEmpty());
}

TEST_F(ConversationLocomotionTest, AnIdleVariationHoldsTheFigureSixToTwelveSeconds)
{
    standAt(0.5);
    // No hobby this time, the idle variation, then the hold's draw at its middle.
    choices.push(0.9);
    choices.push(0.05);
    choices.push(0.5);
    move();
    EXPECT_DOUBLE_EQ(stage.desktopCompanionProgress(), 0.5);
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_NEAR(clock.now().msecsTo(*stage.desktopInteractionHoldUntil()) / 1000.0, 9, 0.05);
}

TEST_F(ConversationLocomotionTest, AWalkGoesAtLeastAFifthOfTheStage)
{
    standAt(0.5);
    choices.push(0.9);
    // Past the idle variation's share: the walk, whether or not the pack can trot.
    choices.push(0.75);
    move();
    EXPECT_GE(std::abs(stage.desktopCompanionProgress() - 0.5), 0.2);
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), std::nullopt);
}

TEST_F(ConversationLocomotionTest, ATrotIsOnlyOfferedWithTrotClipsAndThenCoolsDown)
{
    standAt(0.5);
    choices.push(0.9);
    choices.push(0.99);
    move();
    const bool canTrot = !resolution.movementVariants(DesktopTravelPace::trot).empty();
    EXPECT_EQ(autonomy.marked.contains("ambient:trot"), canTrot);
    EXPECT_GE(std::abs(stage.desktopCompanionProgress() - 0.5), 0.2);
}

TEST_F(ConversationLocomotionTest, SideOnlyFamiliesAreLeftOutInTheMiddleOfTheStage)
{
    const QStringList sideOnly{"reading", "working"};
    standAt(0.1);
    const std::vector<BehaviorCandidate> nearSide = conversation.conversationHobbyCandidates();
    const bool anySideOnlyNearSide =
        std::any_of(nearSide.begin(), nearSide.end(),
                    [&](const BehaviorCandidate& c) { return sideOnly.contains(c.dispatch.familyID); });
    for (const double central : {0.18, 0.5, 0.82}) {
        standAt(central);
        EXPECT_FALSE(offersFamily("reading")) << central;
        EXPECT_FALSE(offersFamily("working")) << central;
    }
    standAt(0.17);
    EXPECT_EQ(
        std::any_of(sideOnly.begin(), sideOnly.end(), [&](const QString& f) { return offersFamily(f); }),
        anySideOnlyNearSide);
}

TEST_F(ConversationLocomotionTest, AnInPlaceHobbyRunsWithTheConversationToleranceRaised)
{
    standAt(0.1);
    ASSERT_FALSE(conversation.conversationHobbyCandidates().empty());
    for (int draw = 0; draw < 8; ++draw)
        choices.push(0.1);
    move();
    ASSERT_EQ(autonomy.performedFamilies.size(), 1);
    EXPECT_EQ(autonomy.depthDuringActivity, 1);
    EXPECT_EQ(autonomy.toleranceDepth, 0);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionProgress(), 0.1);
}

TEST_F(ConversationLocomotionTest, NoHobbyIsChosenWhileNothingPerformsThem)
{
    DesktopLocomotionActivityPerformerRelay performer;
    DesktopConversationLocomotion withoutPerformer{{locomotion, stage, scene, chat, resolution, activities,
                                                    chooser, choices, clock, fakes.animationChoice, autonomy,
                                                    performer}};
    standAt(0.1);
    ASSERT_FALSE(withoutPerformer.conversationHobbyCandidates().empty());
    // Past the hobby's chance, then the idle variation and the shortest hold.
    choices.push(0.1);
    choices.push(0.05);
    choices.push(0.0);
    const TaskHandle task = run([&withoutPerformer](TaskContext context) {
        return withoutPerformer.performNextDesktopConversationLocomotion(context);
    });
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_TRUE(autonomy.performedFamilies.isEmpty());
    EXPECT_TRUE(autonomy.advancedPresences.empty()) << "no drive is advanced for a hobby nobody performs";
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_NEAR(clock.now().msecsTo(*stage.desktopInteractionHoldUntil()) / 1000.0, 6, 0.05);
}

TEST_F(ConversationLocomotionTest, EveryHobbyCoolingDownFallsBackToTheOrdinaryMoves)
{
    standAt(0.1);
    for (const BehaviorCandidate& candidate : conversation.conversationHobbyCandidates())
        autonomy.cooldowns[QStringLiteral("reviewed:") + candidate.dispatch.familyID] = secondsFromNow(600);
    choices.push(0.1);
    choices.push(0.05);
    choices.push(0.0);
    move();
    EXPECT_TRUE(autonomy.performedFamilies.isEmpty());
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_NEAR(clock.now().msecsTo(*stage.desktopInteractionHoldUntil()) / 1000.0, 6, 0.05);
}

} // namespace
} // namespace plumora

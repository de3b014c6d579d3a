#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopActivityDispatchFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora::testing {
namespace {

TEST_F(ActivityDispatch, APhasedFamilyWalksToItsSideEntersHoldsItsLoopAndExitsIntoIdle)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.5);
    const auto beforeArchetype = (*model->desktopAutonomyParts().driveStore).drive().lastArchetype();
    // Reading is performed at a side of the stage only: from the middle it walks there first.
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 400));
    EXPECT_TRUE(*result);

    const auto enter = first(QStringLiteral("zuva_reading_A_phase1"));
    const auto exit = first(QStringLiteral("zuva_reading_A_phase3"));
    ASSERT_TRUE(enter && exit) << names().size();
    EXPECT_GT(stage().desktopCompanionProgress(), 0.9) << "it walked to the right side first";
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              model->companionParts().companionScene->selectedPack()->displayName() +
                  QStringLiteral(" settled into a good read"));
    // The hold is four times a draw from the adjusted 24...38 s, after the enter clip's wait.
    const double held = exit->at - enter->at;
    const double enterWait = std::clamp(sceneDuration(QStringLiteral("zuva_reading_A_phase1")), 0.3, 18.0);
    EXPECT_GE(held, 4 * 24 + enterWait - 0.1);
    EXPECT_LE(held, 4 * 38 + enterWait + 18.1);
    for (const auto& clip : played) {
        if (clip.at > enter->at && clip.at < exit->at) {
            EXPECT_TRUE(clip.name.startsWith(QStringLiteral("zuva_reading_A_phase2_")))
                << clip.name.toStdString();
        }
    }
    // After the exit clip's wait the figure stands idle again.
    const PlayedClip& last = played.back();
    EXPECT_FALSE(last.name.contains(QStringLiteral("reading"))) << last.name.toStdString();
    EXPECT_NEAR(last.at - exit->at,
                std::clamp(sceneDuration(QStringLiteral("zuva_reading_A_phase3")), 0.24, 20.0), 0.1);
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("idle"));

    EXPECT_TRUE(cooling(QStringLiteral("reviewed:reading")));
    run(91);
    EXPECT_FALSE(cooling(QStringLiteral("reviewed:reading"))) << "a reviewed family cools down for 90 s";
    EXPECT_NE((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(), beforeArchetype);
    EXPECT_EQ(
        (*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
        CompanionBehaviorTuning::standard().archetype(QStringLiteral("reading"), QStringLiteral("cozy")));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
    EXPECT_EQ(autonomy().gates().inPlaceActivityConversationToleranceDepth(), 0);
}

// A line another feature shows on the way, with the hold it takes for it, outlasts the activity:
// once there the activity gives way instead of clearing the bubble and starting.
TEST_F(ActivityDispatch, ALineHeldWhileItWalksToItsSideIsKeptAndTheActivityGivesWay)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.5);
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return stage().desktopIsWalking(); }, 5)) << "it sets off for the side";
    stage().setDesktopPresenceMessage(QStringLiteral("a gift for you"));
    autonomy().gates().extendDesktopInteractionHold(clock.now().addSecs(60));
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 40));
    EXPECT_TRUE(*result);
    EXPECT_EQ(stage().desktopPresenceMessage(), QStringLiteral("a gift for you"));
    EXPECT_FALSE(first(QStringLiteral("zuva_reading_A_phase1"))) << "the activity started over the line";
}

TEST_F(ActivityDispatch, AOneShotPlaysItsClipOnceAndReturnsToIdleAfterItsLength)
{
    load(QStringLiteral("Doge"));
    stage().setDesktopCompanionProgress(0.05);
    dispatchFamily(QStringLiteral("happy_jump"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("doge_happy_jump_A")).has_value(); }, 5));
    // The dog's reserved activity clips take no spoken thought over them; its idle does.
    EXPECT_FALSE(autonomy().ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_TRUE(autonomy().ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
    EXPECT_TRUE(*result) << (noops().empty() ? std::string()
                                             : noops()[0].at(QStringLiteral("noop_reason")).toStdString());

    ASSERT_EQ(count(QStringLiteral("doge_happy_jump_A")), 1u);
    const auto clip = first(QStringLiteral("doge_happy_jump_A"));
    EXPECT_FALSE(clip->loops);
    ASSERT_FALSE(played.back().name == QStringLiteral("doge_happy_jump_A"));
    EXPECT_NEAR(played.back().at - clip->at,
                std::clamp(sceneDuration(QStringLiteral("doge_happy_jump_A")), 0.34, 18.0), 0.1);
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:happy_jump")));
    // A music performance leaves the companion playful.
    EXPECT_EQ(model->companionParts().companionScene->state().emotion.mood, CompanionEmotionMood::playful);
    EXPECT_DOUBLE_EQ(model->companionParts().companionScene->state().emotion.intensity, 0.85);
}

TEST_F(ActivityDispatch, AFamilyThatCannotPlayRecordsItsNoopAndCoolsDown)
{
    load(QStringLiteral("Zuva"));
    // The one-shot family of another pack is not in this pack's table.
    dispatchFamily(QStringLiteral("dancing_A"), CompanionContextCategory::music);
    run(0.1);
    ASSERT_EQ(result, false);
    ASSERT_EQ(noops().size(), 1u);
    EXPECT_EQ(noops()[0].at(QStringLiteral("noop_reason")), QStringLiteral("missing_descriptor"));
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:dancing_A")));

    // An open action menu blocks.
    result.reset();
    stage().setDesktopActionMenuVisible(true);
    dispatchFamily(QStringLiteral("relaxing"), CompanionContextCategory::music);
    run(0.1);
    ASSERT_EQ(result, false);
    EXPECT_EQ(noops().back().at(QStringLiteral("noop_reason")), QStringLiteral("blocked"));
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, ASideOnlyFamilyRightAfterALandingInTheMiddleIsRefusedAndLaterWalksAside)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.5);
    // The landing as the program records it: locomotion's first idle after the fall.
    stage().setDesktopPendingFullBodyIdleRecovery(true);
    model->desktopSubsystemParts().locomotion->desktopLocomotion.get()->restoreDesktopIdlePose(false, false);
    played.clear();
    run(1);
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    run(0.1);
    ASSERT_EQ(result, false);
    EXPECT_EQ(noops().back().at(QStringLiteral("noop_reason")), QStringLiteral("fresh_placement"));
    EXPECT_TRUE(played.empty());

    // Once the landing is 1.25 s old the same family walks to the side it is nearer to.
    result.reset();
    run(0.2);
    ASSERT_GE(secondsBetween(autonomy().choice().desktopLastLandingRecoveryAt(), clock.now()), 1.25);
    dispatchFamily(QStringLiteral("reading"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_reading_A_phase1")).has_value(); }, 30));
    EXPECT_GT(stage().desktopCompanionProgress(), 0.9);
}

TEST_F(ActivityDispatch, AConversationDuringTheHoldEndsItGracefullyWithItsExit)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    // A nap winds down for a reply: the conversation is not tolerated, it ends the hold.
    dispatchFamily(QStringLiteral("napping"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_napping_A_phase1")).has_value(); }, 5));
    run(15);
    model->companionParts().desktopChat->setDesktopConversationPending(true);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_TRUE(*result);
    const auto exit = first(QStringLiteral("zuva_napping_A_phase3"));
    ASSERT_TRUE(exit);
    EXPECT_LT(exit->at, 15 + 11) << "the hold ends within one gap of the conversation";
    EXPECT_EQ(
        (*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
        CompanionBehaviorTuning::standard().archetype(QStringLiteral("napping"), QStringLiteral("tired")));
}

// The middle phase of a descriptor as the creator studio hands it in, by its variation chance.
struct VariationCase
{
    const char* name;
    double chance;
    bool variations;
};

class ActivityVariations : public ActivityDispatch, public ::testing::WithParamInterface<VariationCase>
{
};

TEST_P(ActivityVariations, TheChanceDecidesWhetherVariationsBreakTheLoop)
{
    load(QStringLiteral("Zuva"));
    ReviewedBriskoDesktopActivityDescriptor descriptor;
    for (const auto& candidate : ReviewedBriskoDesktopActivities::reviewedZuvaDesktopActivityDescriptors(
             CompanionContextCategory::messaging, QStringLiteral("Zuva")))
        if (candidate.familyID == QStringLiteral("reading"))
            descriptor = candidate;
    descriptor.holdRange = {10, 10};
    descriptor.phase2GapRange = {5, 5};
    descriptor.phase2VariationChance = GetParam().chance;
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    startTask(clock, testTasks.get(), QStringLiteral("test phased"),
              [&, sequence](TaskContext context) -> QCoro::Task<> {
                  result =
                      co_await autonomy().reviewedActivities().performReviewedBriskoDesktopPhasedActivity(
                          context, descriptor, sequence);
              });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 80));
    EXPECT_TRUE(*result);
    const auto enter = first(QStringLiteral("zuva_reading_A_phase1"));
    const auto exit = first(QStringLiteral("zuva_reading_A_phase3"));
    ASSERT_TRUE(enter && exit);
    // A hold of 10 s is stretched four times for a family that is not short-hold.
    EXPECT_GE(exit->at - enter->at, 40);
    std::size_t variations = 0;
    for (const auto& clip : played)
        for (const auto& option : descriptor.phase2Variations)
            variations += clip.name == option.animationName ? 1 : 0;
    if (GetParam().variations) {
        EXPECT_GE(variations, 5u) << "one after every gap while time remains";
    } else {
        EXPECT_EQ(variations, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Chances, ActivityVariations,
                         ::testing::Values(VariationCase{"chanceZeroNeverVaries", 0, false},
                                           VariationCase{"chanceOneVariesAfterEveryGap", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityDispatch, TheCreatorsEndlessHoldLastsUntilItIsSuperseded)
{
    load(QStringLiteral("Zuva"));
    ReviewedBriskoDesktopActivityDescriptor descriptor =
        ReviewedBriskoDesktopActivities::reviewedZuvaDesktopActivityDescriptors(
            CompanionContextCategory::music, QStringLiteral("Zuva"))
            .front();
    descriptor.holdRange = {86400, 86400};
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    startTask(clock, testTasks.get(), QStringLiteral("test creator"),
              [&, sequence](TaskContext context) -> QCoro::Task<> {
                  result =
                      co_await autonomy().reviewedActivities().performReviewedBriskoDesktopPhasedActivity(
                          context, descriptor, sequence);
              });
    run(600);
    EXPECT_FALSE(result.has_value());
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(descriptor.phase3 && first(*descriptor.phase3)) << "superseded: no exit clip";
}

} // namespace
} // namespace plumora::testing

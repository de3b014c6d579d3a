#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopActivityDispatchFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"

namespace plumora::testing {
namespace {

TEST_F(ActivityDispatch, CleaningWhileTheUserIsAwayWalksToTheWallCleansItAndComesBack)
{
    load(QStringLiteral("Mopwell"));
    idle().setSecondsSinceLastInput(60);
    stage().setDesktopCompanionProgress(0.16);
    // Off-centre and phased: a draw above 0.45 keeps it where it stands.
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("cleaning"), CompanionContextCategory::messaging);
    double leftmost = 1;
    ASSERT_TRUE(runUntil(
        [&] {
            leftmost = std::min(leftmost, stage().desktopCompanionProgress());
            return result.has_value();
        },
        120));
    EXPECT_TRUE(*result);

    const auto enter = first(QStringLiteral("mopwell_cleaning_A_phase1"));
    const auto toWall = first(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop"));
    const auto walk = first(QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop"));
    const auto exit = first(QStringLiteral("mopwell_cleaning_A_phase3"));
    ASSERT_TRUE(enter && toWall && walk && exit);
    // From 0.16 it walks to the near end with its cleaning walk before the first wall segment.
    EXPECT_LT(walk->at, toWall->at);
    EXPECT_LE(leftmost, 0.03);
    EXPECT_GE(walk->at - enter->at, 7 - 0.1) << "a floor segment lasts 7 to 11 s";
    // Every change to the wall is followed by one back to the floor before the exit.
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop")),
              count(QStringLiteral("mopwell_cleaning_A_phase2_wall_loop_to_loop")));
    // The whole cleaning lasts a draw from 24...40 s (not scaled), then the exit.
    EXPECT_GE(exit->at - enter->at, 24);
    EXPECT_LE(exit->at - enter->at, 40 + 2 * 18 + 30);
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:cleaning")));
    EXPECT_EQ(
        (*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
        CompanionBehaviorTuning::standard().archetype(QStringLiteral("cleaning"), QStringLiteral("curious")));
}

TEST_F(ActivityDispatch, ADragDuringACleaningWalkEndsTheCleaningAndLeavesTheFigureToTheDrag)
{
    load(QStringLiteral("Mopwell"));
    idle().setSecondsSinceLastInput(60);
    stage().setDesktopCompanionProgress(0.16);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("cleaning"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil(
        [&] { return first(QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop")).has_value(); }, 30));
    stage().setDesktopIsDragging(true);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_TRUE(*result) << "a relocation cut short still ends the performance as played";
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop")), 0u);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase3")), 0u);
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:cleaning")));
}

TEST_F(ActivityDispatch, CleaningInAPackWithoutItsFloorAndWallClipsIsTheOrdinaryPhasedPlayback)
{
    load(QStringLiteral("Zuva"));
    const auto descriptors = ReviewedBriskoDesktopActivities::reviewedZuvaDesktopActivityDescriptors(
        CompanionContextCategory::music, QStringLiteral("Zuva"));
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    startTask(clock, testTasks.get(), QStringLiteral("test cleaning"),
              [&, sequence](TaskContext context) -> QCoro::Task<> {
                  result = co_await autonomy().reviewedActivities().performMopwellCleaningPhasedActivity(
                      context, descriptors.front(), sequence);
              });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 200));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(first(*descriptors.front().phase1));
    EXPECT_TRUE(first(*descriptors.front().phase3));
}

TEST_F(ActivityDispatch, CleaningWhileTheUserIsActiveIsTheOrdinaryPhasedActivity)
{
    load(QStringLiteral("Mopwell"));
    idle().setSecondsSinceLastInput(44);
    stage().setDesktopCompanionProgress(0.16);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("cleaning"), CompanionContextCategory::messaging);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 400));
    EXPECT_TRUE(*result);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_loop_to_wall_loop")), 0u);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase2_walking_A_loop")), 0u);
    EXPECT_EQ(count(QStringLiteral("mopwell_cleaning_A_phase3")), 1u);
}

TEST_F(ActivityDispatch, ADragMidRunSupersedesTheActivityWhichLeavesTheFigureAlone)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("relaxing"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_relaxing_A_phase1")).has_value(); }, 5));
    run(20);
    // The drag takes the figure: a new motion and the dragging flag.
    stage().beginDesktopMotionSequence();
    stage().setDesktopIsDragging(true);
    const std::size_t before = played.size();
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 60));
    EXPECT_TRUE(*result) << "the dispatch still reports that it ran";
    EXPECT_EQ(played.size(), before) << "no exit clip and no idle restore over the drag";
    EXPECT_EQ(count(QStringLiteral("zuva_relaxing_A_phase3")), 0u);
    // No outcome for a cut performance; the music bookkeeping and the cooldown still happen.
    EXPECT_TRUE(cooling(QStringLiteral("reviewed:relaxing")));
    EXPECT_EQ(model->companionParts().companionScene->state().emotion.mood, CompanionEmotionMood::playful);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
    EXPECT_EQ(autonomy().gates().inPlaceActivityConversationToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, TheWindDownPlaysTheAuthoredExitThenRestoresIdle)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    dispatchFamily(QStringLiteral("relaxing"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_relaxing_A_phase1")).has_value(); }, 5));
    run(10);
    ASSERT_TRUE(autonomy().reviewedActivities().desktopActivityHasExitPose());

    const std::uint64_t before = stage().desktopMotionSequenceID();
    autonomy().reviewedActivities().windDownDesktopPhasedActivityForConversationIfNeeded();
    EXPECT_EQ(stage().desktopMotionSequenceID(), before + 1);
    ASSERT_EQ(played.back().name, QStringLiteral("zuva_relaxing_A_phase3"));
    const auto& queue = model->companionParts().companionScene->companionPlayback()->tracks.front().queued;
    ASSERT_EQ(queue.size(), 1u) << "an idle clip follows the exit";
    const double exitAt = played.back().at;
    ASSERT_TRUE(runUntil([&] { return played.back().name != QStringLiteral("zuva_relaxing_A_phase3"); }, 25));
    EXPECT_NEAR(played.back().at - exitAt,
                std::clamp(sceneDuration(QStringLiteral("zuva_relaxing_A_phase3")), 0.24, 20.0), 0.1);
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("idle"));
    // The superseded performance ends without an outcome or a second exit.
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_EQ(count(QStringLiteral("zuva_relaxing_A_phase3")), 1u);
}

TEST_F(ActivityDispatch, TheRestingHoldKeepsThePoseAndStopsOnlyTheRoutine)
{
    load(QStringLiteral("Zuva"));
    stage().setDesktopCompanionProgress(0.05);
    activityRandom.scripted.push_back(0.9);
    // A nap winds down for a reply, so the conversation is not tolerated around it.
    dispatchFamily(QStringLiteral("napping"), CompanionContextCategory::music);
    ASSERT_TRUE(runUntil([&] { return first(QStringLiteral("zuva_napping_A_phase1")).has_value(); }, 5));
    run(10);
    const std::size_t before = played.size();
    const std::uint64_t sequence = stage().desktopMotionSequenceID();
    EXPECT_TRUE(autonomy().reviewedActivities().holdDesktopRestingPoseForConversationIfNeeded());
    EXPECT_EQ(stage().desktopMotionSequenceID(), sequence + 1);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 30));
    EXPECT_EQ(played.size(), before) << "the pose stays on screen";
    EXPECT_TRUE(autonomy().reviewedActivities().desktopActivityHasExitPose());

    // While an in-place activity tolerates the conversation, the hold changes nothing.
    autonomy().adjustInPlaceActivityConversationToleranceDepth(1);
    EXPECT_TRUE(autonomy().reviewedActivities().holdDesktopRestingPoseForConversationIfNeeded());
    EXPECT_EQ(stage().desktopMotionSequenceID(), sequence + 1);
    autonomy().adjustInPlaceActivityConversationToleranceDepth(-1);
}

TEST_F(ActivityDispatch, TheAmbientSpecialEventPlaysOneEventMarksItsCooldownAndItsOutcome)
{
    load(QStringLiteral("Mopwell"));
    std::optional<bool> done;
    startTask(clock, testTasks.get(), QStringLiteral("test event"),
              [&](TaskContext context) -> QCoro::Task<> {
                  co_await autonomy().specialEvents().performDesktopSpecialEvent(
                      context, CompanionContextCategory::unknown);
                  done = true;
              });
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }, 30));
    ASSERT_GE(played.size(), 2u);
    const PlayedClip event = played[played.size() - 2];
    std::vector<QString> listed;
    for (const auto& entry :
         *model->companionParts().companionScene->selectedPack()->manifest().animations->specialEvents)
        listed.push_back(entry.animation);
    EXPECT_NE(std::find(listed.begin(), listed.end(), event.name), listed.end()) << event.name.toStdString();
    EXPECT_NEAR(played.back().at - event.at, std::clamp(sceneDuration(event.name), 0.5, 18.0), 0.1);
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::specialEvent);
    EXPECT_TRUE(cooling(QStringLiteral("ambient:specialEvent")));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityDispatch, DeveloperTriggersPlayTheirClipOrSayWhyNot)
{
    load(QStringLiteral("Mopwell"));
    autonomy().specialEvents().devTriggerSixSeven();
    EXPECT_EQ(played.back().name, QStringLiteral("mopwell_dance_67_A"));
    run(4);
    EXPECT_FALSE(cooling(QStringLiteral("ambient:specialEvent"))) << "developer events mark no cooldown";

    autonomy().specialEvents().creatorTriggerSpecialEvent(QStringLiteral("mopwell_no_such_clip"));
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Mopwell is missing the mopwell_no_such_clip clip"));

    CompanionRuntimeState state = model->companionParts().companionScene->state();
    state.activePlacement = CompanionPlacement::notch;
    model->companionParts().companionScene->setState(state);
    const std::size_t before = played.size();
    autonomy().specialEvents().creatorTriggerSpecialEvent(QStringLiteral("mopwell_siren_A"));
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Move Mopwell to the desktop to play events"));
    autonomy().specialEvents().devTriggerWindowVacuum();
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Move Mopwell to the desktop to test the vacuum"));
    EXPECT_EQ(played.size(), before);
}

TEST_F(ActivityDispatch, TheSirenPlaysOnceAtATimeAndAgainAfterItEnds)
{
    load(QStringLiteral("Mopwell"));
    EXPECT_TRUE(autonomy().specialEvents().fireAmbientSiren(true));
    EXPECT_TRUE(autonomy().gates().sirenSpecialEventIsActive());
    ASSERT_TRUE(runUntil([&] { return !played.empty() && played.back().name == "mopwell_siren_A"; }, 2));
    const std::size_t during = played.size();
    EXPECT_FALSE(autonomy().specialEvents().fireAmbientSiren(true)) << "one siren at a time";
    ASSERT_TRUE(runUntil([&] { return !autonomy().gates().sirenSpecialEventIsActive(); }, 30));
    EXPECT_GT(played.size(), during) << "the figure went back to its idle after the siren";
    EXPECT_TRUE(autonomy().specialEvents().fireAmbientSiren(false))
        << "the flag clears when the performance ends";
}

TEST_F(ActivityDispatch, TheSirenNeedsASirenClip)
{
    load(QStringLiteral("Zuva"));
    EXPECT_FALSE(autonomy().specialEvents().fireAmbientSiren(true));
    EXPECT_FALSE(autonomy().gates().sirenSpecialEventIsActive());
}

TEST_F(ActivityDispatch, TheRoamingLoopOffersTheFamiliesAndTheSpecialEvents)
{
    load(QStringLiteral("Mopwell"));
    const auto families =
        autonomy().reviewedActivities().eligibleReviewedFamilies(CompanionContextCategory::messaging);
    ASSERT_EQ(families.size(), 1u) << "only the cleaning family's clips are in the pack";
    EXPECT_EQ(families[0].familyID, QStringLiteral("cleaning"));
    EXPECT_TRUE(families[0].isPhased);
    const auto candidates = autonomy().choice().availableBehaviorCandidates(
        CompanionContextCategory::messaging, UserPresence::away);
    const auto offered = [&](BehaviorCandidate::Dispatch::Kind kind) {
        return std::any_of(candidates.begin(), candidates.end(), [&](const BehaviorCandidate& candidate) {
            return candidate.dispatch.kind == kind;
        });
    };
    EXPECT_TRUE(offered(BehaviorCandidate::Dispatch::Kind::reviewedFamily));
    EXPECT_TRUE(offered(BehaviorCandidate::Dispatch::Kind::specialEvent));
    EXPECT_TRUE(offered(BehaviorCandidate::Dispatch::Kind::sit))
        << "the in-place routines are offered beside them";
}

} // namespace
} // namespace plumora::testing

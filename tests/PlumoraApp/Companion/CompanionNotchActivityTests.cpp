#include "CompanionAnimationPartsFixture.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using Kind = NotchActivityKind;

TEST(NotchActivityPlanResolution, ReadsTheCouchRoutineFromClipNames)
{
    const QStringList names{"backup/notch_reading_A_phase2_loop",
                            "notch_jumping_couch",
                            "notch_jumping_down",
                            "notch_reading_A_phase1",
                            "notch_reading_A_phase2_loop",
                            "notch_reading_A_phase2_turn",
                            "notch_reading_A_phase3",
                            "notch_sitting_A_loop",
                            "notch_sitting_A_phase2_look",
                            "notch_working_A_phase1",
                            "notch_working_A_phase2_loop_b"};
    const auto plan = CompanionNotchActivities::resolveNotchActivityPlan(names);
    EXPECT_EQ(plan.jumpToCouch, "notch_jumping_couch");
    EXPECT_EQ(plan.sittingLoop, "notch_sitting_A_loop");
    EXPECT_EQ(plan.sittingVariants, std::vector<QString>{"notch_sitting_A_phase2_look"});
    ASSERT_EQ(plan.activities.size(), 2u);
    // The legacy folder's loop is ignored even though it sorts first.
    EXPECT_EQ(plan.activities[0], (NotchActivityResolved{Kind::working,
                                                         QStringLiteral("notch_working_A_phase1"),
                                                         QStringLiteral("notch_working_A_phase2_loop_b"),
                                                         {},
                                                         std::nullopt}));
    EXPECT_EQ(plan.activities[1], (NotchActivityResolved{Kind::reading,
                                                         QStringLiteral("notch_reading_A_phase1"),
                                                         QStringLiteral("notch_reading_A_phase2_loop"),
                                                         {QStringLiteral("notch_reading_A_phase2_turn")},
                                                         QStringLiteral("notch_reading_A_phase3")}));
}

TEST(NotchActivityPlanResolution, FallsBackToADesktopSitLoopAndLeavesKindsWithoutALoopOut)
{
    const auto plan = CompanionNotchActivities::resolveNotchActivityPlan(
        {"notch_drawing_A_phase1", "notch_sitting_A_phase2_look", "sitting_A_phase2_loop"});
    EXPECT_EQ(plan.sittingLoop, "sitting_A_phase2_loop");
    EXPECT_TRUE(plan.sittingVariants.empty());
    EXPECT_TRUE(plan.activities.empty());
    EXPECT_EQ(CompanionNotchActivities::resolveNotchActivityPlan({"backup/notch_sitting_A_loop"}),
              NotchActivityPlan::empty());
}

class NotchCouchRoutine : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }
};

TEST_F(NotchCouchRoutine, JumpsOnTheCouchSitsThenPerformsAnActivityAndReturnsToSitting)
{
    const auto plan = notch.currentNotchActivityPlan();
    ASSERT_EQ(plan.jumpToCouch, "pebble_notch_jumping_couch");
    ASSERT_EQ(plan.sittingLoop, "pebble_notch_sitting_A_loop");
    ASSERT_EQ(plan.activities.size(), 9u);

    const auto jump = notch.advanceNotchActivityStep();
    ASSERT_TRUE(jump);
    EXPECT_FALSE(jump->isSittingStep);
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_notch_jumping_couch");
    EXPECT_EQ(scene.state().lastEmote, "notch-activity");
    EXPECT_EQ(notch.notchActivityCurrentLoopAnimation(), "pebble_notch_sitting_A_loop");

    // Sitting: the one variant is picked, the 0.35 draw fails, so the loop plays; the hold is
    // 2.5 + 0.4 * 2.5; then the second activity (reading) is chosen with threshold 3 + 1.
    random.queue({0.0, 0.5, 0.4, 1.5 / 9.7, 0.5});
    const auto sitting = notch.advanceNotchActivityStep();
    ASSERT_TRUE(sitting);
    EXPECT_TRUE(sitting->isSittingStep);
    EXPECT_NEAR(sitting->delaySeconds, 3.5, 1e-6);
    EXPECT_EQ(notch.notchActivityPhase(), NotchActivityPhase::activityEnter(Kind::reading));

    const auto enter = notch.advanceNotchActivityStep();
    ASSERT_TRUE(enter);
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_notch_reading_A_phase1");
    EXPECT_EQ(notch.notchActivityPhase(), NotchActivityPhase::activityLoop(Kind::reading, 0, 0));

    // A 1.6 s loop plays ceil(60 / 1.6) = 38 times, with a variant after every fourth pass,
    // then the exit settles into the couch.
    int loops = 0;
    int variants = 0;
    int sinceVariant = 0;
    while (notch.notchActivityPhase().phase != NotchActivityPhase::Case::activityExit) {
        const bool isVariant = notch.notchActivityPhase().phase == NotchActivityPhase::Case::activityVariant;
        const auto step = notch.advanceNotchActivityStep();
        ASSERT_TRUE(step);
        if (isVariant) {
            EXPECT_EQ(sinceVariant, 4);
            EXPECT_EQ(trackClip(applied.back(), 0), "pebble_notch_reading_A_phase2_page_turn");
            EXPECT_EQ(applied.back().tracks.front().queued.size(), 1u)
                << "the loop is queued after the variant";
            ++variants;
            sinceVariant = 0;
        } else {
            EXPECT_NEAR(step->delaySeconds, 1.6, 0.01);
            EXPECT_EQ(trackClip(applied.back(), 0), "pebble_notch_reading_A_phase2_loop");
            ++loops;
            ++sinceVariant;
        }
        ASSERT_LT(loops + variants, 100);
    }
    EXPECT_EQ(loops, 38);
    EXPECT_EQ(variants, 9);
    EXPECT_EQ(notch.notchActivityPhase(), NotchActivityPhase::activityExit(Kind::reading));
    notch.advanceNotchActivityStep();
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_notch_reading_A_phase3");
    EXPECT_EQ(notch.notchActivityCurrentLoopAnimation(), "pebble_notch_sitting_A_loop");
    EXPECT_EQ(notch.notchActivityPhase(), NotchActivityPhase::sitting());
}

TEST_F(NotchCouchRoutine, APhaseWithoutItsClipsMovesOnWithinTheSameCall)
{
    const auto plan = notch.currentNotchActivityPlan();
    const auto plain = std::find_if(plan.activities.begin(), plan.activities.end(),
                                    [](const auto& activity) { return activity.variants.empty(); });
    ASSERT_NE(plain, plan.activities.end()) << "the test pack has an activity without variants";
    // A variant step of an activity without variants plays its loop instead.
    notch.setNotchActivityPhase(NotchActivityPhase::activityVariant(plain->kind, 5));
    const auto step = notch.advanceNotchActivityStep();
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->isSittingStep);
    EXPECT_EQ(trackClip(applied.back(), 0), plain->loop);

    notch.clearNotchActivityPlanCache();
    EXPECT_EQ(notch.notchActivityPhase(), NotchActivityPhase::inactive());
    EXPECT_EQ(notch.notchActivityCurrentLoopAnimation(), std::nullopt);
}

TEST_F(NotchCouchRoutine, APackWithoutActivitiesGetsNoStep)
{
    scene.setCompanionScene(nullptr);
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    EXPECT_EQ(notch.advanceNotchActivityStep(), std::nullopt);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(notch.notchActivityPhase(), NotchActivityPhase::inactive());
}

TEST_F(NotchCouchRoutine, NotchPresencePlaybacksUseThePacksOwnListsAndTheRunningLoop)
{
    const auto peek = notch.notchPresencePlayback(NotchPresenceState::peek);
    EXPECT_EQ(peek, (CompanionAnimationPlayback{
                        QStringLiteral("pebble_notch_peeking_A_phase2_loop"), true, {}, {}, "notch-peek"}));
    // Both crown clips turn up over repeated calls: the pick is random, not the first.
    QSet<QString> crowns;
    for (int attempt = 0; attempt < 30; ++attempt)
        crowns.insert(*notch.notchPresencePlayback(NotchPresenceState::crown).animationName);
    EXPECT_EQ(crowns, (QSet<QString>{"pebble_notch_idle_loop", "pebble_notch_sitting_A_loop"}));

    notch.advanceNotchActivityStep();
    random.queue({0.0, 0.9, 0.4, 0.0, 0.0});
    notch.advanceNotchActivityStep();
    notch.advanceNotchActivityStep();
    ASSERT_EQ(notch.notchActivityCurrentLoopAnimation(), "pebble_notch_working_A_phase2_loop");
    EXPECT_EQ(notch.notchPresencePlayback(NotchPresenceState::crown).animationName,
              "pebble_notch_working_A_phase2_loop");
}

TEST_F(NotchCouchRoutine, AQueuedReminderTurnsEveryNotchPresenceIntoThePacksRestingClip)
{
    scene.updateState(
        [](CompanionRuntimeState& state) { state.queuedReminder = ReminderItem{.title = "Break"}; });
    for (const auto state :
         {NotchPresenceState::crown, NotchPresenceState::peek, NotchPresenceState::speaking})
        EXPECT_EQ(notch.notchPresencePlayback(state).animationName, "pebble_notch_sleeping_loop");

    scene.updateState([](CompanionRuntimeState& state) { state.queuedReminder.reset(); });
    EXPECT_EQ(notch.notchPresencePlayback(NotchPresenceState::peek).animationName,
              "pebble_notch_peeking_A_phase2_loop");
}

TEST_F(NotchCouchRoutine, WithoutAnyPackTheCrownIsALoopingPlaybackWithoutAClip)
{
    CompanionSceneModel empty{{.clock = clock, .eventAudio = nullptr}};
    CompanionPlaybackModel emptyPlayback{{.scene = empty, .clock = clock, .random = random}};
    CompanionAnimationResolution emptyResolution{
        {.scene = empty, .playback = emptyPlayback, .random = random}};
    CompanionAnimationServices emptyServices{empty,  emptyPlayback, emptyResolution, clock,
                                             random, chat,          neighbours};
    CompanionNotchActivities bare{emptyServices};
    EXPECT_EQ(bare.notchPresencePlayback(NotchPresenceState::crown),
              (CompanionAnimationPlayback{std::nullopt, true, {}, {}, "notch-idle"}));
}

class SpeechPlayback : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }
    static NativeSpineTrackPlayback track(int index, const char* clip, bool loops = true)
    {
        return NativeSpineTrackPlayback{index, QString::fromLatin1(clip), loops, 1.0f, {}};
    }
};

TEST_F(SpeechPlayback, ReplacesTheMouthTrackAndKeepsTheOthersInTrackOrder)
{
    const CompanionAnimationPlayback base{QStringLiteral("pebble_idle_A"),
                                          true,
                                          {},
                                          {track(1, "body"), track(6, "old_mouth", false), track(2, "arms")},
                                          "speak"};
    const auto spoken = resolution.speechPlayback(base, QStringLiteral("pebble_mouth_aa"));
    EXPECT_EQ(trackIndexes(spoken), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(trackClip(spoken, 6), "pebble_mouth_aa");
    EXPECT_EQ(spoken.emote, "speak");
    const auto silent = resolution.speechPlayback(base, std::nullopt);
    EXPECT_EQ(trackIndexes(silent), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(trackClip(silent, 6), std::nullopt);
}

TEST_F(SpeechPlayback, OverAStandaloneBaseTheSupportTracksComeFirst)
{
    const auto spoken = resolution.speechPlayback(
        CompanionAnimationPlayback{QStringLiteral("pebble_0_idle_A"), true, {}, {}, "speak"},
        QStringLiteral("pebble_mouth_aa"));
    const auto indexes = trackIndexes(spoken);
    ASSERT_GE(indexes.size(), 2u);
    EXPECT_EQ(indexes.back(), 6);
    EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
}

TEST_F(SpeechPlayback, LeapingSiblingsAreFoundOnlyInTheLoadedScene)
{
    EXPECT_EQ(resolution.preferredLeapingSiblingAnimationName(QStringLiteral("fox_hop_phase1"), "phase2"),
              std::nullopt);
    EXPECT_EQ(resolution.preferredLeapingSiblingAnimationName(std::nullopt, "phase2"), std::nullopt);
    // The sibling name is built case-sensitively; the pack has no leaping clips at all.
    EXPECT_EQ(
        resolution.preferredLeapingSiblingAnimationName(QStringLiteral("pebble_jumping_A_phase1"), "phase2"),
        std::nullopt);
}

} // namespace
} // namespace plumora::testing

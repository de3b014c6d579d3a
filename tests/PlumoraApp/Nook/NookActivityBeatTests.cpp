// The companion's beats in its room, on the generated test pack's real scenes with a scripted
// random source and the virtual clock: the entry beat, the activities' clips and holds, the
// variation weights, and the pauses for editing, leaving the notch and cancellation.

#include "PlumoraApp/Companion/CompanionAnimationPartsFixture.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Nook/NookActivityBeatRules.h"
#include "PlumoraApp/Nook/NookActivityBeats.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {

inline void PrintTo(const NookCompanionAnimationOverride& played, std::ostream* out)
{
    *out << played.name.toStdString() << (played.loops ? " (loops)" : " (once)");
}

} // namespace plumora

namespace plumora::testing {
namespace {

using namespace NookActivityBeatRules;
using Override = std::optional<NookCompanionAnimationOverride>;

Override played(const QString& clip, bool loops)
{
    return NookCompanionAnimationOverride{clip, loops};
}

TEST(NookVariantWeight, DroppingWeighsEighteenAndEverythingElseOne)
{
    struct Row
    {
        const char* variant;
        double weight;
    };
    const std::vector<Row> rows{
        {"pebble_notch_reading_A_phase2_dropping", 18.0},
        {"pebble_notch_reading_A_phase2_stare", 1.0},
        {"pebble_notch_reading_A_phase2_look_user", 1.0},
        {"pebble_notch_reading_A_phase2_page_turn", 1.0},
        {"a name without the marker", 1.0},
        // Everything after the first marker is the suffix, and that is no key of the table.
        {"x_phase2_y_phase2_dropping", 1.0},
        // The marker is case-sensitive.
        {"x_PHASE2_dropping", 1.0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nookVariantWeight(QString::fromLatin1(row.variant)), row.weight) << row.variant;
}

TEST(NookVariantWeight, DroppingIsChosenEighteenTimesInNineteen)
{
    // The weighted pick rolls r = u * 19 and walks the list: "stare" takes r <= 1.
    const std::vector<QString> variants{QStringLiteral("x_phase2_stare"),
                                        QStringLiteral("x_phase2_dropping")};
    struct Row
    {
        double unit;
        const char* chosen;
    };
    for (const Row& row : std::vector<Row>{{0.0, "x_phase2_stare"},
                                           {1.0 / 19.0, "x_phase2_stare"},
                                           {1.0 / 19.0 + 1e-9, "x_phase2_dropping"},
                                           {0.99, "x_phase2_dropping"}}) {
        ScriptedRandomSource random{row.unit};
        EXPECT_EQ(weightedChoice(variants, nookVariantWeight, random), QString::fromLatin1(row.chosen))
            << row.unit;
    }
}

TEST(NookClipWait, ClampsTheSceneLengthAndUsesTheDefaultWithoutAScene)
{
    EXPECT_EQ(clipWaitSeconds(std::nullopt, entryWait), 1.2);
    EXPECT_EQ(clipWaitSeconds(std::nullopt, enterWait), 1.0);
    EXPECT_EQ(clipWaitSeconds(0.0, exitWait), 0.4) << "a clip the scene lacks waits the lower bound";
    EXPECT_EQ(clipWaitSeconds(2.5, variationWait), 2.5);
    EXPECT_EQ(clipWaitSeconds(7.0, enterWait), 4.0);
    EXPECT_EQ(clipWaitSeconds(7.0, entryWait), 5.0);
}

TEST(NookUniformClosed, IncludesBothEnds)
{
    ScriptedRandomSource random{0.0, 1.0, 0.5};
    EXPECT_EQ(uniformClosed(random, 5.5, 9.0), 5.5);
    EXPECT_EQ(uniformClosed(random, 5.5, 9.0), 9.0);
    EXPECT_NEAR(uniformClosed(random, 5.5, 9.0), 7.25, 1e-9);
}

TEST(NookActivityFromDescriptor, LeavesOutWhatWalksOrLeansOnAWall)
{
    ReviewedBriskoDesktopActivityDescriptor reading;
    reading.familyID = QStringLiteral("reading");
    reading.phase1 = QStringLiteral("zuva_reading_phase1");
    reading.phase2Loops = {{QStringLiteral("zuva_reading_WALK_loop"), 5},
                           {QStringLiteral("zuva_reading_loop"), 1}};
    reading.phase2Variations = {{QStringLiteral("zuva_reading_phase2_wall_lean"), 1},
                                {QStringLiteral("zuva_reading_phase2_page"), 1}};
    reading.phase3 = QStringLiteral("zuva_reading_phase3");
    ScriptedRandomSource random{0.0};
    const auto activity = nookActivity(reading, random);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->kind, NotchActivityKind::reading);
    EXPECT_EQ(activity->enter, reading.phase1);
    EXPECT_EQ(activity->loop, "zuva_reading_loop");
    EXPECT_EQ(activity->variants, std::vector<QString>{QStringLiteral("zuva_reading_phase2_page")});
    EXPECT_EQ(activity->exit, reading.phase3);

    ReviewedBriskoDesktopActivityDescriptor dance;
    dance.familyID = QStringLiteral("dance");
    dance.phase2Loops = {{QStringLiteral("zuva_dance_loop"), 1}};
    ScriptedRandomSource once{0.0};
    EXPECT_EQ(nookActivity(dance, once)->kind, NotchActivityKind::playing) << "a family that is no kind";

    ReviewedBriskoDesktopActivityDescriptor stroll;
    stroll.phase2Loops = {{QStringLiteral("zuva_Walk_loop"), 1}, {QStringLiteral("zuva_wall_sit"), 1}};
    ScriptedRandomSource unused;
    EXPECT_FALSE(nookActivity(stroll, unused)) << "no loop is left";
}

// The loop on the pebble test pack, seated in the notch, in a room whose entry is its couch jump.
class NookBeats : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override
    {
        loadWithScene(pebblePack());
        seatInNotch(true);
        room.id = QStringLiteral("test-room");
        room.companionAnchor.entryAnimationByCompanionID = {{QStringLiteral("pebble"), jump}};
        QObject::connect(&presentation, &NookPresentationModel::nookActiveAnimationOverrideChanged,
                         [this] { overrides.push_back(presentation.nookActiveAnimationOverride()); });
        plan = notch.currentNotchActivityPlan();
        ASSERT_FALSE(plan.activities.empty());
    }
    void seatInNotch(bool inNotch)
    {
        scene.updateState([inNotch](CompanionRuntimeState& state) {
            state.activePlacement = inNotch ? CompanionPlacement::notch : CompanionPlacement::desktop;
        });
    }
    void start()
    {
        loop.start(
            [this](TaskContext context) { return beats.runNookActivityBeat(std::move(context), room); });
    }
    double duration(const QString& clip) const { return scene.companionScene()->duration(clip); }
    Override current() const { return presentation.nookActiveAnimationOverride(); }
    // The first activity with an enter, variants and an exit clip, chosen by the next draw.
    std::size_t chooseFullActivity()
    {
        for (std::size_t index = 0; index < plan.activities.size(); ++index) {
            const auto& activity = plan.activities[index];
            if (activity.enter && activity.exit && !activity.variants.empty()) {
                random.queue({(double(index) + 0.5) / double(plan.activities.size())});
                return index;
            }
        }
        ADD_FAILURE() << "the test pack has no full activity";
        return 0;
    }

    const QString jump = QStringLiteral("pebble_notch_jumping_couch");
    PlumoraFeatureFlags flags;
    AppSettingsModel settings{{.defaults = *defaults, .featureFlags = flags}};
    OverlayHostRelay overlayRelay;
    NookPresentationModel presentation{{.clock = clock, .overlay = overlayRelay}};
    NookActivityBeats beats{{.presentation = presentation,
                             .scene = scene,
                             .resolution = resolution,
                             .notch = notch,
                             .settings = settings,
                             .chat = chat,
                             .random = random}};
    PlumoraNookScene room;
    NotchActivityPlan plan;
    std::vector<Override> overrides;
    // Declared after what the routine touches, so it is cancelled first.
    SerialTask loop{clock, nullptr, QStringLiteral("nook beats under test")};
};

TEST_F(NookBeats, TheEntryPlaysOnceThenAnActivityBegins)
{
    presentation.setPendingNookEntryPlayback(true);
    const std::size_t chosen = chooseFullActivity();
    start();
    EXPECT_EQ(current(), played(jump, false));
    EXPECT_TRUE(presentation.pendingNookEntryPlayback()) << "pending until the entry's wait is over";

    advanceSeconds(std::clamp(duration(jump), 0.4, 5.0));
    EXPECT_FALSE(presentation.pendingNookEntryPlayback());
    EXPECT_EQ(current(), played(*plan.activities[chosen].enter, false));
}

TEST_F(NookBeats, TwentyHoldsOfNineSecondsUseTheBudgetAndEndInTheExitClip)
{
    const std::size_t chosen = chooseFullActivity();
    const NotchActivityResolved& activity = plan.activities[chosen];
    // Every hold draws 9 s; after each but the last the variation draw fails.
    for (int hold = 1; hold <= 20; ++hold) {
        random.queue({1.0});
        if (hold < 20)
            random.queue({0.9});
    }
    start();
    advanceSeconds(std::clamp(duration(*activity.enter), 0.4, 4.0));
    EXPECT_EQ(current(), played(activity.loop, true));

    advanceSeconds(180.0 - 0.01);
    EXPECT_EQ(current(), played(activity.loop, true));
    EXPECT_EQ(random.pending(), 0u) << "every hold and variation draw was taken";
    advanceSeconds(0.02);
    ASSERT_TRUE(activity.exit);
    EXPECT_EQ(current(), played(*activity.exit, false));
    const auto loops = std::count(overrides.begin(), overrides.end(), played(activity.loop, true));
    EXPECT_EQ(loops, 1) << "the loop is set once for all twenty holds";
}

TEST_F(NookBeats, AVariationInterruptsAHoldAndTheLoopComesBack)
{
    const std::size_t chosen = chooseFullActivity();
    const NotchActivityResolved& activity = plan.activities[chosen];
    // A 5.5 s hold, the variation draw succeeds, the first variant is picked.
    random.queue({0.0, 0.4, 0.0});
    start();
    advanceSeconds(std::clamp(duration(*activity.enter), 0.4, 4.0) + 5.5);
    const QString variant = activity.variants.front();
    EXPECT_EQ(current(), played(variant, false));
    advanceSeconds(std::clamp(duration(variant), 0.4, 5.0));
    EXPECT_EQ(current(), played(activity.loop, true));
}

TEST_F(NookBeats, EditingStopsTheActivityAtTheEndOfItsHoldAndClearsTheOverride)
{
    const std::size_t chosen = chooseFullActivity();
    const NotchActivityResolved& activity = plan.activities[chosen];
    random.queue({0.0});
    start();
    advanceSeconds(std::clamp(duration(*activity.enter), 0.4, 4.0) + 1.0);
    ASSERT_EQ(current(), played(activity.loop, true));

    presentation.setNookEditingEnabled(true);
    advanceSeconds(4.0);
    EXPECT_EQ(current(), played(activity.loop, true)) << "the hold runs to its end";
    advanceSeconds(0.6);
    EXPECT_EQ(current(), std::nullopt);
    EXPECT_EQ(std::find(overrides.begin(), overrides.end(), played(*activity.exit, false)), overrides.end())
        << "no exit clip";

    // While editing the loop only polls: nothing is drawn.
    const std::size_t draws = random.pending();
    advanceSeconds(10.0);
    EXPECT_EQ(random.pending(), draws);
    EXPECT_EQ(current(), std::nullopt);

    // Editing over: a new activity starts at the next poll.
    chooseFullActivity();
    presentation.setNookEditingEnabled(false);
    advanceSeconds(1.0);
    EXPECT_EQ(current(), played(*activity.enter, false));
}

TEST_F(NookBeats, AwayFromTheNotchTheLoopWaitsWithoutAnOverride)
{
    seatInNotch(false);
    presentation.setPendingNookEntryPlayback(true);
    start();
    EXPECT_EQ(current(), std::nullopt);
    advanceSeconds(5.0);
    EXPECT_TRUE(presentation.pendingNookEntryPlayback()) << "the entry waits for the companion to sit";

    seatInNotch(true);
    advanceSeconds(1.0);
    EXPECT_EQ(current(), played(jump, false));
}

TEST_F(NookBeats, CancellingTheEntryClearsItAndTheOverride)
{
    presentation.setPendingNookEntryPlayback(true);
    start();
    ASSERT_EQ(current(), played(jump, false));
    loop.cancel();
    EXPECT_FALSE(presentation.pendingNookEntryPlayback());
    EXPECT_EQ(current(), std::nullopt);
    EXPECT_FALSE(loop.isRunning());
}

TEST_F(NookBeats, WithoutAnEntryClipTheActivityStartsAtOnce)
{
    room.companionAnchor.entryAnimationByCompanionID.clear();
    presentation.setPendingNookEntryPlayback(true);
    const std::size_t chosen = chooseFullActivity();
    start();
    EXPECT_FALSE(presentation.pendingNookEntryPlayback());
    EXPECT_EQ(current(), played(*plan.activities[chosen].enter, false));
}

TEST_F(NookBeats, WithoutActivitiesTheCompanionRests)
{
    scene.setCompanionScene(nullptr);
    notch.clearNotchActivityPlanCache();
    EXPECT_TRUE(beats.nookActivityCandidates().empty());
    presentation.setNookActiveAnimationOverride(played(jump, true));
    // A rest of 9 s, the top of its closed range, then one of 5.5 s.
    random.queue({1.0, 0.0});
    start();
    EXPECT_EQ(current(), std::nullopt);
    advanceSeconds(8.99);
    EXPECT_EQ(random.pending(), 1u);
    advanceSeconds(0.02);
    EXPECT_EQ(random.pending(), 0u);
}

TEST_F(NookBeats, OnlyTheNotchSeatWithTheNookOnAndNoEditingMayPerform)
{
    EXPECT_TRUE(beats.nookActivityBeatEligible());
    presentation.setNookEditingEnabled(true);
    EXPECT_FALSE(beats.nookActivityBeatEligible());
    presentation.setNookEditingEnabled(false);
    seatInNotch(false);
    EXPECT_FALSE(beats.nookActivityBeatEligible());
}

} // namespace
} // namespace plumora::testing

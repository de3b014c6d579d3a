#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"

#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestFakes.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestsHarness.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "TestSupport/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct ShuffleCase
{
    const char* name;
    double start;
    double lower;
    double upper;
    // The segment the first draw (0.2) picks, read at its ends by the second draw (0 and 1).
    double lowest;
    double highest;
};

class HobbyShuffleTarget : public ::testing::TestWithParam<ShuffleCase>
{
};

TEST_P(HobbyShuffleTarget, KeepsClearOfTheStartWithinTheBand)
{
    const ShuffleCase& row = GetParam();
    ScriptedRandomSource low{0.2, 0.0};
    ScriptedRandomSource high{0.2, 1.0};
    EXPECT_NEAR(*DesktopHobbyVenues::hobbySideShuffleTarget(row.start, row.lower, row.upper, low), row.lowest,
                1e-9);
    EXPECT_NEAR(*DesktopHobbyVenues::hobbySideShuffleTarget(row.start, row.lower, row.upper, high),
                row.highest, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, HobbyShuffleTarget,
                         ::testing::Values(ShuffleCase{"nearTheLeftBandsStart", 0.05, 0.03, 0.12, 0.08, 0.12},
                                           ShuffleCase{"nearTheLeftBandsEnd", 0.10, 0.03, 0.12, 0.03, 0.07},
                                           ShuffleCase{"justLeftOfTheMiddle", 0.49, 0.03, 0.12, 0.03, 0.12},
                                           ShuffleCase{"fromTheMiddle", 0.50, 0.88, 0.97, 0.88, 0.97},
                                           ShuffleCase{"insideTheBandTakesTheLowerSide", 0.075, 0.03, 0.12,
                                                       0.03, 0.045}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HobbyShuffleTargetSides, EachSideOfTheStartIsEquallyLikely)
{
    ScriptedRandomSource upperSide{0.7, 0.0};
    EXPECT_NEAR(*DesktopHobbyVenues::hobbySideShuffleTarget(0.075, 0.03, 0.12, upperSide), 0.105, 1e-9);
    ScriptedRandomSource none{0.5, 0.5};
    EXPECT_EQ(DesktopHobbyVenues::hobbySideShuffleTarget(0.5, 0.49, 0.51, none), std::nullopt);
}

ReviewedBriskoDesktopActivityDescriptor hobby(const QString& familyID, double lower, double upper)
{
    ReviewedBriskoDesktopActivityDescriptor descriptor;
    descriptor.familyID = familyID;
    descriptor.emote = QStringLiteral("cozy");
    descriptor.status = QStringLiteral("Pip is ") + familyID;
    descriptor.phase1 = QStringLiteral("enter");
    descriptor.phase3 = QStringLiteral("exit");
    descriptor.holdRange = {lower, upper};
    return descriptor;
}

class HobbyVenuesTest : public testing::LocomotionRequestsTest
{
public:
    bool shuffle(double from)
    {
        bool answer = false;
        const TaskHandle task = run([this, from, &answer](TaskContext context) -> QCoro::Task<> {
            answer = co_await venues.performHobbySideShuffle(context, from);
        });
        EXPECT_TRUE(advanceUntilFinished(task));
        return answer;
    }

    testing::FakeRequestAutonomy autonomy;
    testing::FakePerching perching;
    testing::RecordingEventSink sink;
    QTemporaryDir root;
    PlumoraDiagnosticsStore diagnostics{AppPaths::underRoot(root.path()), &sink};
    ScriptedRandomSource draws;
    DesktopHobbyVenues venues{
        {locomotion, stage, scene, planner, status, draws, clock, perching, autonomy, &diagnostics}};
};

TEST_F(HobbyVenuesTest, AWindowVenueScalesTheHoldUpToSeventyFiveSeconds)
{
    EXPECT_DOUBLE_EQ(venues.windowVenueSustain(QStringLiteral("reading"), 10), 40);
    EXPECT_DOUBLE_EQ(venues.windowVenueSustain(QStringLiteral("reading"), 20), 75);
    selectPack(testing::desktopTestPack(QStringLiteral("doge"), QStringLiteral("Doge")));
    EXPECT_DOUBLE_EQ(venues.windowVenueSustain(QStringLiteral("digging"), 15), 15);
    EXPECT_DOUBLE_EQ(venues.windowVenueSustain(QStringLiteral("napping"), 15), 60);
}

TEST_F(HobbyVenuesTest, AWindowVenueBooksTheHobbyAndReportsTheBeat)
{
    draws.push(0.5);
    ASSERT_TRUE(venues.beginHobbyWindowVenue(hobby(QStringLiteral("reading"), 10, 20)));

    ASSERT_EQ(perching.hobbySustains.size(), 1u);
    EXPECT_DOUBLE_EQ(perching.hobbySustains[0], 60);
    EXPECT_EQ(perching.lastAutonomousPerchAt, clock.now());
    EXPECT_EQ(autonomy.outcomes.size(), 1u);
    EXPECT_EQ(autonomy.marked, QStringList{"reviewed:reading"});
    EXPECT_EQ(status.statusMessage(), "Pip is reading");
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].category, "behavior");
    EXPECT_EQ(sink.events[0].message, "behavior_beat_window_venue");
    EXPECT_EQ(sink.events[0].metadata, (DiagnosticsMetadata{{"family", "reading"}}));
}

TEST_F(HobbyVenuesTest, ARefusedWindowVenueBooksNothing)
{
    perching.accepts = false;
    status.setStatusMessage(QStringLiteral("before"));
    draws.push(0.5);
    EXPECT_FALSE(venues.beginHobbyWindowVenue(hobby(QStringLiteral("reading"), 10, 20)));
    EXPECT_TRUE(autonomy.outcomes.empty());
    EXPECT_TRUE(autonomy.marked.isEmpty());
    EXPECT_EQ(status.statusMessage(), "before");
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(perching.lastAutonomousPerchAt, std::nullopt);
}

TEST_F(HobbyVenuesTest, TheShuffleWalksToTheOuterEdgeOfItsHalf)
{
    standAt(0.2);
    draws.push(0.0);
    draws.push(0.5);
    EXPECT_TRUE(shuffle(0.2));
    EXPECT_NEAR(stage.desktopCompanionProgress(), 0.075, 1e-6);
}

// A front window whose middle third covers the shuffle's target moves the target out of it.
TEST_F(HobbyVenuesTest, TheShuffleKeepsOutOfTheFrontWindowsMiddle)
{
    const auto metrics = locomotion.metrics().desktopStageMetrics();
    const double targetCenter = DesktopStageMath::originX(0.075, metrics.stageSize, metrics.avatarSize) +
                                metrics.avatarSize.width() / 2;
    ContextSnapshot snapshot;
    snapshot.frontmostWindowFrame =
        ContextScreenRect{metrics.visibleFrame.left() + targetCenter - 150, 100, 300, 400};
    scene.updateState([&](CompanionRuntimeState& state) { state.lastContext = snapshot; });
    standAt(0.2);
    draws.push(0.0);
    draws.push(0.5);
    EXPECT_TRUE(shuffle(0.2));

    const double low = DesktopStageMath::progress(targetCenter - 50, metrics.stageSize, metrics.avatarSize);
    const double high = DesktopStageMath::progress(targetCenter + 50, metrics.stageSize, metrics.avatarSize);
    const double reached = stage.desktopCompanionProgress();
    EXPECT_TRUE(reached < std::max(0.05, low) || reached > std::min(0.95, high)) << reached;
}

TEST_F(HobbyVenuesTest, AShuffleInterruptedByAGrabAnswersFalse)
{
    standAt(0.8);
    draws.push(0.0);
    draws.push(0.5);
    bool answer = true;
    const TaskHandle task = run([this, &answer](TaskContext context) -> QCoro::Task<> {
        answer = co_await venues.performHobbySideShuffle(context, 0.8);
    });
    advanceSeconds(0.3);
    stage.setDesktopIsDragging(true);
    stage.beginDesktopMotionSequence();
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_FALSE(answer);
}

} // namespace
} // namespace plumora

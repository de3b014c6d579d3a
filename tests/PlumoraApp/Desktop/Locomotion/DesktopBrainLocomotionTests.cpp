#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"

#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestFakes.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRequestsHarness.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora {
namespace {

class BrainLocomotionTest : public testing::LocomotionRequestsTest
{
public:
    void perform(const BrainLocomotionRequest& request)
    {
        const TaskHandle task = run(
            [this, request](TaskContext context) { return brain.performBrainLocomotion(context, request); });
        ASSERT_TRUE(advanceUntilFinished(task));
    }

    testing::FakeRequestAutonomy autonomy;
    testing::FakePerching perching;
    testing::RecordingEventSink sink;
    QTemporaryDir root;
    PlumoraDiagnosticsStore diagnostics{AppPaths::underRoot(root.path()), &sink};
    CompanionAnimationNeighbours animationNeighbours;
    CompanionAnimationServices services{scene,  playback, resolution,         clock,
                                        random, chat,     animationNeighbours};
    CompanionDesktopActivityQueries activities{services};
    // No walk part answers for turns and metrics.
    DesktopTravelFactsRelay travelFacts;
    DesktopTravelChooser chooser{
        {.stage = stage, .scene = scene, .planner = planner, .random = random, .facts = travelFacts}};
    DesktopBrainLocomotion brain{
        {locomotion, chooser, planner, activities, clock, perching, autonomy, autonomy, &diagnostics}};
};

struct FreshnessCase
{
    const char* name;
    double ageSeconds;
    bool performed;
};

class BrainRequestFreshness : public BrainLocomotionTest, public ::testing::WithParamInterface<FreshnessCase>
{
};

TEST_P(BrainRequestFreshness, LastsThirtySecondsFromTheRequest)
{
    brain.requestBrainLocomotion(BrainLocomotionRequest::wander());
    const QDateTime at = clock.now().addMSecs(qint64(std::llround(GetParam().ageSeconds * 1000)));
    const std::optional<BrainLocomotionRequest> taken = brain.consumePendingBrainLocomotion(at);
    EXPECT_EQ(taken.has_value(), GetParam().performed);
    // Taken or dropped, it is gone.
    EXPECT_EQ(brain.pendingBrainLocomotion(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrainRequestFreshness,
                         ::testing::Values(FreshnessCase{"justMade", 0, true},
                                           FreshnessCase{"exactlyThirtySeconds", 30, true},
                                           FreshnessCase{"aMomentPastThirty", 30.001, false},
                                           FreshnessCase{"madeAfterTheReferenceAfterAClockStep", -5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrainLocomotionTest, ANewRequestReplacesThePendingOneAndRestartsItsWindow)
{
    brain.requestBrainLocomotion(BrainLocomotionRequest::wander());
    advanceSeconds(20);
    brain.requestBrainLocomotion(BrainLocomotionRequest::returnToSpot());
    advanceSeconds(20);
    EXPECT_EQ(brain.consumePendingBrainLocomotion(clock.now()), BrainLocomotionRequest::returnToSpot());
    EXPECT_EQ(brain.consumePendingBrainLocomotion(clock.now()), std::nullopt);
}

TEST_F(BrainLocomotionTest, WanderWalksAtLeastAFifthOfTheStageAway)
{
    standAt(0.5);
    perform(BrainLocomotionRequest::wander());
    EXPECT_GE(std::abs(stage.desktopCompanionProgress() - 0.5), 0.2);
    EXPECT_FALSE(stage.desktopIsWalking());
}

struct SpotCase
{
    const char* name;
    std::optional<double> spot;
    double expectedProgress;
};

class ReturnToSpot : public BrainLocomotionTest, public ::testing::WithParamInterface<SpotCase>
{
};

TEST_P(ReturnToSpot, WalksBackOnlyWhenTheSpotIsFarEnough)
{
    standAt(0.5);
    autonomy.hotspot = GetParam().spot;
    perform(BrainLocomotionRequest::returnToSpot());
    EXPECT_NEAR(stage.desktopCompanionProgress(), GetParam().expectedProgress, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnToSpot,
                         ::testing::Values(SpotCase{"noSpotSet", std::nullopt, 0.5},
                                           SpotCase{"spotCloseBy", 0.52, 0.5},
                                           SpotCase{"spotAcrossTheStage", 0.15, 0.15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrainLocomotionTest, PerchOnAnApplicationCommitsOnItsWindowAndReportsIt)
{
    perching.windows[QStringLiteral("spotify")] = QStringLiteral("win:42:top");
    perform(BrainLocomotionRequest::perchOnApp(QStringLiteral("spotify")));

    EXPECT_EQ(perching.committed, QStringList{"win:42:top"});
    EXPECT_EQ(perching.lastAutonomousPerchAt, clock.now());
    EXPECT_EQ(autonomy.outcomes, std::vector<BehaviorArchetype>{BehaviorArchetype::windowPerch});
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].category, "behavior");
    EXPECT_EQ(sink.events[0].message, "brain_perch_committed");
    EXPECT_EQ(sink.events[0].metadata, (DiagnosticsMetadata{{"result", "committed"}}));
    EXPECT_EQ(brain.pendingBrainLocomotion(), std::nullopt);
}

TEST_F(BrainLocomotionTest, ARefusedPerchSpendsTheRequestQuietly)
{
    perching.windows[QStringLiteral("spotify")] = QStringLiteral("win:42:top");
    perching.accepts = false;
    perform(BrainLocomotionRequest::perchOnApp(QStringLiteral("spotify")));
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(autonomy.outcomes.empty());
    EXPECT_EQ(brain.pendingBrainLocomotion(), std::nullopt);
}

// The application's window shows up 10 s after the tool asked: a later pass perches on it.
// Without a window within the 30 s the request is gone.
TEST_F(BrainLocomotionTest, PerchRequestWaitsForTheWindowWithinItsThirtySeconds)
{
    const auto pass = [this] {
        if (const auto request = brain.consumePendingBrainLocomotion(clock.now()))
            perform(*request);
    };
    brain.requestBrainLocomotion(BrainLocomotionRequest::perchOnApp(QStringLiteral("org.gnome.Music")));
    pass();
    EXPECT_EQ(brain.pendingBrainLocomotion(),
              BrainLocomotionRequest::perchOnApp(QStringLiteral("org.gnome.Music")));
    advanceSeconds(10);
    perching.windows[QStringLiteral("org.gnome.Music")] = QStringLiteral("win:7:top");
    pass();
    EXPECT_EQ(perching.committed, QStringList{"win:7:top"});

    brain.requestBrainLocomotion(BrainLocomotionRequest::perchOnApp(QStringLiteral("vlc")));
    for (int second = 0; second <= 31; ++second) {
        pass();
        advanceSeconds(1);
    }
    EXPECT_EQ(brain.pendingBrainLocomotion(), std::nullopt);
    EXPECT_EQ(perching.committed, QStringList{"win:7:top"});
}

} // namespace
} // namespace plumora

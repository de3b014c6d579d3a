#include "PlumoraApp/Desktop/Responses/DesktopMotionRestHarness.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QSizeF kStage{1000, 600};
const QSizeF kAvatar{200, 200};

DesktopThrowRelease toss(double horizontalVelocity, double verticalVelocity)
{
    return {.thrown = true,
            .horizontalVelocity = horizontalVelocity,
            .releaseVerticalVelocity = verticalVelocity,
            .minimumVerticalVelocity = 300,
            .stageSize = kStage,
            .avatarSize = kAvatar};
}

DesktopThrowRelease drop(double verticalVelocity)
{
    return {.thrown = false,
            .releaseVerticalVelocity = verticalVelocity,
            .stageSize = kStage,
            .avatarSize = kAvatar};
}

class RecordingOverlay final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString& screenName) override { migrations << screenName; }
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}
    QStringList migrations;
};

class ThrowFlight : public MotionRestTest
{
protected:
    ThrowFlight()
    {
        loadPackWithScene(scene, zuvaPack());
        QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged,
                         [this] { playedAt << clock.now(); });
    }
    // The launch starts from where locomotion has the figure.
    void startAt(double progress)
    {
        stage.setDesktopCompanionProgress(progress);
        stage.setDesktopCompanionProgress(progress);
    }
    bool landingResponded() const { return fakes.journal.contains(QStringLiteral("holdDesktopPosition")); }
    // Advances a frame at a time until `condition` holds, at most `limit` seconds.
    bool advanceUntil(const std::function<bool()>& condition, double limit = 10)
    {
        for (double elapsed = 0; elapsed < limit; elapsed += 0.004) {
            if (condition())
                return true;
            advanceSeconds(0.004);
        }
        return condition();
    }

    QList<QDateTime> playedAt;
};

TEST_F(ThrowFlight, AThrowFliesAndLands)
{
    startAt(0.3);
    landing.launchDesktopThrow(toss(0.4, 500));
    advanceSeconds(0.1);
    EXPECT_GT(stage.desktopCompanionLift(), 10);
    EXPECT_GT(stage.desktopCompanionProgress(), 0.3);
    EXPECT_TRUE(stage.facingRight());
    EXPECT_FALSE(landingResponded());

    ASSERT_TRUE(advanceUntil([this] { return !landing.desktopPhysicsRunning(); }));
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_GT(stage.desktopCompanionProgress(), 0.35);
    EXPECT_TRUE(landingResponded());
    // The launch opens the flight; the pack's own landing clip plays on touchdown.
    ASSERT_GE(played.size(), 2);
    EXPECT_EQ(played.front(), QStringLiteral("zuva_picking_up_A_fall_loop"));
    EXPECT_TRUE(played.contains(QStringLiteral("zuva_picking_up_A_fall_down")));
}

TEST_F(ThrowFlight, TheLandingResponseWaitsForTheTouchdownClip)
{
    landing.launchDesktopThrow(drop(0));
    stage.setDesktopCompanionLift(0);
    ASSERT_TRUE(
        advanceUntil([this] { return played.contains(QStringLiteral("zuva_picking_up_A_fall_down")); }));
    const double clip =
        std::clamp(scene.companionScene()->duration(QStringLiteral("zuva_picking_up_A_fall_down")), 0.6, 2.0);
    const QDateTime touchdown = playedAt.at(played.indexOf(QStringLiteral("zuva_picking_up_A_fall_down")));
    advanceSeconds(touchdown.msecsTo(clock.now()) / -1000.0 + clip - 0.05);
    EXPECT_FALSE(landingResponded());
    advanceSeconds(0.1);
    EXPECT_TRUE(landingResponded());
}

TEST_F(ThrowFlight, ANewMotionTakesTheFigureWithoutALanding)
{
    startAt(0.5);
    landing.launchDesktopThrow(toss(0.3, 400));
    advanceSeconds(0.1);
    stage.beginDesktopMotionSequence();
    const double progress = stage.desktopCompanionProgress();
    const double lift = stage.desktopCompanionLift();
    advanceSeconds(6);
    EXPECT_EQ(stage.desktopCompanionProgress(), progress);
    EXPECT_EQ(stage.desktopCompanionLift(), lift);
    EXPECT_FALSE(landingResponded());
}

// Progress and lift go in as one write at the launch and at each frame: writing them one after
// the other would say the place changed twice, once with the new progress and the old lift.
TEST_F(ThrowFlight, TheLaunchAndEachFrameOfTheFlightWriteThePlaceOnce)
{
    startAt(0.3);
    QSignalSpy progressWrites(&stage, &DesktopStageModel::desktopCompanionProgressChanged);
    QSignalSpy placeWrites(&stage, &DesktopStageModel::desktopCompanionPlaceChanged);
    landing.launchDesktopThrow(toss(0.4, 500));
    advanceSeconds(0.3);
    ASSERT_TRUE(stage.desktopIsAirborne()) << "the landing's own write is not a frame's";
    EXPECT_GT(progressWrites.count(), 5);
    EXPECT_EQ(placeWrites.count(), progressWrites.count());
}

TEST_F(ThrowFlight, AtTheLastDisplaysEdgeTheFigureIsPinnedAndFallsStraightDown)
{
    startAt(0.9);
    landing.launchDesktopThrow(toss(3, 300));
    ASSERT_TRUE(advanceUntil([this] { return !landing.desktopPhysicsRunning(); }));
    EXPECT_EQ(stage.desktopCompanionProgress(), 1.0);
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
}

TEST_F(ThrowFlight, AtAnEdgeWithADisplayBesideTheOverlayMovesThereAndTheFlightGoesOn)
{
    RecordingOverlay overlay;
    overlayJoined.reset();
    const OverlayHostRelay::Joined joined(overlayRelay, overlay);
    auto left = SimScreenProvider::makeScreen(QStringLiteral("DP-1"), QRectF(0, 0, 1000, 800));
    left.isMain = true;
    screens.setScreens(
        {left, SimScreenProvider::makeScreen(QStringLiteral("DP-2"), QRectF(1000, 0, 1000, 800))});
    stage.setDesktopCurrentDisplay(QStringLiteral("DP-1"));
    startAt(0.9);
    landing.launchDesktopThrow(toss(1.2, 300));
    ASSERT_TRUE(advanceUntil([this] { return !landing.desktopPhysicsRunning(); }));
    EXPECT_EQ(overlay.migrations, QStringList{QStringLiteral("DP-2")});
    // It went on from just inside the new display's left edge.
    EXPECT_GT(stage.desktopCompanionProgress(), 0.02);
    EXPECT_LT(stage.desktopCompanionProgress(), 0.9);
    EXPECT_TRUE(landingResponded());
}

struct HardnessCase
{
    const char* name;
    double startLift;
    double releaseVerticalVelocity;
    bool hard;
};

class LandingHardness : public ThrowFlight, public ::testing::WithParamInterface<HardnessCase>
{
};

TEST_P(LandingHardness, HighFallsAndFastDropsLandHard)
{
    const auto& row = GetParam();
    fakes.autonomy.linePool = {QStringLiteral("Oof.")};
    stage.setDesktopCompanionLift(row.startLift);
    landing.launchDesktopThrow(drop(row.releaseVerticalVelocity));
    ASSERT_TRUE(advanceUntil([this] { return !landing.desktopPhysicsRunning(); }));
    advanceSeconds(0.01);
    EXPECT_EQ(status.statusMessage() == QStringLiteral("Oof.") &&
                  scene.state().lastEmote == QStringLiteral("sad"),
              row.hard);
    // A hard landing's line is spoken as a thought.
    EXPECT_EQ(thoughts.spokenThoughts.contains(QStringLiteral("Oof.")), row.hard);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingHardness,
                         ::testing::Values(HardnessCase{"fromAboveThreeHundredTwenty", 360, 0, true},
                                           HardnessCase{"fromLower", 200, 0, false},
                                           HardnessCase{"droppedFasterThanTwoSixty", 40, -300, true},
                                           HardnessCase{"droppedSlower", 40, -200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

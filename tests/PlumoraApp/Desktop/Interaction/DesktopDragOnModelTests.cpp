#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The Sim screen's visible frame, below its 24-point top panel.
const QSizeF kStage(1440, 876);
const QSizeF kAvatar(200, 200);

// The companion on the real model, picked up by the grab point and carried by scripted samples.
class DesktopDragOnModel : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        stage().setDesktopCompanionProgress(0.5);
        stage().setDesktopCompanionLift(0);
    }

    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    DesktopInteractionController& interaction()
    {
        return *model->desktopInteractionParts().desktopInteraction;
    }

    // The pointer on the grab point of the figure as it stands now, moved by `offset`.
    QPointF grabPoint(QPointF offset = {}) const
    {
        const QPointF origin = DesktopStageMath::avatarOrigin(
            model->desktopSubsystemParts().stage->desktopStage->desktopCompanionProgress(),
            model->desktopSubsystemParts().stage->desktopStage->desktopCompanionLift(), kStage, kAvatar,
            std::nullopt);
        return origin + QPointF(0.5 * kAvatar.width(), 0.23 * kAvatar.height()) + offset;
    }
    void begin(QPointF point, QPointF velocity = {})
    {
        interaction().beginDesktopDrag({point, velocity}, kStage, kAvatar);
    }
    void move(QPointF point, QPointF velocity = {})
    {
        interaction().updateDesktopDrag({point, velocity}, kStage, kAvatar);
    }
    void release(QPointF point, QPointF velocity)
    {
        interaction().endDesktopDrag({point, velocity}, kStage, kAvatar);
    }
    // Lets a flight run its course.
    void settle()
    {
        for (int frame = 0; frame < 600 && stage().desktopIsAirborne(); ++frame)
            clock.advance(seconds(1.0 / 60));
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(DesktopDragOnModel, TheGrabbedPointStaysUnderThePointer)
{
    const QPointF grab = grabPoint({30, 0});
    begin(grab);
    move(QPointF(500, grab.y()));
    // The centre line sits 30 points left of the pointer.
    const double centreX =
        DesktopStageMath::originX(stage().desktopCompanionProgress(), kStage, kAvatar) + kAvatar.width() / 2;
    EXPECT_NEAR(centreX, 470, 0.01);
    EXPECT_TRUE(stage().desktopIsDragging());
}

// A sample moves the figure with one write of its place, not progress and then lift.
TEST_F(DesktopDragOnModel, EachSampleWritesThePlaceOnce)
{
    const QPointF grab = grabPoint();
    begin(grab);
    QSignalSpy placeWrites(&stage(), &DesktopStageModel::desktopCompanionPlaceChanged);
    const QPointF samples[] = {grab + QPointF(40, -30), grab + QPointF(80, -60), grab + QPointF(120, -20)};
    for (const QPointF& sample : samples)
        move(sample, {600, 0});
    EXPECT_EQ(placeWrites.count(), std::size(samples));
    EXPECT_NEAR(stage().desktopCompanionLift(), 20, 0.01);
}

TEST_F(DesktopDragOnModel, DraggingBelowTheFloorKeepsTheFigureOnIt)
{
    const QPointF grab = grabPoint();
    begin(grab);
    move(grab + QPointF(40, 120));
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    move(grab + QPointF(40, -150));
    EXPECT_NEAR(stage().desktopCompanionLift(), 150, 0.01);
}

TEST_F(DesktopDragOnModel, AReleaseAt600PointsASecondThrowsAndLandsTheFigure)
{
    const QPointF grab = grabPoint();
    begin(grab);
    const QPointF high = grab + QPointF(0, -250);
    move(high, {600, 0});
    const double progressAtRelease = stage().desktopCompanionProgress();
    release(high, {600, 0});
    EXPECT_FALSE(stage().desktopIsDragging());
    EXPECT_TRUE(stage().desktopIsAirborne()) << "a throw flies";
    settle();
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_EQ(stage().desktopCompanionLift(), 0) << "it lands on the floor";
    EXPECT_GT(stage().desktopCompanionProgress(), progressAtRelease) << "it flew the way it was thrown";
}

TEST_F(DesktopDragOnModel, ASlowReleaseNearTheFloorPutsTheFigureDown)
{
    const QPointF grab = grabPoint();
    begin(grab);
    move(grab + QPointF(20, -3), {20, 0});
    const double progress = stage().desktopCompanionProgress();
    release(grab + QPointF(20, -3), {20, 0});
    EXPECT_FALSE(stage().desktopIsAirborne()) << "no flight for a drop";
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), progress);
}

TEST_F(DesktopDragOnModel, ASlowReleaseHighUpFallsStraightDown)
{
    const QPointF grab = grabPoint();
    begin(grab);
    move(grab + QPointF(0, -300), {60, 0});
    const double progress = stage().desktopCompanionProgress();
    release(grab + QPointF(0, -300), {60, 0});
    EXPECT_TRUE(stage().desktopIsAirborne());
    settle();
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_NEAR(stage().desktopCompanionProgress(), progress, 0.02)
        << "a fall keeps little of the sideways speed";
}

TEST_F(DesktopDragOnModel, HoldingTheFigureStillSixSecondsAsksToBePutDown)
{
    begin(grabPoint());
    move(grabPoint({0, -100}));
    clock.advance(seconds(5.9));
    EXPECT_FALSE(
        model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" wants to be put down")));
    clock.advance(seconds(0.6));
    EXPECT_TRUE(
        model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" wants to be put down")))
        << model->settingsParts().status->statusMessage().toStdString();
    ASSERT_TRUE(stage().desktopPresenceMessage());
    EXPECT_TRUE(PlumoraAmbientCommentaryLibrary::pickupHangCandidates(false).contains(
        *stage().desktopPresenceMessage()));

    // Only the second stage follows, at 16 s.
    clock.advance(seconds(10));
    EXPECT_TRUE(model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" is over it")));
    model->settingsParts().status->setStatusMessage(QString());
    clock.advance(seconds(30));
    EXPECT_TRUE(model->settingsParts().status->statusMessage().isEmpty()) << "no third line";
}

// The still time restarts only at 90 points per second on either axis.
struct MovementCase
{
    const char* name;
    QPointF velocity;
    double asksAfter;
};

class PickupStillness : public DesktopDragOnModel, public ::testing::WithParamInterface<MovementCase>
{
};

TEST_P(PickupStillness, CountsFromTheLastNoticeableMove)
{
    begin(grabPoint());
    clock.advance(seconds(5));
    move(grabPoint({1, -40}), GetParam().velocity);
    const auto asked = [this] {
        return model->settingsParts().status->statusMessage().endsWith(
            QStringLiteral(" wants to be put down"));
    };
    clock.advance(seconds(GetParam().asksAfter - 5 - 0.6));
    EXPECT_FALSE(asked());
    clock.advance(seconds(0.6));
    EXPECT_TRUE(asked());
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupStillness,
                         ::testing::Values(MovementCase{"slowOnBothAxesIsStill", {89, -89}, 6},
                                           MovementCase{"ninetySidewaysMoves", {90, 0}, 11},
                                           MovementCase{"ninetyUpwardMoves", {0, -90}, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopDragOnModel, ThreeFastReversalsAreNotYetDizzy)
{
    begin(grabPoint());
    double x = grabPoint().x();
    for (int sample = 0; sample <= 3; ++sample) {
        const double speed = sample % 2 == 0 ? 400 : -400;
        x += speed / 20;
        clock.advance(seconds(0.1));
        move(QPointF(x, grabPoint().y()), {speed, 0});
    }
    EXPECT_FALSE(model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" got dizzy")));
}

TEST_F(DesktopDragOnModel, ShakingTheHeldFigureMakesItDizzy)
{
    begin(grabPoint());
    double x = grabPoint().x();
    for (int reversal = 0; reversal <= 4; ++reversal) {
        const double speed = reversal % 2 == 0 ? 400 : -400;
        x += speed / 20;
        clock.advance(seconds(0.1));
        move(QPointF(x, grabPoint().y()), {speed, 0});
    }
    EXPECT_TRUE(model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" got dizzy")));
}

TEST_F(DesktopDragOnModel, TheDragEpochChangesAtBeginEndAndCancel)
{
    const std::uint64_t before = interaction().desktopDrag().desktopDragEpoch();
    begin(grabPoint());
    const std::uint64_t during = interaction().desktopDrag().desktopDragEpoch();
    EXPECT_NE(during, before);
    release(grabPoint(), {});
    const std::uint64_t afterEnd = interaction().desktopDrag().desktopDragEpoch();
    EXPECT_NE(afterEnd, during);
    begin(grabPoint());
    const std::uint64_t second = interaction().desktopDrag().desktopDragEpoch();
    interaction().cancelDesktopDrag(true);
    EXPECT_NE(interaction().desktopDrag().desktopDragEpoch(), second);
    EXPECT_FALSE(stage().desktopIsDragging());
}

TEST_F(DesktopDragOnModel, ACancelledDragIsPutDownWithoutAFlight)
{
    begin(grabPoint());
    move(grabPoint({0, -200}), {900, -900});
    interaction().cancelDesktopDrag(false);
    EXPECT_FALSE(stage().desktopIsDragging());
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
}

TEST_F(DesktopDragOnModel, SamplesAfterTheReleaseAreIgnored)
{
    begin(grabPoint());
    release(grabPoint(), {});
    const double progress = stage().desktopCompanionProgress();
    move(grabPoint({300, 0}), {});
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), progress);
}

TEST_F(DesktopDragOnModel, NothingIsPickedUpFromTheNotch)
{
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    begin(grabPoint());
    EXPECT_FALSE(stage().desktopIsDragging());
}

TEST_F(DesktopDragOnModel, APressOnAPerchedCompanionRestingForAReminderWakesItAndKeepsThePerch)
{
    model->companionParts().companionScene->updateState([this](CompanionRuntimeState& state) {
        state.queuedReminder =
            ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()};
    });
    stage().setDesktopActivePerchPlatformID(QStringLiteral("window:42"));
    begin(grabPoint());
    EXPECT_FALSE(stage().desktopIsDragging()) << "the press only wakes it";
    EXPECT_EQ(stage().desktopActivePerchPlatformID(), QStringLiteral("window:42"))
        << "the perch that holds it on the window stays";
}

TEST_F(DesktopDragOnModel, ADragThatLastsTurnsTheWindowPollingFastUntilItsRelease)
{
    begin(grabPoint());
    clock.advance(seconds(0.05));
    EXPECT_FALSE((*model->desktopSubsystemParts().locomotion->desktopSpatialCatalog).burstModeRequested())
        << "not for a quick grab";
    clock.advance(seconds(0.05));
    EXPECT_TRUE((*model->desktopSubsystemParts().locomotion->desktopSpatialCatalog).burstModeRequested());
    release(grabPoint(), {});
    EXPECT_FALSE((*model->desktopSubsystemParts().locomotion->desktopSpatialCatalog).burstModeRequested());

    begin(grabPoint());
    release(grabPoint(), {});
    clock.advance(seconds(0.2));
    EXPECT_FALSE((*model->desktopSubsystemParts().locomotion->desktopSpatialCatalog).burstModeRequested())
        << "a released drag never turns it on";
}

TEST_F(DesktopDragOnModel, ReleasedOverAWindowTopTheCompanionPerchesThere)
{
    auto* windows = dynamic_cast<SimWindowListSource*>(platform.windowList.get());
    ASSERT_NE(windows, nullptr);
    WindowListEntry editor;
    editor.windowID = 7;
    editor.ownerProcessID = 4242;
    editor.ownerBundleIdentifier = QStringLiteral("org.example.Editor");
    editor.ownerApplicationName = QStringLiteral("Editor");
    editor.title = QStringLiteral("a window");
    editor.frame = QRectF(300, 400, 700, 400);
    windows->setWindows({editor});
    (*model->desktopSubsystemParts().locomotion->desktopSpatialCatalog).startSpatialCatalog();
    clock.advance(seconds(1));
    const WalkablePlatform* top = nullptr;
    for (const WalkablePlatform& platform : stage().desktopWalkablePlatforms())
        top = &platform;
    ASSERT_NE(top, nullptr) << "the window's top is a platform";
    const QString topID = top->id;
    const double topHeight = top->height;

    // Carried over the middle of the window's top, feet a little above it, and let go slowly.
    stage().setDesktopCompanionProgress((top->leadingEdgeProgress + top->trailingEdgeProgress) / 2);
    const QPointF grab = grabPoint();
    begin(grab);
    const QPointF over = grab + QPointF(0, -(topHeight + 8));
    for (int sample = 0; sample < 6; ++sample) {
        clock.advance(seconds(0.016));
        move(over + QPointF(sample * 0.5, 0), {30, 0});
    }
    EXPECT_EQ(stage().desktopActiveSnapPreviewPlatformID(), topID) << "the line under the figure glows";
    release(over + QPointF(2.5, 0), {30, 0});
    EXPECT_EQ(stage().desktopActivePerchPlatformID(), topID);
    EXPECT_FALSE(stage().desktopActiveSnapPreviewPlatformID());
    clock.advance(seconds(2));
    EXPECT_NEAR(stage().desktopCompanionLift(), topHeight, 0.5) << "it stands on the window";
}

// The preview looks at every second sample only; a release right after the figure left the
// window's top must not put it back there.
TEST_F(DesktopDragOnModel, CarriedOffAWindowTopAndLetGoAtOnceTheCompanionStaysWhereItWasDropped)
{
    auto* windows = dynamic_cast<SimWindowListSource*>(platform.windowList.get());
    ASSERT_NE(windows, nullptr);
    WindowListEntry editor;
    editor.windowID = 7;
    editor.ownerProcessID = 4242;
    editor.ownerApplicationName = QStringLiteral("Editor");
    editor.frame = QRectF(300, 400, 500, 400);
    windows->setWindows({editor});
    (*model->desktopSubsystemParts().locomotion->desktopSpatialCatalog).startSpatialCatalog();
    clock.advance(seconds(1));
    const WalkablePlatform* top = nullptr;
    for (const WalkablePlatform& platform : stage().desktopWalkablePlatforms())
        top = &platform;
    ASSERT_NE(top, nullptr) << "the window's top is a platform";
    const double topHeight = top->height;

    stage().setDesktopCompanionProgress((top->leadingEdgeProgress + top->trailingEdgeProgress) / 2);
    const QPointF grab = grabPoint();
    begin(grab);
    const QPointF over = grab + QPointF(0, -(topHeight + 8));
    for (int sample = 0; sample < 5; ++sample) {
        clock.advance(seconds(0.016));
        move(over + QPointF(sample * 0.5, 0));
    }
    ASSERT_TRUE(stage().desktopActiveSnapPreviewPlatformID()) << "the line under the figure glows";
    // 400 points to the right and a little lower: open space, past the window's right end.
    const QPointF away = over + QPointF(400, 60);
    clock.advance(seconds(0.016));
    move(away);
    clock.advance(seconds(0.3));
    release(away, {});
    settle();

    EXPECT_FALSE(stage().desktopActivePerchPlatformID()) << "it went back onto the window";
    EXPECT_FALSE(stage().desktopActiveSnapPreviewPlatformID());
    EXPECT_NEAR(stage().desktopCompanionProgress(), DesktopStageMath::progress(away.x(), kStage, kAvatar),
                0.01)
        << "it was not put down where it was let go";
}

TEST_F(DesktopDragOnModel, PushedPastTheRightEndTheFigureCrossesToTheDisplayThere)
{
    auto* screens = dynamic_cast<SimScreenProvider*>(platform.screens.get());
    ASSERT_NE(screens, nullptr);
    screens->upsertScreen(SimScreenProvider::makeScreen(QStringLiteral("Sim-2"), QRectF(1440, 0, 1280, 800)));
    stage().setDesktopCompanionProgress(0.95);
    const QPointF grab = grabPoint();
    begin(grab);
    move(QPointF(kStage.width() + 60, grab.y()), {800, 0});
    EXPECT_EQ(stage().desktopCurrentDisplay(), QStringLiteral("Sim-2"));
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.02);
    EXPECT_TRUE(interaction().desktopDrag().desktopDragPendingOffsetRecalc())
        << "the grab is measured afresh";
    EXPECT_FALSE(interaction().desktopDrag().desktopRecentEdgePressure());
}

TEST_F(DesktopDragOnModel, PushedPastTheEndWithNoDisplayThereTheFigureStaysAndPushes)
{
    stage().setDesktopCompanionProgress(0.95);
    const QPointF grab = grabPoint();
    begin(grab);
    move(QPointF(kStage.width() + 60, grab.y()), {800, 0});
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 1);
    EXPECT_EQ(interaction().desktopDrag().desktopRecentEdgePressure(), DesktopCompanionFacing::right);
}

TEST_F(DesktopDragOnModel, WithoutARenderedFrameThereAreNoFigureBounds)
{
    EXPECT_FALSE(interaction().desktopFigureNormalizedBounds());
}

TEST_F(DesktopDragOnModel, TapsDuringADragAreNotDelivered)
{
    int taps = 0;
    QObject::connect(&interaction(), &DesktopInteractionController::desktopCompanionPrimaryTapped,
                     [&taps] { ++taps; });
    interaction().handleDesktopCompanionTap();
    begin(grabPoint());
    interaction().handleDesktopCompanionTap();
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace plumora::testing

// The desktop camera as the production composition builds it, on the Sim desktop and a virtual
// clock: the real capture services write real files into the test's pictures folder.

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Camera/CameraParts.h"
#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Camera/DesktopCameraFramingModel.h"
#include "PlumoraApp/Camera/DesktopCameraRecordingHudModel.h"
#include "PlumoraApp/Camera/DesktopCameraReviewModel.h"
#include "PlumoraApp/Camera/DesktopCameraVideoPlayerController.h"
#include "PlumoraApp/Camera/QtMediaVideoPlayer.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/FileManager/SimFileManagerReveal.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Share/SimShareServices.h"
#include "TestSupport/QmlViewHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QVideoSink>

#include <limits>

namespace plumora::testing {
namespace {

using Reason = DesktopCameraRecordingStopReason;

class CameraComposition : public CompanionWiring
{
protected:
    void SetUp() override
    {
        platform = makeSimPlatformServices(clock, &sim);
        readTestPacks();
        QDir().mkpath(paths.pictures());
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
        onDesktop(true);
        sim.screenCapture->setContent({{CaptureDisplay{QStringLiteral("Sim-1"), {0, 0, 1440, 900}, 1}}, {}});
        sim.permissions->setStatus(PlumoraPrivacyPermission::screenRecording,
                                   SystemPermissionStatus::granted);
    }

    DesktopCameraController& camera() { return *model->cameraParts().camera; }
    DesktopCameraFraming& cameraFraming() { return *model->cameraParts().framingState; }
    DesktopCameraPhoto& cameraPhoto() { return *model->cameraParts().photo; }
    DesktopCameraRecording& cameraRecording() { return *model->cameraParts().recording; }
    DesktopCameraReview& cameraReview() { return *model->cameraParts().reviewState; }
    DesktopCompanionStageState& stageState()
    {
        return *model->desktopSubsystemParts().stage->desktopStageState;
    }
    bool stageLayerMounted(const char* layer)
    {
        return stageState().mountedLayers().contains(QLatin1String(layer));
    }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    void onDesktop(bool desktop)
    {
        model->companionParts().companionScene->updateState([desktop](CompanionRuntimeState& state) {
            state.activePlacement = desktop ? CompanionPlacement::desktop : CompanionPlacement::notch;
        });
    }
    // Runs `task` as a view would start it, advancing the clock until it ends.
    void run(std::function<QCoro::Task<>(TaskContext)> body, Duration limit = std::chrono::seconds(20))
    {
        bool done = false;
        startTask(clock, nullptr, QStringLiteral("test"),
                  [&done, body](TaskContext context) -> QCoro::Task<> {
                      co_await body(context);
                      done = true;
                  });
        advanceUntil([&] { return done; }, limit);
        ASSERT_TRUE(done);
    }
    void advanceUntil(const std::function<bool()>& condition, Duration limit)
    {
        const Duration end = clock.monotonicNow() + limit;
        while (!condition() && clock.monotonicNow() < end) {
            clock.advance(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
        }
        // The recording's encoder and the trim run on workers: wait for them in real time too.
        waitUntil(condition, std::chrono::seconds(10));
    }
    void advance(Duration by)
    {
        const Duration end = clock.monotonicNow() + by;
        while (clock.monotonicNow() < end) {
            clock.advance(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
        }
    }
    void openAndTakePhoto()
    {
        camera().openDesktopCameraCapture();
        camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
        run([this](TaskContext context) { return camera().triggerDesktopCameraCapture(context, {}, {}); });
    }
    // Starts a full-screen recording; false where no encoder can run.
    bool startRecording()
    {
        camera().openDesktopCameraCapture();
        camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
        camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
        run([this](TaskContext context) { return camera().triggerDesktopCameraCapture(context, {}, {}); });
        return cameraRecording().isActive();
    }
    // The virtual clock kept in step with the real one, so that the encoder's workers keep up
    // and the clip holds every frame.
    void advanceInRealTime(Duration by)
    {
        QElapsedTimer real;
        real.start();
        const Duration end = clock.monotonicNow() + by;
        while (clock.monotonicNow() < end) {
            while (real.nsecsElapsed() < (clock.monotonicNow() - end + by).count())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            clock.advance(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
        }
    }
    // A recording of about two seconds stopped by the recording bar, under review.
    bool recordTwoSecondsAndStop(bool everyFrame = false)
    {
        if (!startRecording())
            return false;
        if (everyFrame)
            advanceInRealTime(std::chrono::milliseconds(2100));
        else
            advance(std::chrono::milliseconds(2100));
        model->cameraParts().recordingHud->stop();
        advanceUntil([this] { return cameraReview().current().has_value(); }, std::chrono::seconds(5));
        return cameraReview().current().has_value();
    }
    QString writeFile(const QString& name)
    {
        const QString path = paths.pictures() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }

    SimPlatform sim;
};

TEST_F(CameraComposition, OpeningFramesTheShotAndTheOverlayTakesClicks)
{
    camera().openDesktopCameraCapture();
    EXPECT_EQ(status(), QStringLiteral("Frame your shot"));
    EXPECT_TRUE(cameraFraming().presented());
    EXPECT_EQ(cameraFraming().mode(), DesktopCameraCaptureMode::photo);
    EXPECT_EQ(cameraFraming().area(), DesktopCameraCaptureArea::smartCrop);
    EXPECT_TRUE(model->desktopSubsystemParts()
                    .placement->desktopOverlay->overlayInteractionState()
                    .cameraCapturePresented);
    EXPECT_TRUE(stageLayerMounted("cameraCapture"));
    EXPECT_TRUE(stageState().facts().companionInteractionHeld) << "the figure takes the frame's clicks";
    EXPECT_TRUE(stageState().facts().radialControlsHeld);
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopInteractionHoldUntil() >
                clock.now());

    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::trackCompanion);
    cameraFraming().storeCropFrame(QRectF(0, 0, 200, 200), QPointF(500, 500));
    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::photo);
    EXPECT_EQ(cameraFraming().area(), DesktopCameraCaptureArea::smartCrop) << "Track is video only";
    EXPECT_EQ(cameraFraming().cropSize(), QSizeF(200, 200)) << "switching mode keeps the crop";
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::trackCompanion);
    EXPECT_EQ(cameraFraming().area(), DesktopCameraCaptureArea::smartCrop);

    // Opening again starts from a clean state.
    camera().closeDesktopCameraCapture(false);
    EXPECT_FALSE(model->desktopSubsystemParts()
                     .placement->desktopOverlay->overlayInteractionState()
                     .cameraCapturePresented);
    camera().openDesktopCameraCapture();
    EXPECT_EQ(cameraFraming().cropSize(), QSizeF(360, 360));
    EXPECT_EQ(cameraFraming().cropOffset(), QSizeF(0, 0));
}

// A friend's gift, an arriving emoji, a help card or a reward's reveal would show in the shot or
// cover the framing: the overlay root holds them back while the camera frames or reviews.
TEST_F(CameraComposition, TheCompanionsOverlaysWaitWhileTheCameraFramesOrReviews)
{
    const auto surfacesFree = [this] {
        return model->desktopSubsystemParts().stage->overlayRoot->companionOverlaySurfacesMountable();
    };
    ASSERT_TRUE(surfacesFree());
    camera().openDesktopCameraCapture();
    EXPECT_FALSE(surfacesFree()) << "the framing is up";
    camera().closeDesktopCameraCapture(false);
    EXPECT_TRUE(surfacesFree());

    openAndTakePhoto();
    ASSERT_TRUE(cameraReview().current());
    EXPECT_FALSE(surfacesFree()) << "the review is open";
    cameraReview().finish(false);
    EXPECT_TRUE(surfacesFree());
}

TEST_F(CameraComposition, InTheNotchOrAsAGuestTheCameraDoesNotOpen)
{
    onDesktop(false);
    camera().openDesktopCameraCapture();
    EXPECT_FALSE(cameraFraming().presented());

    onDesktop(true);
    PlumoraUserProfile guest;
    model->stateParts().access->setUserProfile(guest);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(guest, false));
    camera().openDesktopCameraCapture();
    EXPECT_FALSE(cameraFraming().presented());
    // A capture a guest starts sends them to account creation and writes nothing.
    run([this](TaskContext context) { return cameraPhoto().capture(context, std::nullopt, true); });
    EXPECT_FALSE(cameraReview().current());
    EXPECT_TRUE(QDir(paths.pictures()).isEmpty());
    EXPECT_EQ(
        model->accountParts().account->profileAuth()->statusMessage(),
        std::optional<QString>(QStringLiteral("Create an account to capture and share Fablewisp media.")));
}

TEST_F(CameraComposition, APhotoIsSavedReviewedAndFlashed)
{
    openAndTakePhoto();
    ASSERT_TRUE(cameraReview().current());
    const DesktopCapturedMediaReview review = *cameraReview().current();
    EXPECT_EQ(status(), QStringLiteral("Photo ready"));
    EXPECT_EQ(review.kind, DesktopCapturedMediaKind::photo);
    EXPECT_EQ(review.fileURL, review.originalFileURL);
    EXPECT_EQ(review.durationSeconds, 0);
    EXPECT_TRUE(QFileInfo(review.fileURL.toLocalFile()).isFile());
    EXPECT_TRUE(
        QFileInfo(review.fileURL.toLocalFile()).fileName().startsWith(QStringLiteral("Fablewisp Photo ")));
    EXPECT_FALSE(cameraFraming().presented());
    EXPECT_FALSE(cameraFraming().chromeSuppressed());
    EXPECT_FALSE(cameraReview().trim().range());
    EXPECT_TRUE(
        model->desktopSubsystemParts().placement->desktopOverlay->overlayInteractionState().cameraReviewOpen);

    EXPECT_TRUE(stageLayerMounted("cameraReview"));
    EXPECT_FALSE(stageLayerMounted("cameraCapture"));
    EXPECT_TRUE(stageState().facts().companionInteractionHeld) << "the review takes the figure's clicks";

    EXPECT_GT(cameraPhoto().flashOpacity(), 0);
    EXPECT_TRUE(stageLayerMounted("cameraFlash")) << "the stage draws no flash";
    advance(std::chrono::milliseconds(400));
    EXPECT_EQ(cameraPhoto().flashOpacity(), 0);
    EXPECT_FALSE(stageLayerMounted("cameraFlash"));
}

// The flash is the camera's layer of the stage, loaded only for a photo and drawn above the others.
TEST_F(CameraComposition, ThePhotosFlashIsDrawnOverTheStage)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(
        QStringLiteral("Plumora.Desktop.Stage"), QStringLiteral("DesktopCompanionStageView"),
        {{"stageState", QVariant::fromValue<QObject*>(&stageState())}}, {1000, 700}));
    EXPECT_EQ(view.findItem(QStringLiteral("stageCameraFlash")), nullptr)
        << "the flash loaded before a photo";

    openAndTakePhoto();
    QQuickItem* flash = view.findItem(QStringLiteral("stageCameraFlash"));
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->opacity(), cameraPhoto().flashOpacity());
    EXPECT_EQ(flash->width(), 1000);
    EXPECT_EQ(view.findItem(QStringLiteral("stageLayer_cameraFlash"))->z(), 12);
    EXPECT_GT(view.findItem(QStringLiteral("stageLayer_cameraFlash"))->z(),
              view.findItem(QStringLiteral("stageLayer_cameraReview"))->z());
}

// The framing's controls leave the stage before the first frame is taken, and come back when the
// capture ends.
TEST_F(CameraComposition, TheControlsLeaveTheStageWhileARecordingStarts)
{
    const auto stageHidesControls = [this] { return stageState().facts().chromeSuppressed; };
    camera().openDesktopCameraCapture();
    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
    bool started = false;
    startTask(clock, nullptr, QStringLiteral("record"), [&](TaskContext context) -> QCoro::Task<> {
        co_await camera().triggerDesktopCameraCapture(context, {}, {});
        started = true;
    });
    advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(cameraFraming().presented()) << "the framing is still up during the wait";
    EXPECT_TRUE(stageHidesControls());
    EXPECT_FALSE(stageLayerMounted("cameraCapture")) << "the framing stands aside for the shot";

    advanceUntil([&] { return started; }, std::chrono::seconds(5));
    ASSERT_TRUE(started);
    if (cameraRecording().isActive())
        run([this](TaskContext) { return cameraRecording().stop(Reason::userStop, true); });
    EXPECT_FALSE(stageHidesControls());
}

TEST_F(CameraComposition, ARefusedGrantSaysSoSpotlightsTheRowAndReopensTheFraming)
{
    sim.permissions->setStatus(PlumoraPrivacyPermission::screenRecording,
                               SystemPermissionStatus::notDetermined);
    sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::screenRecording, false);
    openAndTakePhoto();
    EXPECT_EQ(status(),
              QStringLiteral("Fablewisp needs Screen Recording access before it can save a photo."));
    EXPECT_FALSE(cameraReview().current());
    EXPECT_TRUE(cameraFraming().presented()) << "the framing comes back to try again";
    EXPECT_EQ(model->menuParts().menu->highlightedPermission(),
              std::optional(PlumoraPrivacyPermission::screenRecording));

    // A capture started with the camera closed does not reopen it.
    camera().closeDesktopCameraCapture(false);
    run([this](TaskContext context) { return cameraPhoto().capture(context, std::nullopt, true); });
    EXPECT_FALSE(cameraFraming().presented());

    // Granted, the same capture saves a photo; nothing asks again.
    sim.permissions->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
    const int prompts = sim.permissions->prompts();
    openAndTakePhoto();
    EXPECT_TRUE(cameraReview().current());
    EXPECT_EQ(sim.permissions->prompts(), prompts);
}

TEST_F(CameraComposition, TheReviewCopiesRevealsSharesAndDiscards)
{
    openAndTakePhoto();
    ASSERT_TRUE(cameraReview().current());
    const QString path = cameraReview().current()->fileURL.toLocalFile();

    EXPECT_TRUE(cameraReview().copyPath());
    EXPECT_EQ(sim.pasteboard->text(), path);
    EXPECT_EQ(status(), QStringLiteral("Copied photo path"));
    sim.pasteboard->setRefuses(true);
    EXPECT_FALSE(cameraReview().copyPath());
    EXPECT_EQ(status(), QStringLiteral("Fablewisp couldn't copy the photo path"));

    cameraReview().revealInFileManager();
    ASSERT_EQ(sim.fileManager->revealed().size(), 1u);
    EXPECT_EQ(sim.fileManager->revealed().front(), QStringList{path});
    EXPECT_EQ(status(), QStringLiteral("Revealed photo in the file manager"));

    cameraReview().share(DesktopCameraShareTarget::copy);
    EXPECT_EQ(status(), QStringLiteral("Fablewisp couldn't copy the photo"));
    sim.pasteboard->setRefuses(false);
    cameraReview().share(DesktopCameraShareTarget::copy);
    EXPECT_EQ(sim.pasteboard->file(), path);
    EXPECT_EQ(status(), QStringLiteral("Copied the photo"));

    cameraReview().share(DesktopCameraShareTarget::open);
    EXPECT_EQ(sim.shareServices->opened(), std::vector<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(status(), QStringLiteral("Opened the photo"));
    sim.shareServices->setOpens(false);
    cameraReview().share(DesktopCameraShareTarget::open);
    EXPECT_EQ(status(), QStringLiteral("No program here opens the photo"));

    cameraReview().share(DesktopCameraShareTarget::folder);
    EXPECT_EQ(sim.fileManager->revealed().size(), 2u);

    EXPECT_FALSE(cameraReview().offersShare(DesktopCameraShareTarget::mail)) << "no mail program";
    sim.shareServices->setAvailable(ShareService::composeEmail, true);
    ASSERT_TRUE(cameraReview().canShare(DesktopCameraShareTarget::mail));
    cameraReview().share(DesktopCameraShareTarget::mail);
    EXPECT_EQ(status(), QStringLiteral("Opened an email with the photo"));
    ASSERT_EQ(sim.shareServices->performed().size(), 1u);

    cameraReview().discard();
    EXPECT_EQ(status(), QStringLiteral("Discarded photo"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(cameraReview().current());
    // With the file gone, copying still puts the path on the clipboard.
    EXPECT_FALSE(cameraReview().copyPath()) << "no review, nothing to copy";
}

TEST_F(CameraComposition, HardInterruptionsCloseTheFramingAndTheReviewWithTheirSentences)
{
    camera().openDesktopCameraCapture();
    run([this](TaskContext) {
        return camera().handleDesktopCameraHardInterruption(
            Reason::macInactive, QStringLiteral("Camera closed when the computer went inactive"),
            QStringLiteral("Camera review closed"));
    });
    EXPECT_FALSE(cameraFraming().presented());
    EXPECT_EQ(status(), QStringLiteral("Camera closed when the computer went inactive"));

    openAndTakePhoto();
    ASSERT_TRUE(cameraReview().current());
    const QString path = cameraReview().current()->fileURL.toLocalFile();
    run([this](TaskContext) {
        return camera().handleDesktopCameraHardInterruption(
            Reason::macSleep, QStringLiteral("framing"),
            QStringLiteral("Camera review closed when the computer went to sleep"));
    });
    EXPECT_FALSE(cameraReview().current());
    EXPECT_EQ(status(), QStringLiteral("Camera review closed when the computer went to sleep"));
    EXPECT_TRUE(QFileInfo::exists(path)) << "ending the review keeps the file";
}

TEST_F(CameraComposition, OurOwnWindowsNeverInterruptAndFullscreenBeatsMeeting)
{
    const auto snapshot = [](const char* name, std::optional<QString> id) {
        ContextSnapshot s;
        s.frontmostApplicationName = QString::fromLatin1(name);
        s.frontmostBundleIdentifier = std::move(id);
        return s;
    };
    EXPECT_TRUE(
        camera().desktopCameraShouldIgnoreContextInterruption(snapshot("FABLEWISP helper", std::nullopt)));
    EXPECT_TRUE(camera().desktopCameraShouldIgnoreContextInterruption(snapshot("Plumora", std::nullopt)));
    EXPECT_TRUE(camera().desktopCameraShouldIgnoreContextInterruption(
        snapshot("x", QStringLiteral(" com.plumora.placeholder.tool "))));
    EXPECT_FALSE(camera().desktopCameraShouldIgnoreContextInterruption(
        snapshot("Zoom", QStringLiteral("us.zoom.Zoom"))));

    // A window covering the whole screen in front ends the framing with the fullscreen sentence.
    camera().openDesktopCameraCapture();
    ContextSnapshot front = snapshot("Zoom Meeting", QStringLiteral("us.zoom.Zoom"));
    front.frontmostWindowTitle = QStringLiteral("Zoom Meeting");
    front.frontmostWindowFrame = ContextScreenRect::fromRect(QRectF(0, 0, 1440, 900));
    model->desktopAutonomyParts().desktopContext->applyContextSnapshot(front, std::nullopt, false);
    advance(std::chrono::milliseconds(20));
    EXPECT_FALSE(cameraFraming().presented());
    EXPECT_EQ(status(), QStringLiteral("Camera closed when a fullscreen window took over"));
}

TEST_F(CameraComposition, AVideoStopsOnceAtTheLimitOpensItsReviewAndTrims)
{
    camera().openDesktopCameraCapture();
    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
    run([this](TaskContext context) { return camera().triggerDesktopCameraCapture(context, {}, {}); });
    if (!cameraRecording().isActive())
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    EXPECT_EQ(status(), QStringLiteral("Recording video"));
    EXPECT_TRUE(cameraRecording().hasSession());
    EXPECT_FALSE(stageLayerMounted("cameraCapture")) << "a recording hides the framing";
    EXPECT_FALSE(stageState().facts().companionInteractionHeld) << "a recording gives the figure back";
    EXPECT_TRUE(stageState().facts().radialControlsHeld);
    EXPECT_FALSE(
        model->desktopSubsystemParts()
            .placement->desktopOverlay->overlayInteractionState()
            .cameraCapturePresented &&
        !model->desktopSubsystemParts().placement->desktopOverlay->overlayInteractionState().cameraRecording);

    // Closing is refused while recording.
    camera().closeDesktopCameraCapture(true);
    EXPECT_EQ(status(), QStringLiteral("Stop recording before closing"));

    advanceUntil([this] { return cameraReview().current().has_value(); }, std::chrono::seconds(14));
    ASSERT_TRUE(cameraReview().current());
    EXPECT_EQ(status(), QStringLiteral("Video reached the 12-second limit"));
    const DesktopCapturedMediaReview review = *cameraReview().current();
    EXPECT_EQ(review.kind, DesktopCapturedMediaKind::video);
    EXPECT_GE(review.durationSeconds, 1);
    EXPECT_EQ(cameraReview().trim().range(),
              std::optional(DesktopCameraVideoTrimState{0, 1, review.durationSeconds}));
    EXPECT_FALSE(cameraRecording().hasSession());
    EXPECT_FALSE(cameraRecording().stopPending());

    // The whole clip is refused; a shorter one is saved, and a second trim replaces the first.
    run([this](TaskContext) { return cameraReview().exportTrimmed(); });
    EXPECT_EQ(status(), QStringLiteral("Adjust the trim handles to save a shorter clip"));
    cameraReview().updateVideoTrim(0.5, std::nullopt);
    run([this](TaskContext) { return cameraReview().exportTrimmed(); });
    ASSERT_EQ(status(), QStringLiteral("Trimmed video saved"));
    const QUrl firstTrim = cameraReview().current()->fileURL;
    EXPECT_NE(firstTrim, review.originalFileURL);
    cameraReview().updateVideoTrim(0.5, std::nullopt);
    run([this](TaskContext) { return cameraReview().exportTrimmed(); });
    ASSERT_EQ(status(), QStringLiteral("Trimmed video saved"));
    EXPECT_FALSE(QFileInfo::exists(firstTrim.toLocalFile())) << "the earlier trim is replaced";
    EXPECT_TRUE(QFileInfo::exists(review.originalFileURL.toLocalFile())) << "the recording stays";
    EXPECT_EQ(cameraReview().current()->originalFileURL, review.originalFileURL);

    // Discarding a trimmed clip takes the recording with it.
    const QUrl secondTrim = cameraReview().current()->fileURL;
    cameraReview().discard();
    EXPECT_EQ(status(), QStringLiteral("Discarded video"));
    EXPECT_FALSE(QFileInfo::exists(review.originalFileURL.toLocalFile()));
    EXPECT_FALSE(QFileInfo::exists(secondTrim.toLocalFile()));
}

TEST_F(CameraComposition, AStopForBlockedCaptureLeavesNoFileAndADoubleStopStopsOnce)
{
    camera().openDesktopCameraCapture();
    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
    run([this](TaskContext context) { return camera().triggerDesktopCameraCapture(context, {}, {}); });
    if (!cameraRecording().isActive())
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    advance(std::chrono::milliseconds(300));

    bool first = false;
    bool second = false;
    startTask(clock, nullptr, QStringLiteral("stop"), [&](TaskContext) -> QCoro::Task<> {
        co_await cameraRecording().stop(Reason::captureBlocked, true);
        first = true;
    });
    startTask(clock, nullptr, QStringLiteral("stop again"), [&](TaskContext) -> QCoro::Task<> {
        co_await cameraRecording().stop(Reason::userStop, true);
        second = true;
    });
    EXPECT_TRUE(second) << "the second stop returns at once";
    advanceUntil([&] { return first; }, std::chrono::seconds(5));
    ASSERT_TRUE(first);
    EXPECT_EQ(status(), QStringLiteral("Video stopped because capture is blocked here"));
    EXPECT_FALSE(cameraReview().current());
    EXPECT_TRUE(QDir(paths.pictures()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no file is left";
}

TEST_F(CameraComposition, AScreensaverDuringARecordingStopsItThenClosesItsReviewAndKeepsTheFile)
{
    camera().openDesktopCameraCapture();
    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
    run([this](TaskContext context) { return camera().triggerDesktopCameraCapture(context, {}, {}); });
    if (!cameraRecording().isActive())
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    advance(std::chrono::milliseconds(1200));
    QStringList sentences;
    QObject::connect(model->settingsParts().status.get(), &AppStatusModel::statusMessageChanged,
                     [&] { sentences << status(); });
    run([this](TaskContext) {
        return camera().handleDesktopCameraHardInterruption(
            Reason::macInactive, QStringLiteral("Camera closed when the computer went inactive"),
            QStringLiteral("Camera review closed when the computer went inactive"));
    });
    EXPECT_TRUE(sentences.contains(QStringLiteral("Video stopped when the computer went inactive")))
        << sentences.join('|').toStdString();
    EXPECT_EQ(status(), QStringLiteral("Camera review closed when the computer went inactive"));
    EXPECT_FALSE(cameraReview().current());
    const QStringList videos =
        QDir(paths.pictures()).entryList({QStringLiteral("Fablewisp Video *")}, QDir::Files);
    EXPECT_EQ(videos.size(), 1);
}

TEST_F(CameraComposition, AnInterruptionDuringATrimSaveClosesTheReviewWhenTheSaveEnds)
{
    camera().openDesktopCameraCapture();
    camera().setDesktopCameraCaptureMode(DesktopCameraCaptureMode::video);
    camera().setDesktopCameraCaptureArea(DesktopCameraCaptureArea::fullScreen);
    run([this](TaskContext context) { return camera().triggerDesktopCameraCapture(context, {}, {}); });
    if (!cameraRecording().isActive())
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    advance(std::chrono::milliseconds(2500));
    run([this](TaskContext) { return cameraRecording().stop(Reason::userStop, true); });
    ASSERT_TRUE(cameraReview().current());
    EXPECT_EQ(status(), QStringLiteral("Video ready"));

    cameraReview().updateVideoTrim(0.4, std::nullopt);
    bool saved = false;
    startTask(clock, nullptr, QStringLiteral("save"), [&](TaskContext) -> QCoro::Task<> {
        co_await cameraReview().exportTrimmed();
        saved = true;
    });
    ASSERT_TRUE(cameraReview().trim().exportPending());
    cameraReview().finish(true);
    EXPECT_EQ(status(), QStringLiteral("Wait for the trim to finish saving"));
    run([this](TaskContext) {
        return camera().handleDesktopCameraHardInterruption(
            Reason::macSleep, QStringLiteral("framing"),
            QStringLiteral("Camera review closed when the computer went to sleep"));
    });
    EXPECT_TRUE(cameraReview().current()) << "the review waits for the save";
    advanceUntil([&] { return saved; }, std::chrono::seconds(5));
    ASSERT_TRUE(saved);
    EXPECT_FALSE(cameraReview().current());
    EXPECT_EQ(status(), QStringLiteral("Camera review closed when the computer went to sleep"));
}

TEST_F(CameraComposition, SigningOutClosesTheFraming)
{
    camera().openDesktopCameraCapture();
    ASSERT_TRUE(cameraFraming().presented());
    run([this](TaskContext) {
        return model->companionLifecycleParts().companionRemoval->removeActiveCompanionForSignedOutSession(
            false);
    });
    EXPECT_FALSE(cameraFraming().presented());
    EXPECT_FALSE(model->desktopSubsystemParts()
                     .placement->desktopOverlay->overlayInteractionState()
                     .cameraCapturePresented);
}

// --- The framing overlay's and the review sheet's models

TEST_F(CameraComposition, TheFramingOffersTwoAreasForAPhotoAndThreeForAVideo)
{
    DesktopCameraFramingModel& framing = *model->cameraParts().framing;
    framing.open();
    ASSERT_TRUE(framing.presented());
    const auto ids = [&] {
        QStringList out;
        for (const QVariant& row : framing.areaButtons())
            out.append(row.toMap().value(QStringLiteral("id")).toString());
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("fullScreen"), QStringLiteral("smartCrop")}));
    EXPECT_EQ(framing.captureTitle(), QStringLiteral("Capture"));
    EXPECT_EQ(framing.hint(), QStringLiteral("Drag corners to resize. Drag center to move."));
    framing.selectMode(QStringLiteral("video"));
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("fullScreen"), QStringLiteral("smartCrop"),
                                  QStringLiteral("trackCompanion")}));
    EXPECT_EQ(framing.captureTitle(), QStringLiteral("Record"));
    EXPECT_TRUE(framing.captureDestructive());
    framing.selectArea(QStringLiteral("trackCompanion"));
    EXPECT_EQ(framing.hint(), QStringLiteral("Auto-follows companion as they move."));
    framing.selectMode(QStringLiteral("photo"));
    EXPECT_EQ(framing.area(), QStringLiteral("smartCrop")) << "Track is for video only";
    framing.close();
    EXPECT_FALSE(framing.presented());
}

TEST_F(CameraComposition, ACropDragIsStoredOnlyOnReleaseAndTheHoldIsNeverShortened)
{
    DesktopCameraFramingModel& framing = *model->cameraParts().framing;
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    framing.open();
    framing.setStageSize({1440, 900});
    framing.setCompanionFrame({600, 500, 200, 200});
    EXPECT_EQ(framing.cropRect(), QRectF(520, 420, 360, 360));

    const QDateTime later = clock.now().addSecs(600);
    stage.setDesktopInteractionHoldUntil(later);
    framing.dragMove(100, -50);
    EXPECT_EQ(framing.cropRect(), QRectF(620, 370, 360, 360));
    EXPECT_EQ(cameraFraming().cropOffset(), QSizeF(0, 0)) << "stored during the drag";
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), std::optional(later)) << "a longer hold was shortened";
    framing.endDrag();
    EXPECT_EQ(cameraFraming().cropOffset(), QSizeF(100, -50));
    EXPECT_EQ(framing.cropRect(), QRectF(620, 370, 360, 360)) << "drawn where it was let go";

    stage.setDesktopInteractionHoldUntil(clock.now());
    framing.dragCorner(0, 300, 0);
    EXPECT_EQ(framing.cropRect(), QRectF(820, 370, 160, 360)) << "the minimum side holds the right edge";
    EXPECT_EQ(cameraFraming().cropSize(), QSizeF(360, 360));
    framing.endDrag();
    EXPECT_EQ(cameraFraming().cropSize(), QSizeF(160, 360));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), std::optional(clock.now().addSecs(30)));

    // The frame travels with the companion between drags.
    framing.setCompanionFrame({700, 500, 200, 200});
    EXPECT_EQ(framing.cropRect(), QRectF(920, 370, 160, 360));
}

TEST(DesktopCameraReviewModel, DurationsRoundUpToWholeSeconds)
{
    const std::vector<std::pair<double, QString>> cases = {
        {0, "0:00"},
        {-3, "0:00"},
        {0.2, "0:01"},
        {12.2, "0:13"},
        {59.5, "1:00"},
        {75, "1:15"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DesktopCameraReviewModel::formattedDuration(seconds), text) << seconds;
}

TEST_F(CameraComposition, ThePhotoReviewShowsItsBadgesTilesAndAShortCopyConfirmation)
{
    DesktopCameraReviewModel& review = *model->cameraParts().review;
    openAndTakePhoto();
    ASSERT_TRUE(review.open());
    EXPECT_TRUE(review.isPhoto());
    EXPECT_TRUE(QFileInfo(review.savedPath()).isFile());
    EXPECT_FALSE(review.derivedClip());
    QStringList badges;
    for (const QVariant& row : review.badges())
        badges.append(row.toMap().value(QStringLiteral("text")).toString());
    EXPECT_EQ(badges, (QStringList{QStringLiteral("Photo"), QStringLiteral("Full Screen")}));
    // Only what this desktop does with a file: no mail program here, so no e-mail tile.
    QStringList tiles;
    for (const QVariant& row : review.shareTiles())
        if (row.toMap().value(QStringLiteral("enabled")).toBool())
            tiles.append(row.toMap().value(QStringLiteral("title")).toString());
    EXPECT_EQ(tiles, (QStringList{QStringLiteral("Open"), QStringLiteral("Copy"),
                                  QStringLiteral("Show in Folder")}));
    EXPECT_EQ(review.shareTiles().size(), 3);

    review.copyPath();
    EXPECT_TRUE(review.pathCopied());
    advance(std::chrono::milliseconds(1000));
    review.copyPath();
    advance(std::chrono::milliseconds(500));
    EXPECT_FALSE(review.pathCopied()) << "a second copy extended the confirmation";

    const QString path = review.savedPath();
    review.dismiss();
    EXPECT_FALSE(review.open());
    EXPECT_TRUE(QFileInfo(path).isFile()) << "Done keeps the photo";
}

TEST_F(CameraComposition, AScrimTapClosesTheFramingAndAToolbarTapDoesNot)
{
    DesktopCameraFramingModel& framing = *model->cameraParts().framing;
    framing.open();
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(QStringLiteral("Plumora.Camera"),
                                    QStringLiteral("DesktopCameraCaptureOverlay"),
                                    {{"model", QVariant::fromValue<QObject*>(&framing)}}, {1200, 800}));
    EXPECT_NE(view.findItem(QStringLiteral("cameraArea_fullScreen")), nullptr);
    EXPECT_NE(view.findItem(QStringLiteral("cameraArea_smartCrop")), nullptr);
    EXPECT_EQ(view.findItem(QStringLiteral("cameraArea_trackCompanion")), nullptr) << "Track in photo mode";

    ASSERT_TRUE(view.click(QStringLiteral("cameraHint")));
    EXPECT_TRUE(framing.presented()) << "a tap on the hint closed the camera";
    ASSERT_TRUE(view.click(QStringLiteral("cameraCropMoveArea")));
    EXPECT_TRUE(framing.presented()) << "a tap inside the crop frame closed the camera";
    ASSERT_TRUE(view.click(QStringLiteral("cameraScrim")));
    EXPECT_FALSE(framing.presented());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CameraComposition, TheReviewSheetShowsThePhotoAndDoneEndsIt)
{
    openAndTakePhoto();
    DesktopCameraReviewModel& review = *model->cameraParts().review;
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(QStringLiteral("Plumora.Camera"),
                                    QStringLiteral("DesktopCameraReviewSheet"),
                                    {{"model", QVariant::fromValue<QObject*>(&review)}}, {1200, 800}));
    EXPECT_TRUE(view.waitFor([&] {
        QQuickItem* photo = view.findItem(QStringLiteral("cameraReviewPhoto"));
        return photo && photo->isVisible();
    })) << "the photo did not show";
    EXPECT_EQ(view.property(QStringLiteral("cameraReviewSavedPath"), "text").toString(), review.savedPath());
    ASSERT_TRUE(view.click(QStringLiteral("cameraReviewDone")));
    EXPECT_FALSE(review.open());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CameraComposition, TheRecordingBarCountsShowsTheAreaAndStopsOnce)
{
    DesktopCameraRecordingHudModel& hud = *model->cameraParts().recordingHud;
    EXPECT_FALSE(hud.recording());
    if (!startRecording())
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    EXPECT_TRUE(hud.recording());
    EXPECT_EQ(hud.elapsedText(), QStringLiteral("REC  00:00"));
    EXPECT_EQ(hud.areaTitle(), QStringLiteral("Full Screen"));
    EXPECT_EQ(hud.areaSymbol(), QStringLiteral("rectangle.inset.filled"));
    advance(std::chrono::milliseconds(1300));
    EXPECT_EQ(hud.elapsedText(), QStringLiteral("REC  00:01"));
    EXPECT_TRUE(hud.dotLit());
    advance(std::chrono::milliseconds(400));
    EXPECT_FALSE(hud.dotLit()) << "the dot is dim in the second half of a second";

    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(QStringLiteral("Plumora.Camera"),
                                    QStringLiteral("DesktopCameraRecordingBar"),
                                    {{"model", QVariant::fromValue<QObject*>(&hud)}}, {1200, 60}));
    EXPECT_EQ(view.property(QStringLiteral("cameraRecordingElapsed"), "text").toString(),
              QStringLiteral("REC  00:01"));
    EXPECT_TRUE(view.property(QStringLiteral("cameraRecordingStop"), "enabled").toBool());
    ASSERT_TRUE(view.click(QStringLiteral("cameraRecordingStop")));
    EXPECT_TRUE(hud.stopping());
    EXPECT_EQ(view.property(QStringLiteral("cameraRecordingStopTitle"), "text").toString(),
              QStringLiteral("Stopping…"));
    EXPECT_FALSE(view.property(QStringLiteral("cameraRecordingStop"), "enabled").toBool())
        << "Stop stays pressable while stopping";
    hud.stop(); // a second press while stopping does nothing
    advanceUntil([this] { return cameraReview().current().has_value(); }, std::chrono::seconds(5));
    ASSERT_TRUE(cameraReview().current());
    EXPECT_EQ(status(), QStringLiteral("Video ready"));
    EXPECT_FALSE(hud.recording());
    EXPECT_EQ(QDir(paths.pictures()).entryList({QStringLiteral("Fablewisp Video *")}, QDir::Files).size(), 1);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CameraComposition, TheVideoReviewTrimsByAnchoredDragsAndSavesAClipBesideTheOriginal)
{
    if (!recordTwoSecondsAndStop(true))
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    DesktopCameraReviewModel& review = *model->cameraParts().review;
    EXPECT_FALSE(review.isPhoto());
    EXPECT_TRUE(review.trimmingShown());
    EXPECT_FALSE(review.trimChanged());
    EXPECT_FALSE(review.saveTrimEnabled());
    ASSERT_NE(review.player(), nullptr);
    EXPECT_EQ(review.player()->currentFile(), std::optional(review.fileUrl())) << "the clip is not loaded";

    // The end handle follows the pointer from where it stood when the drag began.
    review.dragTrimHandle(false, -100, 400);
    review.dragTrimHandle(false, -200, 400);
    EXPECT_DOUBLE_EQ(review.trimEndFraction(), 0.5);
    review.endTrimDrag(false);
    EXPECT_TRUE(review.trimChanged());
    EXPECT_TRUE(review.saveTrimEnabled());
    EXPECT_EQ(review.trimEndText(), DesktopCameraReviewModel::formattedTrimTime(
                                        0.5 * cameraReview().trim().range()->durationSeconds));
    EXPECT_EQ(review.player()->currentTrimRange().endSeconds,
              0.5 * cameraReview().trim().range()->durationSeconds)
        << "the player loops inside the new range";

    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(QStringLiteral("Plumora.Camera"),
                                    QStringLiteral("DesktopCameraReviewSheet"),
                                    {{"model", QVariant::fromValue<QObject*>(&review)}}, {1200, 900}));
    EXPECT_TRUE(view.findItem(QStringLiteral("cameraReviewVideo"))->isVisible());
    // The first picture waits for Qt's media backend to load (at the first clip) and FFmpeg to
    // decode a frame: seconds on a loaded machine.
    EXPECT_TRUE(view.waitFor(
        [&] { return view.property(QStringLiteral("cameraReviewVideoPicture"), "showingPicture").toBool(); },
        std::chrono::seconds(15)))
        << "the clip's picture never showed";
    EXPECT_TRUE(view.findItem(QStringLiteral("cameraReviewTrimCard"))->isVisible());
    EXPECT_TRUE(view.findItem(QStringLiteral("cameraReviewResetTrim"))->isVisible());
    EXPECT_EQ(view.findItem(QStringLiteral("cameraReviewPhoto"))->isVisible(), false);

    const QUrl original = review.fileUrl();
    ASSERT_TRUE(view.click(QStringLiteral("cameraReviewSaveTrim")));
    EXPECT_TRUE(review.saving());
    EXPECT_EQ(view.property(QStringLiteral("cameraReviewSaveTrimTitle"), "text").toString(),
              QStringLiteral("Saving…"));
    // While saving, handles report nothing.
    review.dragTrimHandle(true, 100, 400);
    EXPECT_DOUBLE_EQ(review.trimStartFraction(), 0);
    advanceUntil([&] { return !review.saving(); }, std::chrono::seconds(10));
    ASSERT_EQ(status(), QStringLiteral("Trimmed video saved"));
    EXPECT_TRUE(review.derivedClip());
    EXPECT_EQ(review.trimExplanation(),
              QStringLiteral("Save Trim creates another derived clip and keeps the original recording."));
    EXPECT_TRUE(QFileInfo::exists(original.toLocalFile()));
    EXPECT_EQ(review.player()->currentFile(), std::optional(review.fileUrl()))
        << "the player kept the old clip";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CameraComposition, TheTrimCountsAsChangedOnlyPastTheThresholds)
{
    if (!recordTwoSecondsAndStop())
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    DesktopCameraReviewModel& review = *model->cameraParts().review;
    const double duration = cameraReview().trim().range()->durationSeconds;
    const struct
    {
        double start;
        double end;
        bool changed;
    } rows[] = {{0.0005, 0.9995, false}, {0.0006, 1.0, true}, {0, 0.9994, true}, {0, 1, false}};
    for (const auto& row : rows) {
        cameraReview().trim().showWholeClipOf(cameraReview().current());
        cameraReview().updateVideoTrim(row.start, row.end);
        ASSERT_EQ(*cameraReview().trim().range(),
                  (DesktopCameraVideoTrimState{row.start, row.end, duration}));
        EXPECT_EQ(review.trimChanged(), row.changed) << row.start << " to " << row.end;
        EXPECT_EQ(review.saveTrimEnabled(), row.changed);
    }
}

TEST_F(CameraComposition, TheCompanionGoingIntoTheNotchEndsTheFramingAndTheReview)
{
    camera().openDesktopCameraCapture();
    ASSERT_TRUE(cameraFraming().presented());
    onDesktop(false);
    EXPECT_FALSE(cameraFraming().presented());

    onDesktop(true);
    openAndTakePhoto();
    ASSERT_TRUE(cameraReview().isOpen());
    onDesktop(true); // no change: nothing happens
    EXPECT_TRUE(cameraReview().isOpen());
    onDesktop(false);
    EXPECT_FALSE(cameraReview().isOpen());
    EXPECT_EQ(QDir(paths.pictures()).entryList({QStringLiteral("Fablewisp Photo *")}, QDir::Files).size(), 1)
        << "the photo stays";
}

// The clip plays through Qt's own player, offscreen, and a trim range keeps it looping inside.
TEST_F(CameraComposition, ARealClipLoopsInsideItsTrimRange)
{
    if (!recordTwoSecondsAndStop(true))
        GTEST_SKIP() << "no video encoder here: " << status().toStdString();
    const QUrl file = cameraReview().current()->fileURL;
    const double duration = cameraReview().trim().range()->durationSeconds;
    cameraReview().finish(false);

    auto* qtPlayer = new QtMediaVideoPlayer;
    DesktopCameraVideoPlayerController player(std::unique_ptr<DesktopCameraVideoPlayer>(qtPlayer), clock);
    // Where the view's VideoOutput would take the pictures.
    QVideoSink sink;
    player.attachVideoOutput(&sink);
    const DesktopCameraVideoTrimState trim{0.25, 0.6, duration};
    player.setInWindow(true);
    player.configure(file, trim);
    const double start = trim.startFraction * duration;
    const double end = trim.endFraction * duration;
    double latest = -1;
    double highest = -1;
    int loops = 0;
    QElapsedTimer real;
    real.start();
    // Twice round: a loop that stalls after its first jump back shows here.
    while (real.elapsed() < 6000 && loops < 2) {
        clock.advance(std::chrono::milliseconds(10));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const double now = qtPlayer->positionSeconds();
        if (!std::isfinite(now) || !qtPlayer->playing())
            continue;
        if (now + 0.1 < latest)
            ++loops;
        latest = now;
        highest = std::max(highest, now);
    }
    ASSERT_GE(highest, 0) << "the clip never played";
    EXPECT_EQ(loops, 2) << "the clip did not loop on; it reached " << highest << " s of " << duration;
    EXPECT_LE(highest, end + 0.15) << "it played past the range's end at " << end;
    EXPECT_GE(latest, start - 0.05);
}

// At quit the camera's parts go before the overlay's views: the view's sink outlives the player.
TEST(QtMediaVideoPlayerLifetime, ThePlayerCanGoBeforeTheSinkItDrewInto)
{
    QVideoSink sink;
    {
        QtMediaVideoPlayer player;
        player.setVideoOutput(&sink);
    }
    QVideoSink second;
    {
        QtMediaVideoPlayer player;
        player.setVideoOutput(&second);
        player.setVideoOutput(nullptr);
    }
    SUCCEED() << "the sinks went after their players";
}

} // namespace
} // namespace plumora::testing

#include "PlumoraPlatformKit/Capture/CaptureGeometry.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::waitForTaskResult;

using Kind = PlumoraDesktopPhotoCaptureError::Kind;

const QRectF kCaptureMainFrame(0, 0, 800, 600);

class ScreenCaptureTest : public ::testing::Test
{
protected:
    ScreenCaptureTest()
    {
        auto owned = std::make_unique<SimPrivacyPermissionBackend>();
        backend = owned.get();
        backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
        permissions = std::make_unique<PrivacyPermissions>(std::move(owned));
        source.setContent(
            {{CaptureDisplay{"main", kCaptureMainFrame, 1}, CaptureDisplay{"side", {800, 0, 400, 300}, 2}},
             {CaptureWindow{7, 4242, "org.example.Other"}, CaptureWindow{9, 1000, "Fablewisp"}}});
        source.setDisplayColor("main", Qt::blue);
    }
    template <typename T> static T run(QCoro::Task<T> task) { return waitForTaskResult(std::move(task)); }
    template <typename F> Kind photoFailure(F&& body)
    {
        try {
            body();
        } catch (const PlumoraDesktopPhotoCaptureError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "no photo error";
        return Kind::saveFailed;
    }

    SimScreenCaptureSource source;
    PlumoraScreenCaptureShareableContentCache cache{source};
    SimPrivacyPermissionBackend* backend = nullptr;
    std::unique_ptr<PrivacyPermissions> permissions;
    VirtualClock clock{QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::LocalTime)};
    QTemporaryDir pictures;
};

// The shared listing.

TEST_F(ScreenCaptureTest, CallersWaitingTogetherShareOneListing)
{
    source.setHoldsContentRequests(true);
    std::optional<ShareableScreenContent> first, second;
    // Coroutine lambdas take what they use as parameters: their captures die with the lambda.
    const auto fetch = [](PlumoraScreenCaptureShareableContentCache* cache,
                          std::optional<ShareableScreenContent>* into) -> QCoro::Task<> {
        *into = co_await cache->shareableContent(false);
    };
    auto a = fetch(&cache, &first);
    auto b = fetch(&cache, &second);
    source.releaseContentRequests();
    QCoro::waitFor(std::move(a));
    QCoro::waitFor(std::move(b));
    EXPECT_EQ(source.contentRequests(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, source.content());
    EXPECT_EQ(*second, *first);
    run(cache.shareableContent(false));
    EXPECT_EQ(source.contentRequests(), 1);
}

TEST_F(ScreenCaptureTest, AFailedListingReachesEveryWaiterAndTheNextCallAsksAgain)
{
    source.setHoldsContentRequests(true);
    source.setContentFailure("no X server");
    int failures = 0;
    const auto attempt = [](PlumoraScreenCaptureShareableContentCache* cache,
                            int* failures) -> QCoro::Task<> {
        try {
            co_await cache->shareableContent(false);
        } catch (const ScreenCaptureError&) {
            ++*failures;
        }
    };
    auto a = attempt(&cache, &failures);
    auto b = attempt(&cache, &failures);
    source.releaseContentRequests();
    QCoro::waitFor(std::move(a));
    QCoro::waitFor(std::move(b));
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(cache.cachedContent());
    source.setHoldsContentRequests(false);
    source.setContentFailure({});
    run(cache.shareableContent(false));
    EXPECT_EQ(source.contentRequests(), 2);
}

TEST_F(ScreenCaptureTest, AnUnknownDisplayRefreshesOnceAndStaysUnknown)
{
    run(cache.shareableContent(false));
    EXPECT_EQ(run(cache.displayContext("later", {})), std::nullopt);
    EXPECT_EQ(source.contentRequests(), 2);
    EXPECT_TRUE(cache.cachedContent());
    // A display connected since is found by that refresh.
    auto content = source.content();
    content.displays.push_back(CaptureDisplay{"later", {0, 600, 640, 480}, 1});
    source.setContent(content);
    const auto found = run(cache.displayContext("later", {}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->display.frame, QRectF(0, 600, 640, 480));
    EXPECT_EQ(source.contentRequests(), 3);
}

TEST_F(ScreenCaptureTest, ExcludesOnlyListedWindowsInTheListingsOrderWithoutRefreshing)
{
    const auto context = run(cache.displayContext("main", {9, 55, 7}));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->excludedWindowIds, (std::vector<std::uint32_t>{7, 9}));
    EXPECT_EQ(source.contentRequests(), 1);
}

TEST_F(ScreenCaptureTest, PrewarmsOnlyWithTheUsersGrant)
{
    backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::notDetermined);
    cache.prewarmIfPossible(*permissions);
    EXPECT_EQ(source.contentRequests(), 0);
    EXPECT_EQ(backend->prompts(), 0);
    backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
    cache.prewarmIfPossible(*permissions);
    EXPECT_EQ(source.contentRequests(), 1);
    EXPECT_TRUE(cache.cachedContent());
}

// Photos.

class PhotoCaptureTest : public ScreenCaptureTest
{
protected:
    PlumoraDesktopPhotoCaptureResult take(std::optional<QRectF> crop = std::nullopt,
                                          std::optional<QImage> mark = std::nullopt,
                                          CaptureScreen screen = {},
                                          std::optional<QRectF> companion = std::nullopt)
    {
        if (screen.name.isEmpty())
            screen = CaptureScreen{"main", kCaptureMainFrame, 1};
        return run(photos.capture(screen, std::move(mark), crop, {9}, companion));
    }
    PlumoraDesktopPhotoCapture photos{{.cache = cache,
                                       .permissions = *permissions,
                                       .clock = clock,
                                       .saveDirectory = pictures.filePath("Pictures")}};
};

TEST_F(PhotoCaptureTest, SavesTheScreenAsAPngUnderTheDatedName)
{
    const auto result = take();
    EXPECT_EQ(QFileInfo(result.fileURL.toLocalFile()).fileName(),
              "Fablewisp Photo 2025-03-07 at 14.05.09.png");
    const QImage saved(result.fileURL.toLocalFile(), "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(800, 600));
    EXPECT_EQ(QColor(saved.pixel(400, 300)), QColor(Qt::blue));
    ASSERT_EQ(source.screenshots().size(), 1u);
    EXPECT_EQ(source.screenshots()[0].excludedWindowIds, std::vector<std::uint32_t>{9});
}

TEST_F(PhotoCaptureTest, PhotosInTheSameSecondKeepEachOther)
{
    const auto first = take();
    const auto second = take();
    EXPECT_NE(first.fileURL, second.fileURL);
    EXPECT_EQ(QFileInfo(second.fileURL.toLocalFile()).fileName(),
              "Fablewisp Photo 2025-03-07 at 14.05.09 2.png");
    EXPECT_TRUE(QFileInfo::exists(first.fileURL.toLocalFile()));
}

TEST_F(PhotoCaptureTest, CropsAtTheLargerScaleOfScreenAndDisplay)
{
    const auto result =
        take(QRectF(901, 10, 101, 51), std::nullopt, CaptureScreen{"side", {800, 0, 400, 300}, 1.5});
    ASSERT_EQ(source.screenshots().size(), 1u);
    EXPECT_EQ(source.screenshots()[0].sourceRect, QRectF(101, 10, 101, 51));
    EXPECT_EQ(source.screenshots()[0].outputPixelSize, QSize(202, 102));
    EXPECT_EQ(QImage(result.fileURL.toLocalFile()).size(), QSize(202, 102));
}

TEST_F(PhotoCaptureTest, DrawsTheBrandMarkInTheLowerRightCorner)
{
    QImage mark(100, 100, QImage::Format_ARGB32);
    mark.fill(Qt::white);
    const QImage saved(take(std::nullopt, mark).fileURL.toLocalFile());
    const auto layout = CaptureGeometry::brandMarkLayout(mark.size(), saved.size());
    const QColor inside = saved.pixelColor(layout.mark.center().toPoint());
    EXPECT_GT(inside.lightness(), 200);
    EXPECT_EQ(saved.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(saved.pixelColor(QPoint(int(layout.mark.right() + layout.margin / 2), 300)), QColor(Qt::blue));
}

// The pixels of `area` that differ from the screen's plain blue.
int photoPixelsOffBlue(const QImage& photo, const QRect& area)
{
    int off = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            off += photo.pixelColor(x, y) != QColor(Qt::blue);
    return off;
}

TEST_F(PhotoCaptureTest, TheBrandMarkNeverCoversTheCompanion)
{
    QImage mark(100, 100, QImage::Format_ARGB32);
    mark.fill(Qt::white);
    // A crop of the screen's lower right part with the companion in its lower right quarter: the
    // plate moves to the next corner, and the companion's pixels are the screen's.
    const QRectF crop(400, 300, 360, 300);
    const QRectF companion(580, 450, 180, 150);
    const QImage saved(take(crop, mark, {}, companion).fileURL.toLocalFile());
    ASSERT_EQ(saved.size(), QSize(360, 300));
    const QRect companionInPhoto = companion.translated(-crop.topLeft()).toRect();
    EXPECT_EQ(photoPixelsOffBlue(saved, companionInPhoto), 0) << "the mark covers the companion";
    EXPECT_GT(photoPixelsOffBlue(saved, QRect(0, 150, 180, 150)), 0) << "no mark in the lower left corner";

    // A companion filling the picture leaves no corner: no mark at all.
    const QImage close(take(crop, mark, {}, crop).fileURL.toLocalFile());
    EXPECT_EQ(photoPixelsOffBlue(close, close.rect()), 0);
}

TEST_F(PhotoCaptureTest, FailuresWriteNoFile)
{
    EXPECT_EQ(photoFailure([&] { take(QRectF(-100, -100, 50, 50)); }), Kind::captureFailed);
    EXPECT_EQ(photoFailure([&] {
                  take(std::nullopt, std::nullopt, CaptureScreen{"gone", {0, 0, 10, 10}, 1});
              }),
              Kind::unavailableScreen);
    source.setScreenshotFailure("BadMatch");
    EXPECT_THROW(take(), ScreenCaptureError);
    EXPECT_TRUE(QDir(pictures.filePath("Pictures")).entryList(QDir::Files).isEmpty());
}

TEST_F(PhotoCaptureTest, WithoutConsentAsksOnceAndRefusesWhenTheUserSaysNo)
{
    backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::notDetermined);
    backend->setPromptAnswer(PlumoraPrivacyPermission::screenRecording, false);
    const auto error = [&] {
        try {
            take();
        } catch (const PlumoraDesktopPhotoCaptureError& error) {
            return QString(error.errorDescription());
        }
        return QString();
    }();
    EXPECT_EQ(error, "Fablewisp needs Screen Recording access before it can save a photo.");
    EXPECT_EQ(backend->prompts(), 1);
    EXPECT_TRUE(source.screenshots().empty());
    EXPECT_EQ(source.contentRequests(), 0);

    backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::notDetermined);
    backend->setPromptAnswer(PlumoraPrivacyPermission::screenRecording, true);
    EXPECT_NO_THROW(take());
}

TEST(PhotoCaptureErrors, SaveFailureCarriesTheWritesOwnError)
{
    EXPECT_EQ(PlumoraDesktopPhotoCaptureError(Kind::saveFailed, "Permission denied").errorDescription(),
              "Fablewisp couldn't save the photo: Permission denied");
    EXPECT_EQ(plumoraCaptureSaveDirectory({}), QDir::homePath());
}

// The chat's screen picture.

class ScreenContextTest : public ScreenCaptureTest
{
protected:
    std::optional<PlumoraScreenContextResult> take(int maxLongEdge = 1280)
    {
        return run(
            contexts.captureScreenContext(CaptureScreen{"main", kCaptureMainFrame, 1}, maxLongEdge, 0.8));
    }
    BrowserAwarenessPolicyOutcome outcome = BrowserAwarenessPolicyOutcome::allow();
    PlumoraScreenContextCapture contexts{
        cache, *permissions, {1000, " fablewisp "}, [this] { return outcome; }};
};

TEST_F(ScreenContextTest, LeavesOutOurWindowsByProcessAndByApplicationId)
{
    auto content = source.content();
    content.windows.push_back(CaptureWindow{11, 5000, "FABLEWISP"});
    content.windows.push_back(CaptureWindow{12, std::nullopt, {}});
    source.setContent(content);
    source.setWindowArea(7, {10, 10, 100, 100}, Qt::green);
    source.setWindowArea(9, {300, 300, 100, 100}, Qt::red);
    const auto result = take();
    ASSERT_TRUE(result);
    ASSERT_EQ(source.screenshots().size(), 1u);
    EXPECT_EQ(source.screenshots()[0].excludedWindowIds, (std::vector<std::uint32_t>{9, 11}));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(result->jpegData, "JPEG"));
    EXPECT_LT(picture.pixelColor(350, 350).red(), 60);
    EXPECT_GT(picture.pixelColor(50, 50).green(), 200);
}

TEST_F(ScreenContextTest, ScalesDownToTheLongestEdgeAndReportsTheDisplay)
{
    const auto result = take(400);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->widthPx, 400);
    EXPECT_EQ(result->heightPx, 300);
    EXPECT_EQ(result->displayFrame, kCaptureMainFrame);
    EXPECT_EQ(result->displayPointSize, QSizeF(800, 600));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(result->jpegData, "JPEG"));
    EXPECT_EQ(picture.size(), QSize(400, 300));
    EXPECT_EQ(take(5000)->widthPx, 800);
}

TEST_F(ScreenContextTest, CapturesNothingWhileTheBrowserPolicyHidesThePage)
{
    outcome = BrowserAwarenessPolicyOutcome::suppressOverlay(BrowserAwarenessSuppressionReason::adultContent);
    EXPECT_EQ(take(), std::nullopt);
    EXPECT_TRUE(source.screenshots().empty());
    EXPECT_EQ(source.contentRequests(), 0);
}

TEST_F(ScreenContextTest, AnswersNoneForAnUnknownDisplayAndRefusesWithoutConsent)
{
    EXPECT_EQ(run(contexts.captureScreenContext(CaptureScreen{"gone", {0, 0, 10, 10}, 1}, 1280, 0.8)),
              std::nullopt);
    backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::denied);
    EXPECT_EQ(photoFailure([&] { take(); }), Kind::screenRecordingDenied);
}

} // namespace
} // namespace plumora

#include "PlumoraApp/Camera/DesktopCameraReviewTrim.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/TemporaryHome.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

DesktopCapturedMediaReview reviewOf(DesktopCapturedMediaKind kind, double seconds)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/nonexistent/capture.mp4"));
    return {.id = QUuid::createUuid(),
            .kind = kind,
            .fileURL = file,
            .originalFileURL = file,
            .captureArea = DesktopCameraCaptureArea::fullScreen,
            .sourceDurationSeconds = seconds,
            .durationSeconds = seconds};
}

class ReviewTrim : public ::testing::Test
{
protected:
    TemporaryHome home;
    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
    PlumoraDesktopVideoTrimExport exporter{clock, home.path()};
    DesktopCameraReviewTrim trim{exporter};
};

TEST_F(ReviewTrim, OnlyAVideoReviewHasARangeAndItStartsAsTheWholeClip)
{
    trim.showWholeClipOf(reviewOf(DesktopCapturedMediaKind::video, 8));
    EXPECT_EQ(trim.range(), (DesktopCameraVideoTrimState{0, 1, 8}));
    EXPECT_TRUE(trim.moveHandles(0.25, std::nullopt));
    EXPECT_EQ(trim.range()->startFraction, 0.25);

    trim.showWholeClipOf(reviewOf(DesktopCapturedMediaKind::photo, 0));
    EXPECT_FALSE(trim.range());
    EXPECT_FALSE(trim.moveHandles(0.25, std::nullopt)) << "no range, nothing moves";
    trim.showWholeClipOf(std::nullopt);
    EXPECT_FALSE(trim.range());
}

TEST_F(ReviewTrim, ASaveThatFailsGivesTheExportersSentenceAndStaysPendingUntilItsEnd)
{
    trim.showWholeClipOf(reviewOf(DesktopCapturedMediaKind::video, 8));
    trim.moveHandles(0.5, std::nullopt);
    QSignalSpy pending(&trim, &DesktopCameraReviewTrim::exportPendingChanged);

    const auto outcome = QCoro::waitFor(trim.save(QUrl::fromLocalFile(home.path() + "/missing.mp4")));
    EXPECT_FALSE(outcome.clip);
    EXPECT_EQ(outcome.failure, QStringLiteral("Fablewisp couldn't find the saved video."));
    EXPECT_TRUE(trim.exportPending());
    EXPECT_EQ(trim.finishSave(), std::nullopt) << "no dismissal waited";
    EXPECT_FALSE(trim.exportPending());
    EXPECT_EQ(pending.count(), 2);
    EXPECT_EQ(trim.range()->startFraction, 0.5) << "a failed save keeps the range";
}

TEST_F(ReviewTrim, ADismissalWaitsForTheSaveAndIsSaidOnce)
{
    const struct
    {
        std::optional<QString> given;
        QString said;
    } rows[] = {
        {QStringLiteral("Camera review closed when the computer went to sleep"),
         QStringLiteral("Camera review closed when the computer went to sleep")},
        {std::nullopt, QStringLiteral("Camera review closed after the interruption")},
    };
    for (const auto& row : rows) {
        trim.dismissReviewAfterSave(row.given);
        EXPECT_TRUE(trim.dismissalWaitingForSave());
        EXPECT_EQ(trim.finishSave(), row.said);
        EXPECT_EQ(trim.finishSave(), std::nullopt);
    }
    trim.dismissReviewAfterSave(std::nullopt);
    trim.clear();
    EXPECT_FALSE(trim.dismissalWaitingForSave()) << "a review that ends takes its dismissal with it";
}

} // namespace
} // namespace plumora::testing

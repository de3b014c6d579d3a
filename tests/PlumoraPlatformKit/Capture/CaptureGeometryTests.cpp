#include "PlumoraPlatformKit/Capture/CaptureFileNames.h"
#include "PlumoraPlatformKit/Capture/CaptureGeometry.h"

#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gmock/gmock.h>

#include <algorithm>

namespace plumora {
namespace {

using namespace CaptureGeometry;

struct CropCase
{
    const char* name;
    QRectF crop;
    std::optional<QRectF> clipped;
};

class CropRule : public ::testing::TestWithParam<CropCase>
{
};

TEST_P(CropRule, StandardizesAndClipsToTheScreen)
{
    const QRectF screen(100, 50, 800, 600);
    EXPECT_EQ(clippedCrop(GetParam().crop, screen), GetParam().clipped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CropRule,
    ::testing::Values(CropCase{"inside", QRectF(200, 100, 50, 40), QRectF(200, 100, 50, 40)},
                      CropCase{"negativeSize", QRectF(250, 140, -50, -40), QRectF(200, 100, 50, 40)},
                      CropCase{"partlyOff", QRectF(850, 600, 100, 100), QRectF(850, 600, 50, 50)},
                      CropCase{"whollyOff", QRectF(0, 0, 50, 40), std::nullopt},
                      CropCase{"visiblePartTooNarrow", QRectF(899, 100, 50, 50), std::nullopt},
                      CropCase{"visiblePartTooFlat", QRectF(200, 648.5, 50, 50), std::nullopt},
                      CropCase{"exactlyTwo", QRectF(898, 100, 50, 50), QRectF(898, 100, 2, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CropRule, SourceRectIsDisplayLocalWithoutAFlip)
{
    EXPECT_EQ(sourceRectInDisplayPoints(QRectF(200, 100, 50, 40), QRectF(100, 50, 800, 600)),
              QRectF(100, 50, 50, 40));
}

TEST(CapturePixelSizes, PhotosKeepOddSidesAndVideosRaiseThem)
{
    EXPECT_EQ(photoPixelSize({101, 51}, 2), QSize(202, 102));
    EXPECT_EQ(photoPixelSize({101, 51}, 1.5), QSize(152, 77));
    // A 360-point crop placed at a fraction of a point, clipped to the screen.
    const QRectF placed(12.3, 40.7, 360, 360);
    EXPECT_EQ(photoPixelSize(placed.intersected(QRectF(0, 0, 1280, 800)).size(), 1), QSize(360, 360));
    EXPECT_EQ(photoPixelSize({360.0000000001, 359.9999999}, 1), QSize(360, 360));
    EXPECT_EQ(videoPixelSize({360.0000000001, 359.9999999}, 1), QSize(360, 360));
    EXPECT_EQ(videoPixelSize({1512, 982}, 2), QSize(3024, 1964));
    EXPECT_EQ(videoPixelSize({101, 75.75}, 1.5), QSize(152, 114));
    EXPECT_EQ(videoPixelSize({100.5, 0.5}, 2), QSize(202, 2));
}

TEST(CapturePixelSizes, ScreenContextIsBoundedByItsLongestEdgeAndNeverEnlarged)
{
    EXPECT_EQ(screenContextPixelSize({1512, 982}, 2, 1280), QSize(1280, 831));
    EXPECT_EQ(screenContextPixelSize({982, 1512}, 2, 1280), QSize(831, 1280));
    EXPECT_EQ(screenContextPixelSize({640, 480}, 1, 1280), QSize(640, 480));
    EXPECT_EQ(screenContextPixelSize({10000, 1}, 1, 1000), QSize(1000, 1));
}

TEST(BrandMark, SitsInTheLowerRightCornerSizedByTheCanvasWidth)
{
    const auto wide = brandMarkLayout({100, 100}, {3024, 1964});
    EXPECT_DOUBLE_EQ(wide.margin, 54.432);
    EXPECT_DOUBLE_EQ(wide.mark.width(), 280);
    EXPECT_DOUBLE_EQ(wide.mark.right(), 3024 - 54.432);
    EXPECT_DOUBLE_EQ(wide.mark.bottom(), 1964 - 54.432);
    EXPECT_EQ(wide.backdrop, wide.mark.adjusted(-18, -12, 18, 12));
    EXPECT_DOUBLE_EQ(wide.cornerRadius, 0.45 * wide.backdrop.height());
}

// A square mark on screens and on the camera's crops: a screen keeps the full plate, a crop too
// small for it gets the whole plate scaled down (margin and backdrop padding with the mark), so
// it stays in the corner, clear of the companion in the middle.
TEST(BrandMark, ShrinksWithAPictureTooSmallForItsFullSize)
{
    struct Case
    {
        const char* name;
        QSizeF canvas;
        double markWidth;
        double margin;
    };
    const Case cases[] = {
        {"a wide screen", {3024, 1964}, 280, 54.432},
        {"a laptop screen", {1440, 900}, 158.4, 28},
        {"a crop just wide enough for the floor", {1000, 800}, 144, 28},
        {"the default crop on a double-density screen", {720, 720}, 144, 28},
        {"the default crop", {360, 360}, 72, 14},
        {"a low strip", {1000, 300}, 60, 28 * 75.0 / 180},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto layout = brandMarkLayout({100, 100}, each.canvas);
        const double scale = each.markWidth / std::clamp(0.11 * each.canvas.width(), 144.0, 280.0);
        EXPECT_NEAR(layout.mark.width(), each.markWidth, 1e-9);
        EXPECT_NEAR(layout.mark.height(), each.markWidth, 1e-9);
        EXPECT_NEAR(layout.margin, each.margin, 1e-9);
        EXPECT_NEAR(layout.mark.right(), each.canvas.width() - each.margin, 1e-9);
        EXPECT_NEAR(layout.mark.bottom(), each.canvas.height() - each.margin, 1e-9);
        EXPECT_NEAR(layout.backdrop.width(), layout.mark.width() + 36 * scale, 1e-9);
        EXPECT_NEAR(layout.backdrop.height(), layout.mark.height() + 24 * scale, 1e-9);
        EXPECT_LE(layout.backdrop.width(), 0.25 * std::min(each.canvas.width(), each.canvas.height()) + 1e-9);
        EXPECT_TRUE(QRectF(QPointF(0, 0), each.canvas).contains(layout.backdrop));
    }
}

TEST(BrandMark, AspectIsClampedForVeryTallAndVeryWideMarks)
{
    EXPECT_DOUBLE_EQ(brandMarkLayout({10, 100}, {1000, 800}).mark.height(), 2.4 * 144);
    EXPECT_DOUBLE_EQ(brandMarkLayout({100, 10}, {1000, 800}).mark.height(), 0.2 * 144);
    EXPECT_DOUBLE_EQ(brandMarkLayout({0, 1}, {1000, 800}).mark.height(), 144);
}

class CaptureFileNamesTest : public ::testing::Test
{
protected:
    void touch(const QString& name)
    {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString next()
    {
        return QFileInfo(CaptureFileNames::availableFile(folder.path(), "Fablewisp Video Trim ", date, "mp4"))
            .fileName();
    }
    QTemporaryDir folder;
    const QDateTime date{QDate(2025, 3, 7), QTime(14, 5, 9), Qt::LocalTime};
};

TEST_F(CaptureFileNamesTest, NamesTheDateInTheFixedPattern)
{
    EXPECT_EQ(next(), "Fablewisp Video Trim 2025-03-07 at 14.05.09.mp4");
}

TEST_F(CaptureFileNamesTest, CountsUpWhenTheNameIsTakenThenFallsBackToAUuid)
{
    touch("Fablewisp Video Trim 2025-03-07 at 14.05.09.mp4");
    touch("Fablewisp Video Trim 2025-03-07 at 14.05.09 2.mp4");
    EXPECT_EQ(next(), "Fablewisp Video Trim 2025-03-07 at 14.05.09 3.mp4");
    for (int n = 3; n <= 100; ++n)
        touch(QString("Fablewisp Video Trim 2025-03-07 at 14.05.09 %1.mp4").arg(n));
    const QString name = next();
    EXPECT_TRUE(name.endsWith(".mp4"));
    EXPECT_FALSE(QUuid::fromString(name.chopped(4)).isNull()) << name.toStdString();
}

TEST_F(CaptureFileNamesTest, AFinishedFileTakesTheNextFreeNameWhenItsOwnWasTakenMeanwhile)
{
    const QString final = QDir(folder.path()).filePath("Fablewisp Video Trim 2025-03-07 at 14.05.09.mp4");
    const QString part = CaptureFileNames::partPath(final);
    EXPECT_TRUE(QFileInfo(part).fileName().startsWith('.'));
    {
        QFile written(part);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("ours");
    }
    touch("Fablewisp Video Trim 2025-03-07 at 14.05.09.mp4");
    const QString published = CaptureFileNames::publish(part, final, "Fablewisp Video Trim ", date, "mp4");
    EXPECT_EQ(QFileInfo(published).fileName(), "Fablewisp Video Trim 2025-03-07 at 14.05.09 2.mp4");
    EXPECT_EQ(QFileInfo(final).size(), 0) << "the other file is kept as it was";
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_EQ(CaptureFileNames::publish(part, final, "Fablewisp Video Trim ", date, "mp4"), QString());
}

} // namespace
} // namespace plumora

#include "PlumoraApp/Desktop/Interaction/DesktopCompanionHitRegion.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

// A transparent picture with an opaque block where `drawn` says.
QImage pictureWith(QSize size, QRect drawn)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(drawn, Qt::black);
    return image;
}

struct FallbackCase
{
    const char* name;
    QPointF unit;
    bool hits;
};

class FallbackGeometry : public ::testing::TestWithParam<FallbackCase>
{
};

TEST_P(FallbackGeometry, OutlinesAStandingFigure)
{
    const DesktopCompanionHitRegion region;
    const QRectF rect(10, 20, 200, 100);
    const QPointF point(rect.left() + GetParam().unit.x() * rect.width(),
                        rect.top() + GetParam().unit.y() * rect.height());
    EXPECT_EQ(region.contains(point, rect), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallbackGeometry,
                         ::testing::Values(FallbackCase{"crownAtTheTop", {0.5, 0.02}, true},
                                           FallbackCase{"leftEdgeMiddle", {0.02, 0.5}, false},
                                           FallbackCase{"belowTheTorsoBetweenTheLegs", {0.5, 0.95}, false},
                                           FallbackCase{"torsoCentre", {0.5, 0.6}, true},
                                           FallbackCase{"topLeftCorner", {0.01, 0.01}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitRegion, AnEmptyRectangleHitsNothingEvenWithFullBounds)
{
    DesktopCompanionHitRegion region;
    region.acceptsFullBounds = true;
    EXPECT_FALSE(region.contains({0, 0}, QRectF(0, 0, 0, 50)));
    EXPECT_FALSE(region.contains({0, 0}, QRectF(0, 0, 50, 0)));
}

TEST(HitRegion, FullBoundsTakesEveryEdgeAndNothingBeyond)
{
    DesktopCompanionHitRegion region;
    region.acceptsFullBounds = true;
    const QRectF rect(10, 10, 100, 50);
    for (const QPointF point : {QPointF(10, 10), QPointF(110, 60), QPointF(110, 10), QPointF(10, 60)})
        EXPECT_TRUE(region.contains(point, rect)) << point.x() << "," << point.y();
    EXPECT_FALSE(region.contains({110.5, 30}, rect));
    EXPECT_FALSE(region.contains({50, 9.5}, rect));
}

TEST(SilhouetteMask, SamplesTheLongerSideWith160Cells)
{
    const auto wide = DesktopCompanionSilhouetteMask::fromImage(pictureWith({400, 100}, {0, 0, 400, 100}));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->sampleWidth, 160);
    EXPECT_EQ(wide->sampleHeight, 40);
    const auto tiny = DesktopCompanionSilhouetteMask::fromImage(pictureWith({1, 1}, {0, 0, 1, 1}));
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->sampleWidth, 160);
    EXPECT_EQ(tiny->sampleHeight, 160);
}

TEST(SilhouetteMask, APictureWithNothingDrawnHasNone)
{
    QImage faint(QSize(40, 40), QImage::Format_ARGB32);
    faint.fill(QColor(0, 0, 0, 17));
    EXPECT_FALSE(DesktopCompanionSilhouetteMask::fromImage(faint));
    EXPECT_FALSE(DesktopCompanionSilhouetteMask::fromImage(QImage()));
}

TEST(SilhouetteMask, WidensTheDrawnCellsByTwoOnEverySide)
{
    // One drawn cell in the middle of a 160 x 160 grid becomes a 5 x 5 block.
    const auto mask = DesktopCompanionSilhouetteMask::fromImage(pictureWith({160, 160}, {80, 80, 1, 1}));
    ASSERT_TRUE(mask);
    const QSizeF size(160, 160);
    EXPECT_TRUE(mask->contains({78.5, 78.5}, size));
    EXPECT_TRUE(mask->contains({82.5, 82.5}, size));
    EXPECT_FALSE(mask->contains({77.5, 80.5}, size));
    EXPECT_FALSE(mask->contains({83.5, 80.5}, size));
}

TEST(SilhouetteMask, ATallPictureInAWideRectangleLeavesBandsThatNeverHit)
{
    // Fully drawn, 100 x 200: fitted into 400 x 200 it covers x 150 to 250.
    const auto mask = DesktopCompanionSilhouetteMask::fromImage(pictureWith({100, 200}, {0, 0, 100, 200}));
    ASSERT_TRUE(mask);
    const QSizeF size(400, 200);
    EXPECT_FALSE(mask->contains({149, 100}, size));
    EXPECT_TRUE(mask->contains({150, 100}, size));
    EXPECT_TRUE(mask->contains({249.9, 199.9}, size));
    // The far edges are outside.
    EXPECT_FALSE(mask->contains({250, 100}, size));
    EXPECT_FALSE(mask->contains({200, 200}, size));
}

TEST(HitRegion, TheSilhouetteDecidesWhenThereIsOne)
{
    DesktopCompanionSilhouetteMaskCache cache;
    // Only the bottom-left quarter is drawn.
    const QImage picture = pictureWith({100, 100}, {0, 50, 50, 50});
    const auto region = DesktopCompanionHitRegion::make(picture, true, false, cache);
    ASSERT_TRUE(region.silhouetteMask);
    const QRectF rect(0, 0, 100, 100);
    EXPECT_TRUE(region.contains({20, 80}, rect));
    // The head of the fixed outline is no longer what counts.
    EXPECT_FALSE(region.contains({50, 20}, rect));
}

TEST(HitRegion, WithoutThePreviewSilhouetteTheOutlineCountsEvenWhenAMaskIsCached)
{
    DesktopCompanionSilhouetteMaskCache cache;
    const QImage picture = pictureWith({100, 100}, {0, 50, 50, 50});
    ASSERT_TRUE(DesktopCompanionHitRegion::make(picture, true, false, cache).silhouetteMask);
    const auto region = DesktopCompanionHitRegion::make(picture, false, false, cache);
    EXPECT_FALSE(region.silhouetteMask);
    EXPECT_TRUE(region.contains({50, 20}, QRectF(0, 0, 100, 100)));
}

TEST(SilhouetteMaskCache, BuildsOncePerPictureNotPerEqualPixels)
{
    DesktopCompanionSilhouetteMaskCache cache;
    const QImage picture = pictureWith({60, 60}, {10, 10, 20, 20});
    const QImage sharedCopy = picture;
    ASSERT_TRUE(cache.maskFor(picture));
    ASSERT_TRUE(cache.maskFor(sharedCopy));
    EXPECT_EQ(cache.builds(), 1);
    const QImage equalPixels = picture.copy();
    ASSERT_TRUE(cache.maskFor(equalPixels));
    EXPECT_EQ(cache.builds(), 2);
}

TEST(SilhouetteMaskCache, AFailedBuildIsTriedAgain)
{
    DesktopCompanionSilhouetteMaskCache cache;
    const QImage empty = pictureWith({20, 20}, {});
    EXPECT_FALSE(cache.maskFor(empty));
    EXPECT_FALSE(cache.maskFor(empty));
    EXPECT_EQ(cache.builds(), 2);
}

TEST(FigureBounds, AMaskMeasuredFromTheBottomIsReportedFromTheTop)
{
    const QRectF bounds = topLeftUnitBounds(QRectF(0.2, 0.1, 0.5, 0.6));
    EXPECT_DOUBLE_EQ(bounds.x(), 0.2);
    EXPECT_DOUBLE_EQ(bounds.y(), 0.3);
    EXPECT_DOUBLE_EQ(bounds.width(), 0.5);
    EXPECT_DOUBLE_EQ(bounds.height(), 0.6);
}

} // namespace
} // namespace plumora

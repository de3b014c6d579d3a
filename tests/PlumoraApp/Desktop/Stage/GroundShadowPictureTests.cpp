#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

int alphaAt(const QImage& picture, int x, int y)
{
    return qAlpha(picture.pixel(x, y));
}

TEST(GroundShadowPicture, IsDarkestInTheMiddleAndClearAtItsCornersAndBeyondTheEllipse)
{
    const QSize ellipse(118, 22);
    const int reach = GroundShadowPicture::blurReach(2);
    const QImage picture = GroundShadowPicture::render(ellipse, 2);
    ASSERT_EQ(picture.size(), ellipse + QSize(2 * reach, 2 * reach));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(alphaAt(picture, middle.x(), middle.y()), 0.22 * 255, 3);
    EXPECT_LT(alphaAt(picture, middle.x() + 40, middle.y()), alphaAt(picture, middle.x() + 10, middle.y()));
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                QPoint(picture.width() - 1, picture.height() - 1)})
        EXPECT_EQ(alphaAt(picture, corner.x(), corner.y()), 0);
    // Black premultiplied: only the alpha carries the shadow.
    EXPECT_EQ(qRed(picture.pixel(middle)), 0);
    // Mirror-symmetric, as the ellipse is.
    for (int x = 0; x < picture.width(); ++x)
        EXPECT_EQ(alphaAt(picture, x, middle.y()), alphaAt(picture, picture.width() - 1 - x, middle.y()));
}

TEST(GroundShadowPicture, ItsBlurSoftensTheRimWithinItsReach)
{
    const QSize ellipse(60, 20);
    const QImage sharp = GroundShadowPicture::render(ellipse, 0);
    const QImage soft = GroundShadowPicture::render(ellipse, 4);
    const int sharpReach = GroundShadowPicture::blurReach(0);
    const int softReach = GroundShadowPicture::blurReach(4);
    // Just above the ellipse's top in its middle: clear when sharp, shaded once blurred.
    EXPECT_EQ(alphaAt(sharp, sharpReach + 30, sharpReach - 1), 0);
    EXPECT_GT(alphaAt(soft, softReach + 30, softReach - 1), 0);
    EXPECT_EQ(alphaAt(soft, softReach + 30, 0), 0) << "the blur stays inside the picture";
}

TEST(GroundShadowPicture, AnEmptySizeMakesNoPicture)
{
    EXPECT_TRUE(GroundShadowPicture::render(QSize(0, 22), 2).isNull());
    EXPECT_TRUE(GroundShadowPicture::render(QSize(118, 0), 2).isNull());
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Desktop/Stage/GroundShadowPictures.h"

#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace plumora::testing {
namespace {

// A picture asked for again is the one drawn before (the same pixels, not a new drawing).
bool sameDrawing(const QImage& a, const QImage& b)
{
    return !a.isNull() && a.cacheKey() == b.cacheKey();
}

TEST(GroundShadowPictures, APulsingShadowDrawsEachSizeOnceAndGetsTheSamePictureAsADrawingOfItsOwn)
{
    GroundShadowPictures pictures;
    // A walk's pulse: the width swings through a few whole pixels and back.
    const std::vector<int> widths{118, 119, 120, 119, 118, 117, 116, 117, 118, 119};
    std::map<int, QImage> first;
    for (const int width : widths) {
        const QImage picture = pictures.picture(QSize(width, 22), 4);
        const auto [seen, isNew] = first.emplace(width, picture);
        if (!isNew) {
            EXPECT_TRUE(sameDrawing(picture, seen->second)) << "width " << width << " was drawn again";
        }
    }
    EXPECT_EQ(pictures.size(), 5u);
    for (const auto& [width, picture] : first)
        EXPECT_EQ(picture, GroundShadowPicture::render(QSize(width, 22), 4)) << "width " << width;
}

TEST(GroundShadowPictures, TheBlurIsPartOfThePicture)
{
    GroundShadowPictures pictures;
    const QImage sharp = pictures.picture(QSize(60, 20), 0);
    const QImage soft = pictures.picture(QSize(60, 20), 4);
    EXPECT_NE(sharp.size(), soft.size());
    EXPECT_EQ(soft, GroundShadowPicture::render(QSize(60, 20), 4));
}

TEST(GroundShadowPictures, WhenFullTheLeastRecentlyUsedGoes)
{
    GroundShadowPictures pictures(2);
    const QImage a = pictures.picture(QSize(50, 10), 2);
    const QImage b = pictures.picture(QSize(51, 10), 2);
    // `a` used again, so `b` is the least recent when a third comes.
    EXPECT_TRUE(sameDrawing(pictures.picture(QSize(50, 10), 2), a));
    pictures.picture(QSize(52, 10), 2);
    EXPECT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(sameDrawing(pictures.picture(QSize(50, 10), 2), a));
    EXPECT_FALSE(sameDrawing(pictures.picture(QSize(51, 10), 2), b)) << "the least recent was kept";
}

TEST(GroundShadowPictures, AnEmptySizeIsNoPictureAndKeepsNothing)
{
    GroundShadowPictures pictures;
    EXPECT_TRUE(pictures.picture(QSize(0, 22), 2).isNull());
    EXPECT_EQ(pictures.size(), 0u);
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

namespace plumora {
namespace {

namespace Normalizer = CompanionPreviewImageNormalizer;

// A transparent picture with one opaque block.
QImage pictureWithBlock(QSize canvas, QRect block, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(canvas, format);
    picture.fill(Qt::transparent);
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            picture.setPixelColor(x, y, QColor(200, 40, 90));
    return picture;
}

struct FramingCase
{
    const char* name;
    QSize canvas;
    QRect figure;
    int expectedSide;
    QPoint expectedFigureOrigin;
};

class NormalizedFraming : public ::testing::TestWithParam<FramingCase>
{
};

TEST_P(NormalizedFraming, CentresTheFigureOnASquareWithItsMargin)
{
    const FramingCase& row = GetParam();
    const QImage normalized = Normalizer::normalize(pictureWithBlock(row.canvas, row.figure));

    ASSERT_EQ(normalized.size(), QSize(row.expectedSide, row.expectedSide));
    EXPECT_EQ(normalized.format(), QImage::Format_RGBA8888_Premultiplied);
    const std::optional<QRect> bounds = Normalizer::visibleBounds(normalized);
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->topLeft(), row.expectedFigureOrigin);
    EXPECT_EQ(bounds->width(), row.figure.width());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedFraming,
    ::testing::Values(
        // One pixel: the margin's floor of 8 px.
        FramingCase{"onePixel", {100, 60}, {40, 10, 1, 1}, 17, {8, 8}},
        // 12 % of 100 is 12; the short side is centred.
        FramingCase{"landscapeHundredByFifty", {300, 200}, {30, 20, 100, 50}, 124, {12, 37}},
        // 7.92 rounds up to 8, 8.04 up to 9; the short side then starts at 32.5, which an
        // unsmoothed draw puts on row 33.
        FramingCase{"sixtySixWideKeepsTheFloor", {90, 30}, {5, 5, 66, 20}, 82, {8, 31}},
        FramingCase{"sixtySevenWideRoundsUp", {90, 30}, {5, 5, 67, 20}, 85, {9, 33}},
        FramingCase{"largeSourceIsNotScaled", {500, 400}, {40, 50, 420, 300}, 522, {51, 111}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionPreviewImageNormalizer, VisibleBoundsCountOnlyAlphaAboveEight)
{
    QImage picture(100, 60, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    picture.setPixelColor(3, 3, QColor(255, 255, 255, 8));
    picture.setPixelColor(40, 10, QColor(255, 255, 255, 9));

    EXPECT_EQ(Normalizer::visibleBounds(picture), QRect(40, 10, 1, 1));
}

// Scattered visible pixels, a few per picture, anywhere in it: the bounds read from each row's ends
// match those of every pixel looked at.
TEST(CompanionPreviewImageNormalizer, VisibleBoundsOfScatteredPixelsMatchAFullScan)
{
    std::mt19937 random(78);
    for (int picture = 0; picture < 300; ++picture) {
        const QSize canvas(1 + int(random() % 24), 1 + int(random() % 24));
        QImage image(canvas, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        std::optional<QRect> expected;
        const int pixels = int(random() % 6);
        for (int i = 0; i < pixels; ++i) {
            const QPoint at(int(random() % unsigned(canvas.width())),
                            int(random() % unsigned(canvas.height())));
            image.setPixelColor(at, QColor(10, 20, 30));
            expected = expected ? expected->united(QRect(at, QSize(1, 1))) : QRect(at, QSize(1, 1));
        }
        EXPECT_EQ(Normalizer::visibleBounds(image), expected) << "picture " << picture;
    }
}

TEST(CompanionPreviewImageNormalizer, PaddingAtTheEndOfARowIsNeverReadAsAPixel)
{
    // Rows of 3 pixels (12 bytes) in a stride of 20: the padding is opaque garbage.
    constexpr int stride = 20;
    std::vector<uchar> bytes(stride * 2, 0);
    for (int row = 0; row < 2; ++row)
        std::fill(bytes.begin() + row * stride + 12, bytes.begin() + (row + 1) * stride, uchar(255));
    bytes[stride + 1 * 4 + 3] = 255; // pixel (1, 1)
    const QImage padded(bytes.data(), 3, 2, stride, QImage::Format_RGBA8888_Premultiplied);

    EXPECT_EQ(Normalizer::visibleBounds(padded), QRect(1, 1, 1, 1));
}

TEST(CompanionPreviewImageNormalizer, APictureWithNothingVisibleComesBackAsItWas)
{
    QImage faint(40, 40, QImage::Format_ARGB32);
    faint.fill(QColor(0, 0, 0, 8));

    const QImage result = Normalizer::normalize(faint);

    EXPECT_EQ(result.cacheKey(), faint.cacheKey());
    EXPECT_FALSE(Normalizer::visibleBounds(faint).has_value());
    EXPECT_TRUE(Normalizer::normalize(QImage()).isNull());
}

} // namespace
} // namespace plumora

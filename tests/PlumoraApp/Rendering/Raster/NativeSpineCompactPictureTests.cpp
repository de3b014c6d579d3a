#include "PlumoraApp/Rendering/Raster/NativeSpineCompactPicture.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "bench_render/PackRenderFrames.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

#include <vector>

using namespace plumora;

namespace {

quint32 pixel(const QImage& image, int x, int y)
{
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
}

// Rows with transparent runs of 1 and 2 pixels (a lone one stays inside its neighbours), runs at
// both ends, colours repeated, and a colour of alpha 0 that is not transparent black
// (premultiplied pictures never hold one, others may); one row wholly transparent.
QImage stretchesImage()
{
    const std::vector<quint32> row{0,          0,          0xff102030, 0,          0xff102030, 0xff102030,
                                   0xff405060, 0xff405060, 0xff405060, 0x80112233, 0,          0,
                                   0x00ffffff, 0xff000000, 0xff000000, 0xff000001, 0,          0xff102030};
    QImage image(static_cast<int>(row.size()), 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = y == 2 ? 0 : row[static_cast<std::size_t>((x + y) % image.width())];
    }
    return image;
}

// Reading any window of any row gives exactly the pixels it was made from, whatever stretch the
// window starts or ends in.
TEST(CompactPicture, EveryWindowOfEveryRowReadsBackBitForBit)
{
    const QImage image = stretchesImage();
    const QRect part(1, 0, image.width() - 2, image.height());
    const NativeSpineCompactPicture picture = NativeSpineCompactPicture::of(image, part);
    ASSERT_EQ(picture.size(), part.size());
    EXPECT_EQ(picture.toImage(), image.copy(part));
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            for (int count = 1; x + count <= part.width(); ++count) {
                std::vector<quint32> read(static_cast<std::size_t>(count) + 1, 0xdeadbeef);
                picture.readRow(y, x, count, read.data());
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(read[static_cast<std::size_t>(i)], pixel(image, part.left() + x + i, y))
                        << "row " << y << " from " << x << " of " << count << ", pixel " << i;
                EXPECT_EQ(read.back(), 0xdeadbeef) << "wrote past the window";
                EXPECT_TRUE(picture.rowEquals(
                    y, x, count, reinterpret_cast<const quint32*>(image.constScanLine(y)) + part.left() + x));
            }
        }
    }
}

// A single pixel off, in a stretch of any kind, is told apart.
TEST(CompactPicture, RowEqualsTellsASinglePixelApart)
{
    const QImage image = stretchesImage();
    const NativeSpineCompactPicture picture = NativeSpineCompactPicture::of(image, image.rect());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            std::vector<quint32> row(reinterpret_cast<const quint32*>(image.constScanLine(y)),
                                     reinterpret_cast<const quint32*>(image.constScanLine(y)) +
                                         image.width());
            row[static_cast<std::size_t>(x)] ^= 0x00000100;
            EXPECT_FALSE(picture.rowEquals(y, 0, image.width(), row.data())) << "row " << y << " pixel " << x;
            EXPECT_FALSE(picture.rowEquals(y, x, 1, row.data() + x)) << "row " << y << " pixel " << x;
        }
    }
}

TEST(CompactPicture, APartNotInsideTheImageOrEmptyIsNull)
{
    const QImage image = stretchesImage();
    EXPECT_TRUE(NativeSpineCompactPicture::of(image, QRect(-1, 0, 4, 4)).isNull());
    EXPECT_TRUE(NativeSpineCompactPicture::of(image, QRect(0, 0, image.width() + 1, 1)).isNull());
    EXPECT_TRUE(NativeSpineCompactPicture::of(image, QRect(3, 1, 0, 2)).isNull());
    EXPECT_TRUE(NativeSpineCompactPicture::of(image.convertToFormat(QImage::Format_RGB16), QRect(0, 0, 2, 2))
                    .isNull());
    EXPECT_TRUE(
        NativeSpineCompactPicture::changeOf(image, QRect(0, 0, 4, 4), image.copy(0, 0, 4, 3)).isNull())
        << "what was there before does not fit the part";
    EXPECT_TRUE(NativeSpineCompactPicture().toImage().isNull());
}

// A change made over the pixels a part held before turns them into the part's pixels, bit for bit,
// wherever the two differ: in the middle of a row, at its ends, in every row or none.
TEST(CompactPicture, AChangeOverThePictureBeforeGivesThePictureAfter)
{
    const QImage after = stretchesImage();
    QImage before = after;
    for (const QPoint& at : {QPoint(0, 0), QPoint(5, 0), QPoint(6, 0), QPoint(17, 0), QPoint(9, 1),
                             QPoint(10, 1), QPoint(0, 3), QPoint(17, 3)})
        reinterpret_cast<quint32*>(before.scanLine(at.y()))[at.x()] ^= 0x01020304;
    const QRect part(2, 0, after.width() - 2, after.height());
    const NativeSpineCompactPicture change =
        NativeSpineCompactPicture::changeOf(after, part, before.copy(part));
    ASSERT_EQ(change.size(), part.size());
    QImage changed = before;
    for (int y = 0; y < part.height(); ++y)
        change.changeRow(y, reinterpret_cast<quint32*>(changed.scanLine(y)) + part.left());
    // The columns left of the part keep what they held before.
    EXPECT_EQ(changed.copy(part), after.copy(part));
    EXPECT_EQ(changed.copy(0, 0, 2, after.height()), before.copy(0, 0, 2, after.height()));

    const NativeSpineCompactPicture none = NativeSpineCompactPicture::changeOf(after, part, after.copy(part));
    QImage untouched(part.size(), QImage::Format_ARGB32_Premultiplied);
    untouched.fill(0x12345678);
    for (int y = 0; y < part.height(); ++y)
        none.changeRow(y, reinterpret_cast<quint32*>(untouched.scanLine(y)));
    EXPECT_TRUE(
        std::all_of(reinterpret_cast<const quint32*>(untouched.constBits()),
                    reinterpret_cast<const quint32*>(untouched.constBits()) + part.width() * part.height(),
                    [](quint32 pixel) { return pixel == 0x12345678; }))
        << "a change of nothing wrote pixels";
}

// Noise has no stretches to leave out: it still reads back exactly, at about its plain size.
TEST(CompactPicture, NoiseReadsBackExactly)
{
    QImage noise(97, 31, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.bounded(4) == 0 ? 0u : random.generate();
    }
    const NativeSpineCompactPicture picture = NativeSpineCompactPicture::of(noise, noise.rect());
    EXPECT_EQ(picture.toImage(), noise);
    EXPECT_LT(picture.byteCount(), std::size_t(noise.sizeInBytes()) * 3 / 2);
}

// What the memory is for: a figure's picture takes a fraction of its plain size, and the change
// to the next pose of its idle less again.
TEST(CompactPicture, AFigureTakesAFractionOfItsPlainSizeAndItsNextPoseLess)
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
    ASSERT_TRUE(figure);
    const QSizeF size(240, 260);
    const auto poseAt = [&](double time) {
        return renderfixtures::posedPicture(*figure, "pebble_idle_A", time, size);
    };
    const QImage drawn = poseAt(0.4);
    const NativeSpineCompactPicture picture = NativeSpineCompactPicture::of(drawn, drawn.rect());
    EXPECT_EQ(picture.toImage(), drawn);
    EXPECT_LT(picture.byteCount(), std::size_t(drawn.sizeInBytes()) * 3 / 4);
    const QImage next = poseAt(0.4 + 1.0 / 12);
    const NativeSpineCompactPicture change = NativeSpineCompactPicture::changeOf(next, next.rect(), drawn);
    EXPECT_LT(change.byteCount(), picture.byteCount());
}

} // namespace

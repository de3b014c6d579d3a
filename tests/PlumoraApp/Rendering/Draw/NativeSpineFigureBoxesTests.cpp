// The boxes a figure window sends: a box with a hole cut out, and changed boxes joined into fewer
// without overlapping or losing a pixel.

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureBoxes.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <vector>

using namespace plumora;

namespace {

QRegion regionOf(const std::vector<QRect>& boxes)
{
    QRegion region;
    for (const QRect& box : boxes)
        region += box;
    return region;
}

qint64 pixelsOf(const std::vector<QRect>& boxes)
{
    qint64 pixels = 0;
    for (const QRect& box : boxes)
        pixels += qint64(box.width()) * box.height();
    return pixels;
}

bool disjoint(const std::vector<QRect>& boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j]))
                return false;
    return true;
}

struct OutsideCase
{
    const char* what;
    QRect hole;
};

TEST(FigureBoxesOutside, ThePartsOutsideTheHoleCoverTheRestOnce)
{
    const QRect rect(10, 20, 30, 40);
    for (const OutsideCase& c :
         {OutsideCase{"inside", QRect(15, 30, 5, 6)},
          OutsideCase{"across the left edge", QRect(0, 25, 15, 10)},
          OutsideCase{"across a corner", QRect(30, 50, 40, 40)},
          OutsideCase{"the whole width", QRect(0, 30, 100, 5)}, OutsideCase{"apart", QRect(100, 100, 5, 5)},
          OutsideCase{"over it all", QRect(0, 0, 100, 100)}}) {
        std::vector<QRect> out;
        nativeSpineAppendOutside(rect, c.hole, out);
        EXPECT_LE(out.size(), 4u) << c.what;
        EXPECT_TRUE(disjoint(out)) << c.what;
        const QRegion rest = QRegion(rect).subtracted(QRegion(c.hole));
        EXPECT_EQ(regionOf(out), rest) << c.what;
        EXPECT_EQ(pixelsOf(out), pixelsOf(std::vector<QRect>(rest.begin(), rest.end()))) << c.what;
    }
}

struct JoinCase
{
    const char* what;
    std::vector<QRect> boxes;
    std::size_t joined;
};

TEST(FigureBoxesJoined, BoxesJoinOnlyWhereFewPixelsAreAddedAndNoneOverlap)
{
    for (const JoinCase& c : {
             // A breathing chest across a tile edge: the halves line up.
             JoinCase{"two halves of one change", {QRect(40, 70, 24, 10), QRect(64, 71, 20, 9)}, 1},
             // The same in four tiles: both rows, then the rows together.
             JoinCase{
                 "a change over four tiles",
                 {QRect(40, 50, 24, 14), QRect(64, 50, 20, 14), QRect(40, 64, 24, 10), QRect(64, 64, 21, 10)},
                 1},
             JoinCase{"far apart", {QRect(10, 4, 9, 13), QRect(30, 20, 25, 3)}, 2},
             // Joining the two at the ends would take in the one between them.
             JoinCase{"around another", {QRect(0, 0, 20, 20), QRect(24, 6, 4, 40), QRect(30, 0, 20, 20)}, 3},
             JoinCase{"empty boxes dropped", {QRect(), QRect(5, 5, 0, 3), QRect(1, 1, 2, 2)}, 1},
         }) {
        const std::vector<QRect> joined = nativeSpineJoinedBoxes(c.boxes);
        EXPECT_EQ(joined.size(), c.joined) << c.what;
        EXPECT_TRUE(disjoint(joined)) << c.what;
        // Every changed pixel still sent, and not many more.
        EXPECT_EQ(regionOf(joined).intersected(regionOf(c.boxes)), regionOf(c.boxes)) << c.what;
        EXPECT_LE(pixelsOf(joined), pixelsOf(c.boxes) * 5 / 4 + 64 * qint64(c.boxes.size())) << c.what;
    }
}

// A whole picture's tiles join into one box, the picture.
TEST(FigureBoxesJoined, AWholePicturesTilesBecomeOneBox)
{
    std::vector<QRect> tiles;
    for (int y = 0; y < 300; y += 64)
        for (int x = 0; x < 250; x += 64)
            tiles.push_back(QRect(x, y, 64, 64).intersected(QRect(0, 0, 250, 300)));
    EXPECT_EQ(nativeSpineJoinedBoxes(tiles), std::vector<QRect>{QRect(0, 0, 250, 300)});
}

// A large figure changing everywhere has too many boxes to weigh each pair against the others:
// they go as they are, every one of them.
TEST(FigureBoxesJoined, ALargeFiguresManyBoxesGoAsTheyAre)
{
    std::vector<QRect> tiles;
    for (int y = 0; y < 760; y += 64)
        for (int x = 0; x < 1200; x += 64)
            tiles.push_back(QRect(x, y, 64, 64).intersected(QRect(0, 0, 1200, 760)));
    EXPECT_EQ(nativeSpineJoinedBoxes(tiles), tiles);
}

} // namespace

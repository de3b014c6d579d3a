#include "PlumoraApp/Menu/MenuBackdropFrameLoop.h"

#include <QColor>

#include <vector>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A one-pixel picture that tells which slot it was made from.
QImage picture(qint64 slot)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(int(slot), 0, 0));
    return image;
}

int shownSource(const MenuBackdropFrameLoop& loop)
{
    return loop.shown().isNull() ? -1 : qRed(loop.shown().pixel(0, 0));
}

struct LoopCase
{
    const char* name;
    qint64 firstShown;
    // The slots the decoder sends, in order, then the pass's length (0: not ended).
    std::vector<qint64> sent;
    qint64 length;
    // The source of the picture shown at the start and after each of as many steps.
    std::vector<int> shownSources;
};

class FrameLoopShowing : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(FrameLoopShowing, ShowsFromItsFirstSlotAndGoesRound)
{
    MenuBackdropFrameLoop loop(GetParam().firstShown);
    for (const qint64 slot : GetParam().sent)
        loop.take(slot, picture(slot));
    if (GetParam().length > 0)
        loop.end(GetParam().length);
    EXPECT_EQ(loop.isComplete(), GetParam().length > 0);
    std::vector<int> shown{shownSource(loop)};
    while (shown.size() < GetParam().shownSources.size()) {
        loop.step();
        shown.push_back(shownSource(loop));
    }
    EXPECT_EQ(shown, GetParam().shownSources);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLoopShowing,
    ::testing::Values(
        LoopCase{"aWholePassGoesRound", 0, {0, 1, 2}, 3, {0, 1, 2, 0, 1}},
        LoopCase{"aStepWaitsForASlotNotSentYet", 0, {0, 1}, 0, {0, 1, 1, 1}},
        LoopCase{"nothingShowsBeforeItsFirstSlotArrives", 2, {0, 1}, 0, {-1, -1}},
        LoopCase{"resumingShowsFromItsSlotAndGoesRoundToTheStart", 2, {0, 1, 2, 3}, 4, {2, 3, 0, 1, 2}},
        LoopCase{"aFirstSlotPastTheClipsEndStartsItAgain", 7, {0, 1, 2}, 3, {0, 1}},
        LoopCase{"aSkippedSlotShowsThePictureBeforeIt", 0, {0, 2, 3}, 4, {0, 0, 2, 3, 0}},
        LoopCase{"aSkippedFirstSlotShowsTheClipsLast", 1, {1, 2, 3}, 4, {1, 2, 3, 3, 1}},
        LoopCase{"aSingleSlotStaysPut", 0, {0}, 1, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoop, KeepsTheFirstPictureOfASlotAndTakesNothingOnceComplete)
{
    MenuBackdropFrameLoop loop;
    EXPECT_TRUE(loop.shown().isNull());
    EXPECT_TRUE(loop.take(0, picture(0))) << "the first slot shows at once";
    QImage second = picture(9);
    EXPECT_FALSE(loop.take(0, second));
    EXPECT_EQ(shownSource(loop), 0);
    EXPECT_FALSE(loop.take(1, QImage()));
    EXPECT_FALSE(loop.take(-1, picture(0)));
    EXPECT_FALSE(loop.holds(1));
    EXPECT_FALSE(loop.take(1, picture(1))) << "only the first shown slot changes the picture";
    EXPECT_TRUE(loop.holds(1));
    EXPECT_FALSE(loop.end(1)) << "a pass shorter than the slots held";
    EXPECT_FALSE(loop.isComplete());
    loop.end(2);
    ASSERT_TRUE(loop.isComplete());
    EXPECT_FALSE(loop.take(2, picture(2)));
    EXPECT_EQ(loop.length(), 2);
}

} // namespace
} // namespace plumora::testing

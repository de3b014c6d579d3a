#include "PlumoraApp/Menu/MenuBackdropFrameLoop.h"

#include <QColor>

#include <vector>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A one-pixel picture that tells which slot and which pass of the clip it was made from.
QImage picture(qint64 slot, int pass)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(int(slot), pass, 0));
    return image;
}

// The slot each held picture was made from, going round a complete loop from slot 0.
std::vector<int> sourcesRoundTheLoop(MenuBackdropFrameLoop& loop)
{
    while (loop.shownSlot() != 0)
        loop.step();
    std::vector<int> sources;
    for (qint64 step = 0; step < loop.length(); ++step, loop.step())
        sources.push_back(qRed(loop.shown().pixel(0, 0)));
    return sources;
}

struct CollectionCase
{
    const char* name;
    // The slots of the frames a player delivers, in order; a slot lower than the one before
    // begins a new pass.
    std::vector<qint64> delivered;
    // Complete after the last frame (and not before it).
    bool complete;
    qint64 length;
    // Round a complete loop: the slot each picture came from.
    std::vector<int> sources;
};

class FrameLoopCollection : public ::testing::TestWithParam<CollectionCase>
{
};

TEST_P(FrameLoopCollection, HoldsEverySlotOfAPassBeforeItLoops)
{
    MenuBackdropFrameLoop loop;
    int pass = 0;
    const std::vector<qint64>& delivered = GetParam().delivered;
    for (size_t index = 0; index < delivered.size(); ++index) {
        if (index > 0 && delivered[index] < delivered[index - 1])
            ++pass;
        EXPECT_FALSE(loop.isComplete()) << "complete before frame " << index;
        loop.take(delivered[index], picture(delivered[index], pass));
    }
    EXPECT_EQ(loop.isComplete(), GetParam().complete);
    EXPECT_EQ(loop.length(), GetParam().length);
    if (GetParam().complete) {
        EXPECT_EQ(sourcesRoundTheLoop(loop), GetParam().sources);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLoopCollection,
    ::testing::Values(
        CollectionCase{
            "aFirstPassIsNotKnownWholeUntilTheClipStartsAgain", {0, 0, 1, 1, 2, 2, 3}, false, 0, {}},
        CollectionCase{"aWholePassCompletesAtTheStartAgain", {0, 1, 2, 3, 0}, true, 4, {0, 1, 2, 3}},
        CollectionCase{
            "resumingMidClipCompletesOnceTheSlotsBeforeTheStartAreHeld", {2, 3, 0, 1}, true, 4, {0, 1, 2, 3}},
        CollectionCase{"aDroppedSlotWaitsForTheNextPass", {0, 2, 3, 0}, false, 4, {}},
        CollectionCase{"aDroppedSlotIsTakenOnTheNextPass", {0, 2, 3, 0, 1}, true, 4, {0, 1, 2, 3}},
        CollectionCase{
            "aSlotMissedTwiceShowsThePictureBeforeIt", {0, 2, 3, 0, 2, 3, 0}, true, 4, {0, 0, 2, 3}},
        CollectionCase{
            "aFirstSlotMissedTwiceShowsTheClipsLastPicture", {1, 2, 3, 1, 2, 3, 1}, true, 4, {3, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoop, KeepsTheFirstPictureOfASlotAndShowsEachSlotOnce)
{
    MenuBackdropFrameLoop loop;
    EXPECT_TRUE(loop.shown().isNull());
    EXPECT_TRUE(loop.take(0, picture(0, 0)));
    EXPECT_FALSE(loop.take(0, picture(0, 1))) << "the slot already shows";
    EXPECT_TRUE(loop.take(2, picture(2, 0)));
    // The clip starts again: the slot held from the first pass shows, without a new picture.
    ASSERT_TRUE(loop.holds(0));
    EXPECT_TRUE(loop.take(0, QImage()));
    EXPECT_EQ(qGreen(loop.shown().pixel(0, 0)), 0) << "replaced by the second pass";
    EXPECT_FALSE(loop.take(1, QImage())) << "a slot not held needs its picture";
    EXPECT_FALSE(loop.take(-1, picture(0, 0)));
    EXPECT_EQ(loop.shownSlot(), 0);
    EXPECT_FALSE(loop.isComplete());
}

TEST(FrameLoop, ACompleteLoopStepsRoundAndTakesNoMore)
{
    MenuBackdropFrameLoop loop;
    for (const qint64 slot : {0, 1, 2, 0})
        loop.take(slot, picture(slot, 0));
    ASSERT_TRUE(loop.isComplete());
    EXPECT_EQ(loop.shownSlot(), 0);
    EXPECT_FALSE(loop.take(1, picture(1, 9)));
    EXPECT_EQ(loop.shownSlot(), 0);
    std::vector<qint64> shown;
    for (int step = 0; step < 4; ++step) {
        loop.step();
        shown.push_back(*loop.shownSlot());
    }
    EXPECT_EQ(shown, (std::vector<qint64>{1, 2, 0, 1}));

    loop.clear();
    EXPECT_FALSE(loop.isComplete());
    EXPECT_TRUE(loop.shown().isNull());
    EXPECT_FALSE(loop.holds(0));
}

} // namespace
} // namespace plumora::testing

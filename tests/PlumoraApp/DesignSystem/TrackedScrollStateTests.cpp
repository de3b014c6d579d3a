#include "PlumoraApp/DesignSystem/TrackedScrollState.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct ThumbCase
{
    const char* name;
    double height;
    double content;
    double viewport;
    double fraction;
    bool needsScroll;
    double thumbHeight;
    double thumbOffset;
};

class TrackedScrollThumb : public ::testing::TestWithParam<ThumbCase>
{
};

TEST_P(TrackedScrollThumb, SizesAndPlacesTheThumb)
{
    const auto& row = GetParam();
    const TrackedScrollGeometry geometry{row.height, row.content, row.viewport, row.fraction};
    EXPECT_EQ(geometry.needsScroll(), row.needsScroll);
    EXPECT_DOUBLE_EQ(geometry.thumbHeight(), row.thumbHeight);
    EXPECT_DOUBLE_EQ(geometry.thumbOffset(), row.thumbOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackedScrollThumb,
    ::testing::Values(ThumbCase{"contentAsTallAsTheViewport", 308, 300, 300, 0, false, 300, 0},
                      ThumbCase{"contentOnePointTaller", 308, 301, 300, 0, false, 300.0 * 300 / 301, 0},
                      ThumbCase{"halfVisibleAtTheTop", 308, 600, 300, 0, true, 150, 0},
                      ThumbCase{"halfVisibleAtTheEnd", 308, 600, 300, 1, true, 150, 150},
                      ThumbCase{"veryLongListKeepsTwentyPoints", 308, 300000, 300, 1, true, 20, 280},
                      ThumbCase{"areaShorterThanItsInsets", 6, 600, 300, 1, true, 20, -19}),
    [](const auto& info) { return std::string(info.param.name); });

struct FractionCase
{
    const char* name;
    double offset;
    double content;
    double viewport;
    double fraction;
};

class TrackedScrollFraction : public ::testing::TestWithParam<FractionCase>
{
};

TEST_P(TrackedScrollFraction, HoldsOverscrollAtTheEnds)
{
    const auto& row = GetParam();
    EXPECT_DOUBLE_EQ(TrackedScrollGeometry::fraction(row.offset, row.content, row.viewport), row.fraction);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackedScrollFraction,
                         ::testing::Values(FractionCase{"middle", 150, 600, 300, 0.5},
                                           FractionCase{"bounceAboveTheTop", -20, 600, 300, 0},
                                           FractionCase{"bouncePastTheEnd", 340, 600, 300, 1},
                                           FractionCase{"nothingToScroll", 0.5, 300, 300, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

class TrackedScrollVisibility : public VirtualClockTest
{
protected:
    TrackedScrollVisibility()
    {
        state.setClock(&viewClock);
        state.setHeight(308);
        state.observe(0, 600, 300);
    }

    PlumoraViewClock viewClock{clock};
    TrackedScrollState state;
};

TEST_F(TrackedScrollVisibility, StartsHiddenAndShowsOnScrollForOnePointTwoSeconds)
{
    EXPECT_TRUE(state.needsScroll());
    EXPECT_FALSE(state.thumbVisible());
    state.observe(150, 600, 300);
    EXPECT_TRUE(state.thumbVisible());
    EXPECT_DOUBLE_EQ(state.thumbOffset(), 75);
    advanceSeconds(1.19);
    EXPECT_TRUE(state.thumbVisible());
    advanceSeconds(0.01);
    EXPECT_FALSE(state.thumbVisible());
}

TEST_F(TrackedScrollVisibility, TheLastScrollRestartsTheTimer)
{
    state.observe(10, 600, 300);
    advanceSeconds(1);
    state.observe(20, 600, 300);
    advanceSeconds(1.1);
    EXPECT_TRUE(state.thumbVisible());
    advanceSeconds(0.1);
    EXPECT_FALSE(state.thumbVisible());
}

TEST_F(TrackedScrollVisibility, HoveringKeepsTheThumbAndLeavingHidesItLater)
{
    state.setHovering(true);
    EXPECT_TRUE(state.thumbVisible()) << "hovering alone shows the thumb";
    state.observe(10, 600, 300);
    advanceSeconds(3);
    EXPECT_TRUE(state.thumbVisible());

    state.setHovering(false);
    advanceSeconds(1.1);
    EXPECT_TRUE(state.thumbVisible());
    advanceSeconds(0.1);
    EXPECT_FALSE(state.thumbVisible());
}

TEST_F(TrackedScrollVisibility, ComingBackBeforeTheTimerKeepsTheThumb)
{
    state.setHovering(true);
    state.setHovering(false);
    advanceSeconds(1);
    state.setHovering(true);
    advanceSeconds(5);
    EXPECT_TRUE(state.thumbVisible());
}

TEST_F(TrackedScrollVisibility, GrowingContentMovesTheThumbWithoutShowingIt)
{
    state.observe(300, 600, 300);
    advanceSeconds(2);
    ASSERT_FALSE(state.thumbVisible());
    QSignalSpy geometry(&state, &TrackedScrollState::geometryChanged);

    state.observe(300, 1200, 300);
    EXPECT_FALSE(state.thumbVisible());
    EXPECT_EQ(geometry.count(), 1);
    EXPECT_DOUBLE_EQ(state.thumbHeight(), 75);
    EXPECT_NEAR(state.scrollFraction(), 1.0 / 3, 1e-12);

    state.observe(300, 1200, 300);
    EXPECT_EQ(geometry.count(), 1) << "an unchanged report does nothing";
}

TEST_F(TrackedScrollVisibility, AnUnchangedReportDoesNotRestartTheTimer)
{
    state.observe(10, 600, 300);
    advanceSeconds(1);
    state.observe(10, 600, 300);
    advanceSeconds(0.2);
    EXPECT_FALSE(state.thumbVisible());
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/DesignSystem/PlumoraMenuDragHandle.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "TestSupport/PanelDragPointerAt.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

constexpr double kInterval = 0.4;
constexpr double kThreshold = 3;

class DragHandle : public VirtualClockTest
{
protected:
    void SetUp() override { pointer.setDoubleClickInterval(std::chrono::milliseconds(400)); }

    PanelDragPointerAt cursor{{500, 20}};
    SimPointerSource pointer;
    PlumoraMenuDragHandle handle{
        {.clock = clock, .pointer = pointer, .screenPoint = cursor, .dragThreshold = kThreshold}};
    QSignalSpy single{&handle, &PlumoraMenuDragHandle::singleClick};
    QSignalSpy doubled{&handle, &PlumoraMenuDragHandle::doubleClick};
    QSignalSpy began{&handle, &PlumoraMenuDragHandle::dragBegan};
    QSignalSpy changed{&handle, &PlumoraMenuDragHandle::dragChanged};
    QSignalSpy ended{&handle, &PlumoraMenuDragHandle::dragEnded};

    void click(QPointF at = {10, 10})
    {
        handle.press(at);
        handle.release(at);
    }
};

TEST_F(DragHandle, ASingleClickFiresOneDoubleClickIntervalLate)
{
    click();
    advanceSeconds(kInterval - 0.01);
    EXPECT_EQ(single.count(), 0);
    advanceSeconds(0.01);
    EXPECT_EQ(single.count(), 1);
    EXPECT_EQ(doubled.count(), 0);
}

TEST_F(DragHandle, AQuickSecondClickFiresOnlyTheDoubleClick)
{
    click();
    advanceSeconds(0.2);
    click();
    EXPECT_EQ(doubled.count(), 1);
    advanceSeconds(2);
    EXPECT_EQ(single.count(), 0);
}

// The desktop's interval is asked at each use: a change in its settings counts from the next click.
TEST_F(DragHandle, TheDesktopsIntervalCountsFromTheNextClick)
{
    pointer.setDoubleClickInterval(std::chrono::milliseconds(200));
    click();
    advanceSeconds(0.19);
    EXPECT_EQ(single.count(), 0);
    advanceSeconds(0.01);
    EXPECT_EQ(single.count(), 1) << "the single click waits the desktop's shorter interval";

    advanceSeconds(0.1);
    click();
    advanceSeconds(0.25);
    click();
    advanceSeconds(0.2);
    EXPECT_EQ(doubled.count(), 0) << "clicks further apart than the desktop's interval";
    EXPECT_EQ(single.count(), 3);
}

TEST_F(DragHandle, ClicksFurtherApartThanTheIntervalAreTwoSingleClicks)
{
    click();
    advanceSeconds(kInterval + 0.1);
    click();
    advanceSeconds(kInterval);
    EXPECT_EQ(single.count(), 2);
    EXPECT_EQ(doubled.count(), 0);
}

TEST_F(DragHandle, ASecondClickElsewhereStartsANewSeries)
{
    click({10, 10});
    advanceSeconds(0.1);
    click({40, 10});
    advanceSeconds(kInterval);
    EXPECT_EQ(doubled.count(), 0);
    EXPECT_EQ(single.count(), 1) << "the second click replaces the first one's pending click";
}

TEST_F(DragHandle, AMovedPressReportsTheDragWithScreenPointsAndNoClick)
{
    handle.press({10, 10});
    handle.move({11, 10});
    EXPECT_EQ(began.count(), 0) << "still within the drag threshold";
    cursor.at = {520, 30};
    handle.move({20, 10});
    cursor.at = {540, 40};
    handle.move({30, 10});
    cursor.at = {560, 50};
    handle.release({40, 10});

    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began.at(0).at(0).toPointF(), QPointF(520, 30));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toPointF(), QPointF(540, 40));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toPointF(), QPointF(560, 50));
    advanceSeconds(2);
    EXPECT_EQ(single.count() + doubled.count(), 0);
}

TEST_F(DragHandle, ADragEndingWithoutAReportedChangeStillCountsWhenItMovedInTotal)
{
    handle.press({10, 10});
    handle.move({20, 10});
    handle.release({20, 10});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ended.count(), 1);
    advanceSeconds(2);
    EXPECT_EQ(single.count(), 0);
}

TEST_F(DragHandle, ADragBackToWhereItStartedWithoutAChangeCountsAsAClick)
{
    handle.press({10, 10});
    handle.move({20, 10});
    handle.release({10, 10});
    EXPECT_EQ(ended.count(), 1);
    advanceSeconds(kInterval);
    EXPECT_EQ(single.count(), 1);
}

TEST_F(DragHandle, ADragStartingSoonAfterAClickCancelsItsPendingClick)
{
    click();
    advanceSeconds(0.1);
    handle.press({10, 10});
    handle.move({30, 10});
    handle.move({40, 10});
    handle.release({40, 10});
    advanceSeconds(2);
    EXPECT_EQ(single.count(), 0);
    EXPECT_EQ(doubled.count(), 0);
}

TEST_F(DragHandle, AClickAfterADragIsASingleClick)
{
    handle.press({10, 10});
    handle.move({30, 10});
    handle.move({40, 10});
    handle.release({40, 10});
    click({40, 10});
    advanceSeconds(kInterval);
    EXPECT_EQ(single.count(), 1);
    EXPECT_EQ(doubled.count(), 0);
}

TEST_F(DragHandle, ACancelledGrabEndsTheDragAndFiresNoClick)
{
    handle.press({10, 10});
    handle.move({30, 10});
    handle.cancel();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(handle.isDragging());
    handle.release({30, 10});
    advanceSeconds(2);
    EXPECT_EQ(single.count() + doubled.count() + ended.count(), 1);
}

TEST_F(DragHandle, ThePendingClickDiesWithTheHandle)
{
    auto owned = std::make_unique<PlumoraMenuDragHandle>(PlumoraMenuDragHandle::Parts{
        .clock = clock, .pointer = pointer, .screenPoint = cursor, .dragThreshold = kThreshold});
    owned->press({1, 1});
    owned->release({1, 1});
    owned.reset();
    advanceSeconds(2);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

} // namespace
} // namespace plumora::testing

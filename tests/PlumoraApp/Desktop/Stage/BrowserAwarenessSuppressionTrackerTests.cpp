#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace plumora {
namespace {

// What the tracker asks of the overlay's promotion, in order.
struct RecordingPromotion
{
    std::vector<bool> calls;
};

class SuppressionTracker : public testing::VirtualClockTest
{
protected:
    SuppressionTracker()
    {
        QObject::connect(&tracker, &BrowserAwarenessSuppressionTracker::overlayPromotionRequested, &tracker,
                         [this](bool promoted) { promotion.calls.push_back(promoted); });
    }
    RecordingPromotion promotion;
    BrowserAwarenessSuppressionTracker tracker{clock};
};

TEST_F(SuppressionTracker, EmergesRetreatsAndClearsAfterTheRetreat)
{
    const QDateTime start = clock.now();
    tracker.syncSuppressionTrack(true, NotchShoulder::right);
    ASSERT_TRUE(tracker.suppressionTrack());
    EXPECT_EQ(tracker.suppressionTrack()->visibleStartedAt, start);
    EXPECT_EQ(tracker.suppressionTrack()->shoulder, NotchShoulder::right);
    EXPECT_EQ(tracker.suppressionPortalTransition()->direction,
              CompanionPlacementTransitionDirection::toNotch);
    advanceSeconds(0.5);
    tracker.syncSuppressionTrack(false, NotchShoulder::left);
    EXPECT_EQ(tracker.suppressionTrack()->retreatStartedAt, start.addMSecs(500));
    EXPECT_EQ(tracker.suppressionPortalTransition()->direction,
              CompanionPlacementTransitionDirection::fromNotch);
    advanceSeconds(2.16);
    EXPECT_TRUE(tracker.suppressionTrack());
    advanceSeconds(0.03);
    EXPECT_FALSE(tracker.suppressionTrack());
    EXPECT_EQ(promotion.calls, (std::vector<bool>{true, false}));
}

TEST_F(SuppressionTracker, ASuppressionReturningDuringTheRetreatRestartsTheEmergence)
{
    tracker.syncSuppressionTrack(true, NotchShoulder::right);
    tracker.syncSuppressionTrack(false, NotchShoulder::right);
    advanceSeconds(1);
    tracker.syncSuppressionTrack(true, NotchShoulder::left);
    advanceSeconds(5);
    ASSERT_TRUE(tracker.suppressionTrack());
    EXPECT_FALSE(tracker.suppressionTrack()->retreatStartedAt);
    EXPECT_EQ(tracker.suppressionTrack()->shoulder, NotchShoulder::left);
    EXPECT_EQ(promotion.calls, (std::vector<bool>{true, true}));
}

TEST_F(SuppressionTracker, ComingBackOnScreenDuringARetreatFinishesItOnTime)
{
    tracker.syncSuppressionTrack(true, NotchShoulder::right);
    tracker.syncSuppressionTrack(false, NotchShoulder::right);
    advanceSeconds(1);
    tracker.overlayDisappeared();
    advanceSeconds(0.5);
    tracker.syncSuppressionTrack(false, NotchShoulder::right);
    advanceSeconds(0.67);
    EXPECT_TRUE(tracker.suppressionTrack());
    advanceSeconds(0.02);
    EXPECT_FALSE(tracker.suppressionTrack());
}

TEST_F(SuppressionTracker, ComingBackAfterTheRetreatWouldHaveEndedClearsAtOnce)
{
    tracker.syncSuppressionTrack(true, NotchShoulder::right);
    tracker.syncSuppressionTrack(false, NotchShoulder::right);
    tracker.overlayDisappeared();
    advanceSeconds(10);
    EXPECT_TRUE(tracker.suppressionTrack());
    QSignalSpy changed(&tracker, &BrowserAwarenessSuppressionTracker::suppressionTrackChanged);
    tracker.syncSuppressionTrack(false, NotchShoulder::right);
    EXPECT_FALSE(tracker.suppressionTrack());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(promotion.calls.back(), false);
}

TEST_F(SuppressionTracker, WithoutATrackTheOverlayIsOnlyLowered)
{
    tracker.syncSuppressionTrack(false, NotchShoulder::right);
    EXPECT_FALSE(tracker.suppressionTrack());
    EXPECT_EQ(promotion.calls, (std::vector<bool>{false}));
    BrowserAwarenessSuppressionTracker unwired(clock, nullptr);
    unwired.syncSuppressionTrack(true, NotchShoulder::left);
    EXPECT_TRUE(unwired.suppressionTrack());
}

} // namespace
} // namespace plumora

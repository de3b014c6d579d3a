#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerRow.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumora::testing {
namespace {

// Records the overlay's promotion and lowering, in order.
struct RecordingPromotion
{
    std::vector<std::string> calls;
};

using RootCalls = std::vector<std::string>;

class RootSuppression : public VirtualClockTest
{
protected:
    RootSuppression()
    {
        QObject::connect(
            &tracker, &BrowserAwarenessSuppressionTracker::overlayPromotionRequested, &tracker,
            [this](bool promoted) { neighbours.calls.emplace_back(promoted ? "promote" : "lower"); });
        layers.addAlways(NotchDashboardLayerRow::registration(&notch));
        root.setCurrentSuppressionShoulder(NotchShoulder::right);
    }
    bool notchMounted() const { return root.mountedSlots().contains(QStringLiteral("notchDashboard")); }

    RecordingPromotion neighbours;
    BrowserAwarenessSuppressionTracker tracker{clock};
    // The notch's surface, as the stage registers it, shows the substitute figure.
    QObject notch;
    OverlayLayerRegistry layers;
    OverlayRootState root{&tracker, &layers};
};

TEST_F(RootSuppression, TheFigureEmergesRetreatsAndClears)
{
    // Suppressed on the desktop: the overlay is hidden, yet the notch dashboard shows the figure.
    root.setBrowserAwarenessSuppressionIndicatorVisible(true);
    EXPECT_EQ(neighbours.calls, RootCalls{"promote"});
    EXPECT_TRUE(root.suppressionTrackPresent());
    EXPECT_TRUE(notchMounted());
    EXPECT_FALSE(root.mountedSlots().contains(QStringLiteral("desktopStage")));
    advanceSeconds(2.18);
    const QVariantMap emerged = root.suppressionMotion(0);
    EXPECT_EQ(emerged.value("shoulder"), QStringLiteral("right"));
    EXPECT_GT(emerged.value("horizontalProgress").toDouble(), 0);
    EXPECT_EQ(emerged.value("riseProgress").toDouble(), 1);

    neighbours.calls.clear();
    root.setBrowserAwarenessSuppressionIndicatorVisible(false);
    EXPECT_TRUE(neighbours.calls.empty()) << "the overlay stays promoted while the figure retreats";
    EXPECT_TRUE(notchMounted()) << "the retreat still plays";
    advanceSeconds(1);
    EXPECT_LT(root.suppressionMotion(0).value("riseProgress").toDouble(), 1);

    neighbours.calls.clear();
    advanceSeconds(1.18);
    EXPECT_EQ(neighbours.calls, RootCalls{"lower"});
    EXPECT_FALSE(root.suppressionTrackPresent());
    EXPECT_FALSE(notchMounted());
    EXPECT_TRUE(root.suppressionMotion(0).isEmpty());
}

TEST_F(RootSuppression, BackOnScreenAfterTheRetreatWouldHaveEndedTheTrackClearsAtOnce)
{
    root.setBrowserAwarenessSuppressionIndicatorVisible(true);
    root.setBrowserAwarenessSuppressionIndicatorVisible(false);
    root.overlayDisappeared();
    advanceSeconds(5);
    EXPECT_TRUE(root.suppressionTrackPresent()) << "off screen, nothing clears it";

    neighbours.calls.clear();
    root.overlayAppeared();
    EXPECT_FALSE(root.suppressionTrackPresent());
    EXPECT_EQ(neighbours.calls, RootCalls{"lower"});
}

TEST_F(RootSuppression, ASuppressionStartingAgainMidRetreatIsNotClearedByTheOldRetreat)
{
    root.setBrowserAwarenessSuppressionIndicatorVisible(true);
    root.setBrowserAwarenessSuppressionIndicatorVisible(false);
    advanceSeconds(1);
    root.setBrowserAwarenessSuppressionIndicatorVisible(true);
    advanceSeconds(5);
    EXPECT_TRUE(root.suppressionTrackPresent());
    EXPECT_FALSE(root.suppressionMotion(0).isEmpty());
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

TEST_F(RootSuppression, RowsFollowTheSuppressionSpringOnlyForTheIndicatorsOwnChange)
{
    root.setBrowserAwarenessSuppressionIndicatorVisible(true);
    ASSERT_TRUE(notchMounted());
    EXPECT_EQ(root.changeSpring(), OverlayRootState::suppressionSpring);

    // The track clearing after the retreat is no change of the indicator: no spring.
    root.setBrowserAwarenessSuppressionIndicatorVisible(false);
    advanceSeconds(2.2);
    ASSERT_FALSE(notchMounted());
    EXPECT_EQ(root.changeSpring(), std::nullopt);
}

} // namespace
} // namespace plumora::testing

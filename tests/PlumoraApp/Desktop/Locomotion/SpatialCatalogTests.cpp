#include "PlumoraApp/Desktop/Locomotion/SnapPerchHarness.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using SpatialCatalog = SnapPerchTest;

TEST_F(SpatialCatalog, WindowsBecomeWalkablePlatforms)
{
    windows.setWindows(
        {perchWindow(4711, 321, QRectF(500, 300, 400, 300)), perchWindow(12, 322, QRectF(0, 0, 1512, 874))});
    const auto& platforms = stage.desktopWalkablePlatforms();
    ASSERT_EQ(platforms.size(), 1u) << "the ordinary window; the maximised one fills the display";
    EXPECT_EQ(platforms[0].id, platformOf(4711, 321));
    EXPECT_DOUBLE_EQ(platforms[0].height, 644);
}

TEST_F(SpatialCatalog, ChangesKeepOneTargetPerIdInArrivalOrder)
{
    WindowSnapTarget first;
    first.id = QStringLiteral("a");
    first.windowID = 1;
    WindowSnapTarget second = first;
    second.id = QStringLiteral("b");
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::updated(first));
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::added(second));
    first.relevance = 0.9;
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::added(first));
    ASSERT_EQ(spatial.desktopCachedSnapTargets().size(), 2u);
    EXPECT_EQ(spatial.desktopCachedSnapTargets()[0].id, QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(spatial.desktopCachedSnapTargets()[0].relevance, 0.9);
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::removed(QStringLiteral("a")));
    spatial.applySpatialCatalogChange(WindowSnapTargetChange::removed(QStringLiteral("unknown")));
    ASSERT_EQ(spatial.desktopCachedSnapTargets().size(), 1u);
    EXPECT_EQ(spatial.desktopCachedSnapTargets()[0].id, QStringLiteral("b"));
}

TEST_F(SpatialCatalog, AnUnchangedListNotifiesNobody)
{
    windows.setWindows({perchWindow(4711, 321, QRectF(500, 300, 400, 300))});
    QSignalSpy changed(&stage, &DesktopStageModel::desktopWalkablePlatformsChanged);
    // A window off the display changes the catalog but no platform.
    windows.setWindows({perchWindow(4711, 321, QRectF(500, 300, 400, 300)),
                        perchWindow(13, 323, QRectF(3000, 300, 400, 300))});
    spatial.refreshDesktopWalkablePlatforms();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SpatialCatalog, FastPollingLastsWhileAnyUserHoldsIt)
{
    spatial.setSpatialCatalogBurstMode(SpatialBurstUser::drag, true);
    spatial.setSpatialCatalogBurstMode(SpatialBurstUser::perchTracker, true);
    spatial.setSpatialCatalogBurstMode(SpatialBurstUser::perchTracker, false);
    EXPECT_TRUE(windowCatalog.isBurstActive()) << "the drag still holds it";
    spatial.setSpatialCatalogBurstMode(SpatialBurstUser::drag, false);
    spatial.setSpatialCatalogBurstMode(SpatialBurstUser::drag, false);
    EXPECT_FALSE(windowCatalog.isBurstActive());
}

TEST_F(SpatialCatalog, WithoutTheStagesMetricsNothingIsWalkable)
{
    facts.measured = false;
    windows.setWindows({perchWindow(4711, 321, QRectF(500, 300, 400, 300))});
    EXPECT_TRUE(stage.desktopWalkablePlatforms().empty());
}

} // namespace
} // namespace plumora::testing

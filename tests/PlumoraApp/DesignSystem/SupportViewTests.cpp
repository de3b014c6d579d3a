#include "PlumoraApp/DesignSystem/PlumoraMenuDragHandle.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/PanelDragPointerAt.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kDragHandleView(QStringLiteral("qrc:/qt/qml/Plumora/DesignSystem/PlumoraMenuDragHandleView.qml"));

class DragHandleView : public VirtualClockTest
{
protected:
    SimPointerSource pointer;
    PanelDragPointerAt screenPoint{{640, 12}};
    PlumoraMenuDragHandle handle{
        {.clock = clock, .pointer = pointer, .screenPoint = screenPoint, .dragThreshold = 3.0}};
    QSignalSpy single{&handle, &PlumoraMenuDragHandle::singleClick};
    QSignalSpy doubled{&handle, &PlumoraMenuDragHandle::doubleClick};
    QmlViewHelper view;
};

TEST_F(DragHandleView, AClickOnTheHeaderIsASingleClickOneIntervalLater)
{
    ASSERT_TRUE(view.load(kDragHandleView, {{"handle", QVariant::fromValue(&handle)}}, {200, 40}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    ASSERT_TRUE(view.click("menuDragHandle"));
    EXPECT_EQ(single.count(), 0);
    advanceSeconds(0.4);
    EXPECT_EQ(single.count(), 1);
}

TEST_F(DragHandleView, TwoQuickClicksAreOneDoubleClick)
{
    ASSERT_TRUE(view.load(kDragHandleView, {{"handle", QVariant::fromValue(&handle)}}, {200, 40}));
    ASSERT_TRUE(view.click("menuDragHandle"));
    ASSERT_TRUE(view.click("menuDragHandle"));
    advanceSeconds(1);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(single.count(), 0);
}

class SurfaceTransitionView : public ::testing::Test
{
protected:
    bool isRed(QPoint point) const { return view.pixel(point) == QColor(Qt::red); }
    void set(const char* name, const QVariant& value) { view.rootObject()->setProperty(name, value); }

    QmlViewHelper view;
};

TEST_F(SurfaceTransitionView, DismissedSurfaceIsSmallerAnchoredAtItsTop)
{
    ASSERT_TRUE(view.load(fixtureUrl("qml/DesignSystem/SurfaceTransitionFixture.qml"), {}, {300, 300}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    // At 0.96 the 200-point surface loses 4 points at each side and 4 at the bottom, none at the top.
    EXPECT_FALSE(isRed({52, 100}));
    EXPECT_TRUE(isRed({56, 100}));
    EXPECT_TRUE(isRed({150, 51}));
    EXPECT_FALSE(isRed({150, 148}));

    set("progress", 1.0);
    EXPECT_TRUE(isRed({52, 100}));
    EXPECT_TRUE(isRed({150, 148}));
}

TEST_F(SurfaceTransitionView, RipplesDownwardsOnTheWay)
{
    ASSERT_TRUE(view.load(fixtureUrl("qml/DesignSystem/SurfaceTransitionFixture.qml"), {{"progress", 0.1}},
                          {300, 300}));
    // 2.7 points lower at a tenth of the way.
    EXPECT_FALSE(isRed({150, 51}));
    EXPECT_TRUE(isRed({150, 54}));
}

TEST_F(SurfaceTransitionView, ReduceMotionDrawsTheSurfaceUnchanged)
{
    ASSERT_TRUE(view.load(fixtureUrl("qml/DesignSystem/SurfaceTransitionFixture.qml"),
                          {{"reduceMotion", true}, {"progress", 0.1}}, {300, 300}));
    EXPECT_TRUE(isRed({51, 51}));
    EXPECT_TRUE(isRed({248, 148}));
}

TEST_F(SurfaceTransitionView, SectionRevealFadesItsContentIn)
{
    ASSERT_TRUE(view.load(fixtureUrl("qml/DesignSystem/SurfaceTransitionFixture.qml"), {}, {300, 300}));
    EXPECT_EQ(view.property("sectionRevealContent", "opacity"), QVariant(0.0));
    EXPECT_NE(view.pixel({60, 230}), QColor(Qt::blue));
    set("presented", true);
    EXPECT_EQ(view.property("sectionRevealContent", "opacity"), QVariant(1.0));
    EXPECT_EQ(view.pixel({60, 205}), QColor(Qt::blue));
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class TrackedScrollViewTest : public VirtualClockTest
{
protected:
    ::testing::AssertionResult load(double contentHeight)
    {
        return view.load(fixtureUrl("qml/DesignSystem/TrackedScrollFixture.qml"),
                         {{"clock", QVariant::fromValue(&viewClock)}, {"contentHeight", contentHeight}},
                         {300, 340});
    }
    void scrollTo(double contentY)
    {
        view.findItem("trackedScrollFlickable")->setProperty("contentY", contentY);
    }
    double thumbOpacity() const { return view.property("trackedScrollThumbBar", "opacity").toDouble(); }

    PlumoraViewClock viewClock{clock};
    QmlViewHelper view;
};

TEST_F(TrackedScrollViewTest, ContentThatFitsShowsNoTrack)
{
    ASSERT_TRUE(load(300));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.property("trackedScrollThumbBar", "visible"), QVariant(false));
}

TEST_F(TrackedScrollViewTest, ScrollingToTheEndShowsTheThumbThereAndHidesItLater)
{
    ASSERT_TRUE(load(616));
    EXPECT_EQ(view.property("trackedScrollThumbBar", "visible"), QVariant(true));
    EXPECT_EQ(thumbOpacity(), 0.0);
    EXPECT_EQ(view.property("trackedScrollThumb", "height"), QVariant(150.0));

    scrollTo(308);
    EXPECT_EQ(view.property("trackedScrollThumb", "y"), QVariant(154.0));
    ASSERT_TRUE(view.waitFor([&] { return thumbOpacity() == 1.0; }));
    // 6 to 8 points right of the area's trailing edge over the black backdrop: the track is white
    // at 0.10, the thumb over it white at 0.45.
    EXPECT_EQ(view.pixel({227, 10 + 50}).red(), 26);
    EXPECT_EQ(view.pixel({227, 10 + 200}).red(), 129);
    EXPECT_EQ(view.pixel({224, 10 + 200}).red(), 0);

    advanceSeconds(1.2);
    ASSERT_TRUE(view.waitFor([&] { return thumbOpacity() == 0.0; }));
}

TEST_F(TrackedScrollViewTest, HoveringTheAreaShowsTheThumbButTheThumbTakesNoClicks)
{
    ASSERT_TRUE(load(616));
    QTest::mouseMove(view.window(), QPoint(100, 100));
    ASSERT_TRUE(view.waitFor([&] { return thumbOpacity() == 1.0; }));
    advanceSeconds(5);
    EXPECT_EQ(thumbOpacity(), 1.0);

    ASSERT_TRUE(view.click("trackedScrollThumb"));
    EXPECT_EQ(view.property("beneathThumb", "clicks"), QVariant(1));
    advanceSeconds(1.2);
    ASSERT_TRUE(view.waitFor([&] { return thumbOpacity() == 0.0; }))
        << "the thumb lies outside the hover area";
}

} // namespace
} // namespace plumora::testing

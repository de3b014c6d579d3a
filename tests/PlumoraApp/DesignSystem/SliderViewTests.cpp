#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

class SliderView : public ::testing::Test
{
protected:
    ::testing::AssertionResult load(double value)
    {
        return view.load(fixtureUrl("qml/DesignSystem/SliderFixture.qml"), {{"value", value}}, {400, 80});
    }
    double value() const { return view.rootObject()->property("value").toDouble(); }
    // A window point on the slider's centre line; the slider starts at x = 20.
    static QPoint at(double x) { return QPoint(int(20 + x), 37); }

    QmlViewHelper view;
};

TEST_F(SliderView, AClickSetsTheValueAtOnce)
{
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, at(63));
    EXPECT_DOUBLE_EQ(value(), 2.5);
    EXPECT_EQ(view.rootObject()->property("moves"), QVariant(1));
}

TEST_F(SliderView, DraggingPastTheEndHoldsTheUpperBound)
{
    ASSERT_TRUE(load(5));
    QTest::mousePress(view.window(), Qt::LeftButton, {}, at(113));
    QTest::mouseMove(view.window(), at(160));
    QTest::mouseMove(view.window(), at(370));
    EXPECT_DOUBLE_EQ(value(), 10);
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, at(370));
    EXPECT_DOUBLE_EQ(value(), 10);
}

TEST_F(SliderView, TheFillGrowsFromTheLeadingEndAndIsAbsentAtZero)
{
    ASSERT_TRUE(load(0));
    EXPECT_EQ(view.property("sliderFill", "visible"), QVariant(false));
    view.rootObject()->setProperty("value", 10.0);
    EXPECT_EQ(view.property("sliderFill", "visible"), QVariant(true));
    EXPECT_EQ(view.property("sliderFill", "width"), QVariant(200.0));
    // The accent fill is red at its leading end.
    const QColor leading = view.pixel(at(20));
    EXPECT_GT(leading.red(), 150);
    EXPECT_LT(leading.green(), 60);
}

TEST_F(SliderView, ThumbSitsAtTheValueAndGrowsWhileHovered)
{
    ASSERT_TRUE(load(7.5));
    EXPECT_EQ(view.property("sliderThumb", "x"), QVariant(163.0 - 13));
    EXPECT_EQ(view.property("sliderThumb", "scale"), QVariant(1.0));
    QTest::mouseMove(view.window(), at(50));
    // The thumb grows on a spring, which settles on the hovered scale.
    ASSERT_TRUE(view.waitFor([&] {
        return std::abs(view.property("sliderThumb", "scale").toDouble() - 1.02) < 0.002;
    })) << view.property("sliderThumb", "scale").toDouble()
        << view.warnings().join('\n').toStdString();
}

TEST_F(SliderView, AccessibilityStepsByATwentieth)
{
    ASSERT_TRUE(load(5));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.findItem("slider"));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Speed");
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_DOUBLE_EQ(value(), 5.5);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_DOUBLE_EQ(value(), 4.5);
}

} // namespace
} // namespace plumora::testing

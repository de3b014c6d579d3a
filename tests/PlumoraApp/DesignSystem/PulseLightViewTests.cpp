#include "PlumoraApp/DesignSystem/GlassEdgeColours.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuSupportMotion.h"
#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class PulseLightView : public VirtualClockTest
{
protected:
    ::testing::AssertionResult load(bool active)
    {
        return view.load(fixtureUrl("qml/DesignSystem/PulseLightFixture.qml"),
                         {{"clock", QVariant::fromValue(&viewClock)}, {"active", active}}, {40, 40});
    }
    double dotOpacity() const { return view.property("pulseDot", "opacity").toDouble(); }

    PlumoraViewClock viewClock{clock};
    QmlViewHelper view;
};

TEST_F(PulseLightView, RestsDimWithTheRingUnscaledWhileInactive)
{
    ASSERT_TRUE(load(false));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_NEAR(dotOpacity(), 0.34, 1e-6);
    EXPECT_EQ(view.property("pulseRing", "scale"), QVariant(1.0));
    advanceSeconds(1);
    EXPECT_NEAR(dotOpacity(), 0.34, 1e-6);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST_F(PulseLightView, BreathesOnTheClockWhileActive)
{
    ASSERT_TRUE(load(true));
    const double seconds = viewClock.secondsSinceReference();
    EXPECT_NEAR(dotOpacity(), PlumoraMenuSupportMotion::pulseOpacity(true, 3, seconds), 1e-6);
    EXPECT_NEAR(view.property("pulseRing", "scale").toDouble(),
                PlumoraMenuSupportMotion::pulseScale(true, 3, seconds), 1e-6);
    const double before = dotOpacity();
    advanceSeconds(0.5);
    EXPECT_NE(dotOpacity(), before);

    view.rootObject()->setProperty("active", false);
    EXPECT_NEAR(dotOpacity(), 0.34, 1e-6);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST_F(PulseLightView, TheRingIsTheGlassRimAtTheThemeDepth)
{
    ASSERT_TRUE(load(false));
    const auto* border = view.findItem("pulseRing")->property("border").value<QObject*>();
    ASSERT_NE(border, nullptr);
    const QColor ring = border->property("color").value<QColor>();
    const QColor rim = GlassEdgeColours::rimColor(0.78);
    EXPECT_NEAR(ring.redF(), rim.redF(), 0.002);
    EXPECT_NEAR(ring.alphaF(), rim.alphaF() * 0.42, 0.002);
}

} // namespace
} // namespace plumora::testing

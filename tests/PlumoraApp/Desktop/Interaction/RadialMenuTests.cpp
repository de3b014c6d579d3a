#include "PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"
#include <QRectF>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QStringList kAllButtons = {"chat", "camera", "menu", "mute_audio", "nook"};

// The reveal and hide sequence of the radial buttons.
class RadialMenuReveal : public VirtualClockTest
{
protected:
    DesktopRadialMenuPresentation menu{clock};
};

TEST_F(RadialMenuReveal, OpeningShowsTheButtonsInOrderAFiftiethApart)
{
    menu.syncRadialMenuPresentation(true, false, false);
    EXPECT_TRUE(menu.radialMenuMounted());
    QStringList seen;
    for (int step = 0; step < 5; ++step) {
        advanceSeconds(step == 0 ? 0 : 0.05);
        seen = menu.radialVisibleIDs();
        EXPECT_EQ(seen, kAllButtons.mid(0, step + 1)) << "step " << step;
    }
}

TEST_F(RadialMenuReveal, ClosingRemovesNookFirstAndUnmountsAfterTheLastStep)
{
    menu.syncRadialMenuPresentation(true, false, false);
    advanceSeconds(0.3);
    menu.updateRadialHoverTitle("menu", "Menu");
    menu.syncRadialMenuPresentation(false, false, false);
    EXPECT_EQ(menu.hoverTitle(), QString()) << "closing clears the label";

    advanceSeconds(0);
    EXPECT_EQ(menu.radialVisibleIDs(), kAllButtons.mid(0, 4));
    advanceSeconds(0.05);
    EXPECT_EQ(menu.radialVisibleIDs(), kAllButtons.mid(0, 3));
    advanceSeconds(0.2);
    EXPECT_TRUE(menu.radialVisibleIDs().isEmpty());
    EXPECT_TRUE(menu.radialMenuMounted());
    advanceSeconds(0.2);
    EXPECT_FALSE(menu.radialMenuMounted()) << "0.45 s after the close began";
}

TEST_F(RadialMenuReveal, ReopeningDuringTheCloseStartsAfreshAndEndsFullyOpen)
{
    menu.syncRadialMenuPresentation(true, false, false);
    advanceSeconds(0.3);
    menu.syncRadialMenuPresentation(false, false, false);
    advanceSeconds(0.1);
    menu.syncRadialMenuPresentation(true, false, false);
    EXPECT_TRUE(menu.radialVisibleIDs().isEmpty()) << "the reveal restarts from an empty set";
    advanceSeconds(1);
    EXPECT_EQ(menu.radialVisibleIDs(), kAllButtons);
    EXPECT_TRUE(menu.radialMenuMounted());
}

TEST_F(RadialMenuReveal, ReducedMotionRevealsEverythingAtOnce)
{
    menu.syncRadialMenuPresentation(true, false, true);
    advanceSeconds(0);
    EXPECT_EQ(menu.radialVisibleIDs(), kAllButtons);
    EXPECT_DOUBLE_EQ(menu.revealAnimationSeconds(), 0.01);
}

TEST_F(RadialMenuReveal, AGuestGetsTheProfileButtonAtOnce)
{
    menu.syncRadialMenuPresentation(true, true, false);
    EXPECT_EQ(menu.radialVisibleIDs(), QStringList{"profile"});
    menu.syncRadialMenuPresentation(false, true, false);
    EXPECT_FALSE(menu.radialMenuMounted());
    EXPECT_TRUE(menu.radialVisibleIDs().isEmpty());
}

TEST_F(RadialMenuReveal, ALateHoverEndOfAnotherButtonKeepsTheLabel)
{
    menu.updateRadialHoverTitle("menu", "Menu");
    menu.updateRadialHoverTitle("chat", QString());
    EXPECT_EQ(menu.hoverSourceID(), QStringLiteral("menu"));
    menu.updateRadialHoverTitle("menu", QString());
    EXPECT_EQ(menu.hoverSourceID(), QString());
}

TEST_F(RadialMenuReveal, TheExclusionRectanglesSurroundTheButtons)
{
    const QVariantMap positions = {{"mute_audio", QPointF(10, 10)}, {"camera", QPointF(60, 10)},
                                   {"chat", QPointF(110, 10)},      {"menu", QPointF(160, 10)},
                                   {"nook", QPointF(210, 10)},      {"profile", QPointF(300, 300)}};
    const QVariantList buttons = menu.exclusionRects(positions, false);
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_TRUE(buttons.at(1).toRectF().contains(QPointF(60, 10)));
    EXPECT_TRUE(buttons.at(2).toRectF().contains(QPointF(110, 10)));
    const QVariantList guest = menu.exclusionRects(positions, true);
    ASSERT_EQ(guest.size(), 1);
    EXPECT_TRUE(guest.at(0).toRectF().contains(QPointF(300, 300)));
}

// A press on a button with a hold function.
class RadialHoldPress : public VirtualClockTest
{
protected:
    RadialHoldPress()
    {
        QObject::connect(&press, &DesktopRadialHoldPress::clicked, [this] { ++clicks; });
        QObject::connect(&press, &DesktopRadialHoldPress::held, [this] { ++holds; });
    }
    DesktopRadialHoldPress press{clock};
    int clicks = 0;
    int holds = 0;
};

TEST_F(RadialHoldPress, AShortPressIsAClickEvenAfterThePreviewShowed)
{
    press.pressBegan();
    advanceSeconds(0.05);
    EXPECT_FALSE(press.holdPreviewVisible());
    EXPECT_GT(press.holdProgress(), 0.01) << "a sliver of the ring";
    advanceSeconds(0.45);
    EXPECT_TRUE(press.holdPreviewVisible());
    press.pressEnded();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(press.holdPreviewVisible());
    EXPECT_DOUBLE_EQ(press.holdProgress(), 0);
}

TEST_F(RadialHoldPress, AHoldRunsTheHoldActionOnceAndTheReleaseNothing)
{
    press.pressBegan();
    advanceSeconds(1.2);
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(press.isPressed());
    EXPECT_FALSE(press.holdTimerRunning());
    advanceSeconds(1);
    EXPECT_EQ(holds, 1);
    press.pressEnded();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(press.holdCompleted());
}

TEST_F(RadialHoldPress, TicksAfterTheReleaseDoNothing)
{
    press.pressBegan();
    advanceSeconds(1.09);
    press.pressEnded();
    ASSERT_EQ(clicks, 1);
    EXPECT_FALSE(press.holdTimerRunning());
    advanceSeconds(2);
    EXPECT_EQ(holds, 0) << "the hold never completes after the click";
    EXPECT_DOUBLE_EQ(press.holdProgress(), 0);
    EXPECT_FALSE(press.holdPreviewVisible());
}

TEST_F(RadialHoldPress, DisappearingMidHoldRunsNothing)
{
    press.pressBegan();
    advanceSeconds(0.6);
    press.disappeared();
    advanceSeconds(2);
    press.pressEnded();
    EXPECT_EQ(clicks, 0) << "a late release is no click";
    EXPECT_EQ(holds, 0);
}

} // namespace
} // namespace plumora::testing

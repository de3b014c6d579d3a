#include "../RewardsTestWorld.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealLayerRow.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealOverlayModel.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/ShellHosts/OverlayInput.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Kind = PlumoraRewardRevealContent::Kind;
using Phase = RewardRevealSession::Phase;

const PlumoraRewardRevealContent kNewPiece{.kind = Kind::questPart,
                                           .title = "A new piece!",
                                           .fallbackSymbol = "puzzlepiece.extension.fill",
                                           .partProgressBefore = 2,
                                           .partProgressAfter = 3,
                                           .partTarget = 5,
                                           .tokenAmount = 20,
                                           .idempotencyKey = "2026-05-03|daily_all_complete"};

// The reveal in the overlay root's slot, as the program draws it: the root mounts the slot once
// the flag is on and the overlay shows, and the window collects its interactive surfaces
// as the shell's overlay window does.
class RewardRevealOnTheOverlay : public VirtualClockTest
{
protected:
    void SetUp() override
    {
        RewardRevealLayerRow::add(layers, world.settings, overlay);
        ASSERT_TRUE(view.load(
            QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
            {{QStringLiteral("parts"), QVariant::fromValue(DesktopOverlayParts{.rootState = &rootState})}},
            {600, 500}));
        surfaces = new OverlayInputSurfaces(*view.window());
        setFacts(true);
        ASSERT_TRUE(view.findItem("overlayRow_rewardReveal")->isVisible());
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    void setFacts(bool revealEnabled)
    {
        world.enable(&PlumoraFeatureFlags::rewardRevealV2,
                     revealEnabled ? PlumoraFeatureAvailability::enabled : PlumoraFeatureAvailability::off);
        OverlayLayerSlots::RootFacts facts;
        facts.overlayShouldBeVisible = true;
        rootState.setFacts(facts);
    }

    bool shows(const char* objectName) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(objectName));
        return item && item->isVisible();
    }

    QPoint centreOf(const char* objectName) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(objectName));
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QString textOf(const char* objectName) const
    {
        return view.property(QString::fromLatin1(objectName), "text").toString();
    }

    RewardsTestWorld world{clock};
    RewardRevealOverlayModel overlay{{.clock = clock, .session = *world.reveal}};
    OverlayLayerRegistry layers;
    OverlayRootState rootState{nullptr, &layers};
    QmlViewHelper view;
    OverlayInputSurfaces* surfaces = nullptr;
};

TEST_F(RewardRevealOnTheOverlay, HoldingTheBoxRevealsItsRewardAndDoneFinishes)
{
    // The view loads at the first reveal, and its box fades in as any later one does.
    EXPECT_EQ(view.findItem("rewardRevealOverlay"), nullptr);
    world.reveal->present(kNewPiece);
    ASSERT_TRUE(view.waitFor([&] { return shows("rewardRevealBox"); }));
    EXPECT_LT(view.findItem("rewardRevealBox")->opacity(), 1.0) << "the first box appeared without its fade";
    EXPECT_FALSE(shows("rewardRevealCard"));
    EXPECT_EQ(textOf("holdCaption"), "Hold to open");

    const QPoint box = centreOf("rewardRevealBox");
    QTest::mousePress(view.window(), Qt::LeftButton, {}, box);
    EXPECT_EQ(world.reveal->phase(), Phase::holding);
    advance(RewardRevealHoldToOpen::holdDuration);
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, box);

    EXPECT_EQ(world.reveal->phase(), Phase::revealing);
    ASSERT_TRUE(view.waitFor([&] { return shows("rewardRevealCard") && !shows("rewardRevealBox"); }));
    EXPECT_EQ(textOf("rewardTitle"), "A new piece!");
    EXPECT_EQ(textOf("rewardTokenText"), "+20 tokens");
    EXPECT_EQ(textOf("rewardPartProgressText"), "3 / 5 pieces");
    EXPECT_EQ(view.property("rewardTitle", "textFormat").toInt(), int(Qt::PlainText));
    // The bar grows to the pieces held now.
    ASSERT_TRUE(view.waitFor(
        [&] { return std::abs(view.property("rewardPartProgressFill", "share").toDouble() - 0.6) < 1e-6; }));

    ASSERT_TRUE(view.click("rewardDoneButton"));
    EXPECT_EQ(world.reveal->phase(), Phase::done);
    EXPECT_TRUE(view.waitFor([&] { return !shows("rewardRevealCard") && !shows("rewardRevealBox"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(RewardRevealOnTheOverlay, LettingGoEarlyEmptiesTheRingAndKeepsTheBox)
{
    world.reveal->present(kNewPiece);
    ASSERT_TRUE(view.waitFor([&] { return shows("rewardRevealBox"); }));
    const QPoint box = centreOf("rewardRevealBox");

    QTest::mousePress(view.window(), Qt::LeftButton, {}, box);
    ASSERT_TRUE(view.waitFor([&] { return view.property("rewardRevealBox", "fill").toDouble() > 0; }))
        << "the ring fills while held";
    advanceSeconds(0.5);
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, box);
    advanceSeconds(1);

    EXPECT_EQ(world.reveal->phase(), Phase::boxReady);
    EXPECT_EQ(view.property("rewardRevealBox", "fill").toDouble(), 0.0);
    EXPECT_TRUE(shows("rewardRevealBox"));
}

// Clicks reach the reveal while it shows; with nothing to show they pass to the desktop.
TEST_F(RewardRevealOnTheOverlay, TakesTheOverlaysClicksOnlyWhileItShows)
{
    EXPECT_TRUE(surfaces->region().isEmpty());
    world.reveal->present(kNewPiece);
    ASSERT_TRUE(view.waitFor([&] { return shows("rewardRevealBox"); }));
    EXPECT_EQ(surfaces->region(), QRegion(QRect(0, 0, 600, 500)));

    world.reveal->open();
    EXPECT_EQ(surfaces->region(), QRegion(QRect(0, 0, 600, 500)));
    world.reveal->dismiss();
    EXPECT_TRUE(surfaces->region().isEmpty()) << "done: the desktop gets its clicks back";
}

TEST_F(RewardRevealOnTheOverlay, TheSlotStaysEmptyWhileItsFlagIsOff)
{
    setFacts(false);
    world.reveal->present(kNewPiece);
    EXPECT_FALSE(view.findItem("overlayRow_rewardReveal")->isVisible());
    EXPECT_EQ(view.findItem("rewardRevealOverlay"), nullptr);
    EXPECT_TRUE(surfaces->region().isEmpty());
}

} // namespace
} // namespace plumora::testing

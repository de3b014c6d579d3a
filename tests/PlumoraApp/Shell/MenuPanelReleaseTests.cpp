#include "PlumoraApp/Shell/MenuPanelRelease.h"

#include "PlumoraAppSupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

class MenuPanelReleaseTiming : public ::testing::Test
{
protected:
    MenuPanelReleaseTiming()
    {
        QObject::connect(&release, &MenuPanelRelease::released, [this] { ++releases; });
    }

    VirtualClock clock;
    int releases = 0;
    MenuPanelRelease release{clock};
};

TEST_F(MenuPanelReleaseTiming, RunsOnceThePanelHasStayedHiddenForTheSettleDelay)
{
    release.panelShown();
    release.panelHidden();
    clock.advance(MenuPanelRelease::settleDelay - seconds(0.01));
    EXPECT_EQ(releases, 0);
    clock.advance(seconds(0.02));
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(release.isPending());
    clock.advance(seconds(60));
    EXPECT_EQ(releases, 1) << "one release per hiding";
}

TEST_F(MenuPanelReleaseTiming, AReopeningWithinTheDelayCallsTheReleaseOff)
{
    release.panelHidden();
    clock.advance(MenuPanelRelease::settleDelay / 2);
    release.panelShown();
    clock.advance(seconds(60));
    EXPECT_EQ(releases, 0) << "a panel in use keeps what it holds";
}

TEST_F(MenuPanelReleaseTiming, QuickCloseAndReopenCyclesReleaseOnlyAfterTheLastClose)
{
    for (int i = 0; i < 4; ++i) {
        release.panelHidden();
        clock.advance(seconds(1));
        release.panelShown();
        clock.advance(seconds(1));
    }
    release.panelHidden();
    clock.advance(MenuPanelRelease::settleDelay);
    EXPECT_EQ(releases, 1);
}

TEST_F(MenuPanelReleaseTiming, AReleaseDestroyedBeforeItsTimeNeverRuns)
{
    auto early = std::make_unique<MenuPanelRelease>(clock);
    QObject::connect(early.get(), &MenuPanelRelease::released, [this] { ++releases; });
    early->panelHidden();
    early.reset();
    clock.advance(seconds(60));
    EXPECT_EQ(releases, 0);
}

} // namespace
} // namespace plumora

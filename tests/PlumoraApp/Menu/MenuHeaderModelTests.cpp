#include "MenuHeaderTestHost.h"
#include "MenuTestParts.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuDragHandle.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "TestSupport/PanelDragPointerAt.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using std::chrono::milliseconds;

// The header over the real routing and surface state, with the pointer where the test puts it.
class Header : public ::testing::Test
{
protected:
    MenuSurfaceState& surface() { return *parts.menu->surfaceState(); }
    bool hintShown() { return surface().menuDragHintVisible(); }
    void advance(milliseconds step) { parts.clock.advance(step); }
    void clickHandle()
    {
        header.dragHandle()->press({20, 9});
        header.dragHandle()->release({20, 9});
    }
    milliseconds doubleClickInterval() const { return desktopPointer.doubleClickInterval(); }

    MenuTestParts parts;
    PanelDragPointerAt pointer{{300, 40}};
    SimPointerSource desktopPointer;
    MenuHeaderModel header{
        {.clock = parts.clock, .routing = *parts.menu, .pointer = desktopPointer, .globalPointer = pointer}};
    RecordingHeaderHost host;
    std::optional<MenuSurfaceHostConnection> hosting{
        std::in_place, MenuSurfaceHostConnection::Parts{.model = *parts.menu, .host = host}};
};

TEST_F(Header, AHintShowsForItsTimeAndAsLongAfterTheNewestReveal)
{
    header.revealMenuDragHint();
    EXPECT_TRUE(hintShown());
    advance(milliseconds(1000));
    header.revealMenuDragHint();
    advance(milliseconds(1000));
    EXPECT_TRUE(hintShown()) << "the first reveal's dismissal hid the newer hint";
    advance(milliseconds(349));
    EXPECT_TRUE(hintShown());
    advance(milliseconds(1));
    EXPECT_FALSE(hintShown());
}

TEST_F(Header, AStaleDismissalNeverHidesANewerHint)
{
    header.revealMenuDragHint();
    // Something else renews the token and shows the hint again: the old dismissal must not act.
    surface().renewMenuDragHintToken();
    advance(milliseconds(1350));
    EXPECT_TRUE(hintShown());
}

TEST_F(Header, ASingleClickOnTheHandleShowsTheHint)
{
    clickHandle();
    EXPECT_FALSE(hintShown()) << "a single click waits one double-click interval";
    advance(doubleClickInterval());
    EXPECT_TRUE(hintShown());
    EXPECT_TRUE(host.reports.isEmpty());
}

TEST_F(Header, ADoubleClickHidesTheHintAndPutsThePanelBack)
{
    header.revealMenuDragHint();
    clickHandle();
    clickHandle();
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(host.reports, QStringList{"reset"});
}

TEST_F(Header, DraggingTheHandleHidesTheHintAndMovesThePanel)
{
    header.revealMenuDragHint();
    header.dragHandle()->press({20, 9});
    pointer.at = {310, 44};
    header.dragHandle()->move({40, 9});
    pointer.at = {330, 50};
    header.dragHandle()->move({60, 9});
    header.dragHandle()->release({60, 9});
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(host.reports, (QStringList{"began 310,44", "changed 330,50", "ended 330,50"}));
}

TEST_F(Header, AHeaderDragReportsItsStartOnceAndEachMoveAtThePointer)
{
    header.revealMenuDragHint();
    header.headerDragChanged();
    EXPECT_FALSE(hintShown());
    EXPECT_TRUE(surface().headerDragInProgress());
    pointer.at = {320, 60};
    header.headerDragChanged();
    header.headerDragEnded();
    EXPECT_FALSE(surface().headerDragInProgress());
    EXPECT_EQ(host.reports,
              (QStringList{"began 300,40", "changed 300,40", "changed 320,60", "ended 320,60"}));

    host.reports.clear();
    header.headerDragChanged();
    header.headerDragEnded();
    EXPECT_EQ(host.reports, (QStringList{"began 320,60", "changed 320,60", "ended 320,60"}));
}

TEST_F(Header, AHeaderDragThatNeverMovedReportsNothing)
{
    header.headerDragEnded();
    EXPECT_TRUE(host.reports.isEmpty());
}

TEST_F(Header, WithoutAHostNothingIsReportedAndTheHintStillWorks)
{
    hosting.reset();
    header.headerDragChanged();
    header.headerDragEnded();
    clickHandle();
    clickHandle();
    header.revealMenuDragHint();
    EXPECT_TRUE(hintShown());
    EXPECT_TRUE(host.reports.isEmpty());
}

} // namespace
} // namespace plumora::testing

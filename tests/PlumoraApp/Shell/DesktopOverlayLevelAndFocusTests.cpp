// The desktop overlay's order against the menu panel, the keyboard it takes and gives back, and
// the chat it opens.

#include "DesktopOverlayControllerFixture.h"

#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace plumora::testing {
namespace {

// Its order against the menu panel.

class OverlayLevel : public DesktopOverlayControllerTest
{
protected:
    OverlayLevel()
    {
        menuPanel.setTitle(QStringLiteral("Menu Panel"));
        menuPanel.resize(300, 400);
        menuPanel.show();
    }
    std::optional<WindowStackOrder> lastOrderAgainstMenu() const
    {
        if (windowManager.restacks.empty())
            return std::nullopt;
        const auto& last = windowManager.restacks.back();
        EXPECT_EQ(last.sibling, menuPanel.title());
        return last.order;
    }
};

TEST_F(OverlayLevel, StaysBelowTheMenuPanelUnlessRaisedAboveIt)
{
    controller().rebuildOverlay();
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::below);

    controller().setDesktopOverlayElevatedAboveSharedMenu(true);
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above);
    controller().rebuildOverlay();
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above) << "a rebuild keeps the raised level";
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above) << "so does a migration";

    controller().setDesktopOverlayElevatedAboveSharedMenu(false);
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::below);
}

TEST_F(OverlayLevel, TheFlagIsKeptBeforeTheOverlayExists)
{
    controller().setDesktopOverlayElevatedAboveSharedMenu(true);
    EXPECT_TRUE(windowManager.restacks.empty());
    controller().rebuildOverlay();
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above);
}

TEST_F(OverlayLevel, NothingToOrderAgainstWhileTheMenuPanelIsHidden)
{
    menuPanel.hide();
    controller().rebuildOverlay();
    controller().setDesktopOverlayElevatedAboveSharedMenu(true);
    EXPECT_TRUE(windowManager.restacks.empty());
}

// Keyboard focus.

TEST_F(DesktopOverlayControllerTest, TakesTheFocusOnlyWhenAskedAndVisible)
{
    controller().rebuildOverlay();
    EXPECT_TRUE(overlay().flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    model.shouldBeVisible = false;
    controller().focusOverlayForDesktopInteraction();
    EXPECT_TRUE(overlay().flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        << "not while the overlay is unwanted";

    model.shouldBeVisible = true;
    model.interaction.nookEditingEnabled = true;
    controller().focusOverlayForDesktopInteraction();
    EXPECT_FALSE(overlay().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(overlayShown());
    EXPECT_FALSE(emptyPartsLetClicksThrough()) << "the interaction mode is synced first";
}

// The window manager's focused window before the overlay took the keyboard: another program's.
constexpr std::uint32_t kTypingWindow = 0x2a00007;

// The chat composer closed: the keyboard goes back to the other program's window the overlay took
// it from.
TEST_F(DesktopOverlayControllerTest, GivesTheKeyboardBackToTheWindowItTookItFrom)
{
    controller().giveKeyboardFocusBack();
    EXPECT_TRUE(windowManager.activations.empty()) << "no overlay yet";

    controller().rebuildOverlay();
    windowManager.active = kTypingWindow;
    controller().focusOverlayForDesktopInteraction();
    ASSERT_TRUE(waitUntil([&] { return overlay().isActive(); }));
    controller().giveKeyboardFocusBack();
    ASSERT_EQ(windowManager.activations.size(), 1u);
    EXPECT_EQ(windowManager.activations.front().window, kTypingWindow);
}

// The Alt double tap and the home card's chat button reach the model's desktop chat.
TEST_F(DesktopOverlayControllerTest, TogglingTheChatOpensTheModelsDesktopChat)
{
    controller().rebuildOverlay();
    controller().toggleDesktopChatNook();
    EXPECT_EQ(chatNook.openings, 1);
    EXPECT_TRUE(chatNook.expanded);
    controller().toggleDesktopChatNook();
    EXPECT_FALSE(chatNook.expanded) << "a second toggle closes it";
}

} // namespace
} // namespace plumora::testing

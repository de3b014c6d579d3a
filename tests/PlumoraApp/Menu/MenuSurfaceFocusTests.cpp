#include "MenuSurfaceTestParts.h"

#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using PlumoraMenuSurface::FocusField;

// The focus moves on the next turn of the event loop, never at once.
void expectFocusNextTurn(MenuSurfaceTestParts& parts, std::optional<FocusField> expected,
                         std::optional<FocusField> before)
{
    EXPECT_EQ(parts.state().focusedField(), before);
    EXPECT_TRUE(waitUntil([&] { return parts.state().focusedField() == expected; }));
}

TEST(MenuSurfaceFocus, CommunityChatFocusesItsComposerAndClosingItClearsTheFocus)
{
    MenuSurfaceTestParts parts;
    parts.menu->setCommunityChatPresented(true);
    expectFocusNextTurn(parts, FocusField::communityChat, std::nullopt);

    parts.menu->setCommunityChatPresented(false); // back on home, which has no field
    expectFocusNextTurn(parts, std::nullopt, FocusField::communityChat);
}

TEST(MenuSurfaceFocus, AGuestsSignInFormFocusesTheFirstFieldOfItsMode)
{
    MenuSurfaceTestParts parts(PlumoraUserProfile::guest());
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    parts.state().setEmailAuthExpanded(true);

    parts.signInForm.mode = PlumoraProfileAuthMode::createAccount;
    parts.lifecycle().handleSignInModeChange();
    expectFocusNextTurn(parts, FocusField::displayName, std::nullopt);

    parts.signInForm.mode = PlumoraProfileAuthMode::signIn;
    parts.lifecycle().handleSignInModeChange();
    expectFocusNextTurn(parts, FocusField::email, FocusField::displayName);

    // With the form closed there is nothing to focus.
    parts.state().setEmailAuthExpanded(false);
    parts.lifecycle().handleSignInModeChange();
    expectFocusNextTurn(parts, std::nullopt, FocusField::email);
}

TEST(MenuSurfaceFocus, ASignedInUserOnSettingsLosesTheFocus)
{
    MenuSurfaceTestParts parts;
    parts.state().setFocusedField(FocusField::bugReport);
    parts.state().setEmailAuthExpanded(true);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::settings);
    expectFocusNextTurn(parts, std::nullopt, FocusField::bugReport);
}

// The friends page's add panel, open.
class OpenAddFriendPanel final : public MenuSurfaceFriendsPort
{
public:
    bool friendsAddPanelPresented() const override { return true; }
    void queueFriendDraftAction() override { ++submits; }
    int submits = 0;
};

TEST(MenuSurfaceFocus, TheAddFriendFieldTakesTheFocusWhenAskedAndReturnInItSubmits)
{
    MenuSurfaceTestParts parts;
    OpenAddFriendPanel panel;
    std::optional<MenuSurfaceFriendsRelay::Joined> joined;
    joined.emplace(parts.relays.friends, panel);
    parts.menu->setActiveMenuTab(PlumoraMenuTab::friends);
    ASSERT_EQ(parts.menu->activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends));
    parts.lifecycle().requestComposerFocusIfNeeded();
    expectFocusNextTurn(parts, FocusField::friendUserID, std::nullopt);
    parts.lifecycle().handleProfileFieldSubmit(FocusField::friendUserID);
    EXPECT_EQ(panel.submits, 1);
    joined.reset();
    parts.lifecycle().handleProfileFieldSubmit(FocusField::friendUserID);
    EXPECT_EQ(panel.submits, 1) << "without the panel Return does nothing";
}

TEST(MenuSurfaceFocus, AComposerRequestOnARouteWithoutAFieldChangesNothing)
{
    MenuSurfaceTestParts parts;
    parts.state().setFocusedField(FocusField::bugReport);
    parts.lifecycle().requestComposerFocusIfNeeded();
    // Something that does happen afterwards shows that the request scheduled nothing.
    parts.menu->setCommunityChatPresented(true);
    EXPECT_TRUE(waitUntil([&] { return parts.state().focusedField() == FocusField::communityChat; }));
}

TEST(MenuSurfaceFocus, ReturnKeyMovesThroughTheCreateAccountFormAndSubmits)
{
    MenuSurfaceTestParts parts(PlumoraUserProfile::guest());
    parts.lifecycle().handleProfileFieldSubmit(QStringLiteral("displayName"));
    EXPECT_EQ(parts.state().focusedField(), FocusField::email);
    parts.lifecycle().handleProfileFieldSubmit(QStringLiteral("email"));
    EXPECT_EQ(parts.state().focusedField(), FocusField::password);
    parts.lifecycle().handleProfileFieldSubmit(QStringLiteral("password"));
    EXPECT_EQ(parts.signInForm.calls, std::vector<std::string>{"submitProfileAuthentication"});
    parts.lifecycle().handleProfileFieldSubmit(QStringLiteral("friendUserID"));
    parts.lifecycle().handleProfileFieldSubmit(QStringLiteral("chat"));
    parts.lifecycle().handleProfileFieldSubmit(QStringLiteral("nonsense"));
    EXPECT_EQ(parts.state().focusedField(), FocusField::password);
    EXPECT_EQ(parts.signInForm.calls.size(), 1u);
}

TEST(MenuSurfaceFocus, ReturnInTheDisplayNameOfASignedInUserSavesIt)
{
    MenuSurfaceTestParts parts;
    parts.lifecycle().handleProfileFieldSubmit(FocusField::displayName);
    EXPECT_EQ(parts.signInForm.calls, std::vector<std::string>{"updateProfileDisplayName"});
    EXPECT_EQ(parts.state().focusedField(), std::nullopt);
}

} // namespace
} // namespace plumora::testing

// A first run by keyboard alone: the picker's tile, the sign-in page's e-mail tile and the form's
// fields and buttons are reached with Tab and pressed with Space, the focus ring is on screen where
// the focus is, and the companion comes for the account made so. Then every tab of the panel is
// visited with the arrow keys and Space, and a chat is opened, answered and closed. No click is
// made.

#include "Journeys/Journey.h"
#include "Journeys/JourneyKeyboardFocus.h"

#include <QColor>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// Where the controls stand in the panel, from its top-left corner: Mochi's tile in the picker
// the first run opens on, and the sign-in page's e-mail tile.
constexpr QPoint keyboardMochiTile(74, 266);
constexpr QPoint keyboardEmailTile(341, 327);

class KeyboardJourney : public KeyboardFocusSteps<Journey>
{
protected:
    // Zuva has an intro before the sign-in, which is what makes the first run open the picker.
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,zuva"); }

    // Whether a caret blinks in the form's field at `row` (from the panel's top): its pixels change
    // while nothing else there moves.
    bool waitForCaretInFieldAt(int row)
    {
        const auto open = panel();
        if (!open)
            return false;
        const QRect field(open->geometry.topLeft() + QPoint(60, row - 12), QSize(340, 24));
        const QImage first = m_screen->grab(field);
        return waitUntil([&] { return changedPixels(first, m_screen->grab(field)) > 0; }, stepTimeout);
    }

    // With the panel just opened and the keyboard in it: Tab rings the first tab, and then Right
    // and Space go to each tab after it in turn. Each tab's pill shows it selected with the ring
    // round it; the pages all come up on the way.
    void visitEveryTabByKeyboard(int tabCount)
    {
        auto open = panel();
        ASSERT_TRUE(open);
        const auto pillOf = [&](int tab) {
            return tabPillPoint(QRect(QPoint(0, 0), panel()->geometry.size()), tab, tabCount);
        };
        ASSERT_TRUE(tabUntilRinged(pillOf(0), 2)) << "Tab did not reach the first tab";
        for (int tab = 1; tab < tabCount; ++tab) {
            m_hands->tap(XK_Right);
            ASSERT_TRUE(waitUntil([&] { return focusRingEncloses(pillOf(tab)); }, stepTimeout))
                << "Right did not take the ring to tab " << tab;
            m_hands->tap(XK_space);
            ASSERT_TRUE(
                waitUntil([&] { return panel() && tabSelected(panel()->geometry, tab); }, stepTimeout))
                << "Space did not select tab " << tab;
            ASSERT_TRUE(waitForPanelToSettle());
            EXPECT_TRUE(focusRingEncloses(pillOf(tab))) << "the ring left tab " << tab << " as its page came";
        }
    }

    // Opens the chat with a double Alt, types a line and sends it with Enter, waits for the
    // companion's answer and closes the chat with Escape: the composer's corner is as it was
    // before, what the figure does and says there aside.
    void chatByKeyboard(const QString& line, const QString& answer)
    {
        const QImage withoutChat = m_screen->grab();
        m_model->queueCompletion(ChatCompletionScript::text({answer}));
        const auto composer = openComposer();
        ASSERT_TRUE(composer) << "a double Alt did not open the chat";
        sendChatMessage(line);
        ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")))
            << "Enter did not send the line";
        EXPECT_TRUE(waitForEvent(QStringLiteral("status"), answer)) << "the answer did not show";
        m_hands->tap(XK_Escape);
        const QRect corner = *composer;
        EXPECT_TRUE(waitUntil(
            [&] {
                // Where the figure is now: it may have walked or lain down meanwhile.
                const QRect figure =
                    companionBounds().adjusted(-40, -40, 40, 40).translated(-corner.topLeft());
                return changedPixels(withoutChat.copy(corner), m_screen->grab(corner), {figure}) < 2000;
            },
            stepTimeout))
            << "Escape did not close the chat";
    }
};

TEST_F(KeyboardJourney, AFirstRunByKeyboardAloneChoosesACompanionAndSignsUp)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Choose a companion")));
    // The first run opens the panel on the picker by itself, with the keyboard in it.
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the picker's panel did not open";
    ASSERT_TRUE(waitForPanelToSettle());

    ASSERT_TRUE(tabUntilRinged(keyboardMochiTile))
        << "Tab never reached Mochi's tile, or its focus is not drawn";
    m_hands->tap(XK_space);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sign in to meet Mochi")))
        << "Space on Mochi's tile did not choose it";
    notePickerChoiceMade();
    ASSERT_TRUE(waitForPanelToSettle());

    const int heightBefore = panel()->geometry.height();
    ASSERT_TRUE(tabUntilRinged(keyboardEmailTile, 60)) << "Tab never reached the e-mail tile";
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->geometry.height() > heightBefore; }, stepTimeout))
        << "Enter on the e-mail tile did not open the form";
    ASSERT_TRUE(waitForPanelToSettle());
    std::optional<FormButtons> buttons;
    ASSERT_TRUE(waitUntil([&] { return (buttons = findFormButtons()).has_value(); }, stepTimeout));

    // The form puts the caret in its first field. The sign-in form has no name field: from its
    // e-mail field the password, "Sign In" and then "Create Account" follow, and Space on that
    // switches the form, whose caret goes to the name field that comes above the e-mail.
    if (!buttons->createsAccount) {
        ASSERT_TRUE(waitForCaretInFieldAt(buttons->row - 2 * formRowPitch)) << "no caret in the e-mail field";
        for (int press = 0; press < 3; ++press)
            m_hands->tap(XK_Tab);
        m_hands->tap(XK_space);
        ASSERT_TRUE(waitUntil(
            [&] {
                buttons = findFormButtons();
                return buttons && buttons->createsAccount;
            },
            stepTimeout))
            << "Space on \"Create Account\" did not switch the form";
        ASSERT_TRUE(waitForPanelToSettle());
        ASSERT_TRUE(waitUntil([&] { return (buttons = findFormButtons()).has_value(); }, stepTimeout));
    }
    // Typed once the caret shows: keys before it would land nowhere.
    ASSERT_TRUE(waitForCaretInFieldAt(buttons->row - 3 * formRowPitch)) << "no caret in the name field";
    m_hands->type(m_account.displayName);
    m_hands->tap(XK_Tab);
    m_hands->type(m_account.email);
    m_hands->tap(XK_Tab);
    m_hands->type(m_account.password);
    // Past "Sign In" to "Create Account", the form's own button.
    m_hands->tap(XK_Tab);
    m_hands->tap(XK_Tab);
    m_hands->tap(XK_space);
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the keyboard's sign-up did not sign in";

    m_hands->tap(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout))
        << "Escape did not close the panel";
    ASSERT_TRUE(waitForCompanion()) << "no companion came after the keyboard's sign-up";
    EXPECT_TRUE(waitForEventWith(QStringLiteral("The companion scene loaded"), "pack", "mochi"))
        << "the companion chosen by keyboard is not the one that came";

    // The panel again, from the desktop's launcher: every tab, by the arrow keys and Space; then
    // Escape.
    ASSERT_NO_FATAL_FAILURE(launchAgainWhileRunning());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the second launch opened no panel";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(visitEveryTabByKeyboard(5));
    m_hands->tap(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout))
        << "Escape did not close the panel";

    ASSERT_NO_FATAL_FAILURE(chatByKeyboard(QStringLiteral("Hello Mochi"), QStringLiteral("Hello, you!")));

    // The account holds the name typed into the name field.
    const auto metadata = localBackendValue(QStringLiteral("SELECT user_metadata FROM auth_users"));
    ASSERT_TRUE(metadata);
    EXPECT_NE(metadata->toString().indexOf(m_account.displayName), -1) << metadata->toString().toStdString();
}

// A tray icon takes no keyboard focus on most desktops; the desktop's launcher (or a shortcut the
// person binds to the program) starts `fablewisp` again, and the running program opens its panel
// with the keyboard in it: the first Tab rings the first tab.
TEST_F(KeyboardJourney, ALaunchFromTheDesktopOpensThePanelWithTheKeyboardInIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_FALSE(panel().has_value());
    ASSERT_NO_FATAL_FAILURE(launchAgainWhileRunning());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the second launch opened no panel";
    ASSERT_TRUE(waitForPanelToSettle());
    const QPoint homeTab = tabPillPoint(QRect(QPoint(0, 0), panel()->geometry.size()), 0);
    EXPECT_TRUE(tabUntilRinged(homeTab, 2)) << "Tab in the panel a launch opened did not reach the first tab";
    m_hands->tap(XK_Escape);
    EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout))
        << "Escape did not close the panel";
}

} // namespace
} // namespace plumora::testing

// The settings tab as a person meets it: a guest's page, the page after signing up, the companion
// resized and sent to the nook from it, logging out, and quitting from it.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// Where the page's controls are, from the panel's left edge and from its top or bottom edge. The
// panel opens on the settings tab for a guest and after signing up; the footer stays at the
// bottom whatever the status line and the sections above it take.
constexpr int shutDownX = 320;
constexpr int guestShutDownAboveBottom = 93;
constexpr int logOutX = 228;
constexpr int logOutAboveBottom = 46;
constexpr QPoint captionFromTop(60, 151);
constexpr QPoint configurationsHeaderFromTop(100, 425);
// In the open configurations section: the scale slider's right end and the nook switch.
constexpr QPoint scaleSliderEndFromTop(394, 460);
constexpr QPoint lockToNookSwitchFromTop(361, 520);

class SettingsJourney : public Journey
{
protected:
    void clickAbovePanelBottom(int x, int fromBottom)
    {
        const auto open = panel();
        ASSERT_TRUE(open) << "the panel is not open";
        clickInPanel(QPoint(x, open->geometry.height() - fromBottom));
    }
    void openGuestPanel()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    }
    void signUpOnThePanel()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(signUp(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
            << "the sign-up did not sign in";
        ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    }
};

TEST_F(SettingsJourney, AGuestsShutDownQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(openGuestPanel());
    screenshot(QStringLiteral("settings-guest"));
    clickAbovePanelBottom(shutDownX, guestShutDownAboveBottom);
    EXPECT_TRUE(waitForCleanExit()) << "Shut Down did not end the program cleanly";
}

TEST_F(SettingsJourney, CtrlQInThePanelQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(openGuestPanel());
    // A click on the caption gives the panel the keyboard and does nothing else.
    clickInPanel(captionFromTop);
    m_hands->chord(XK_Control_L, XK_q);
    EXPECT_TRUE(waitForCleanExit()) << "Ctrl+Q did not end the program cleanly";
}

TEST_F(SettingsJourney, LogOutReturnsToTheGuest)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    screenshot(QStringLiteral("settings-signed-in"));
    clickAbovePanelBottom(logOutX, logOutAboveBottom);
    EXPECT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_out")))
        << "Log Out did not sign out";
    EXPECT_TRUE(waitForCompanionGone()) << "the guest still has the companion";
}

TEST_F(SettingsJourney, CompanionScaleResizesTheFigureAndLockToNookSendsItToTheTopBand)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    // The figure is measured with the panel closed; the panel comes back on the settings tab.
    closePanel();
    ASSERT_TRUE(waitForCompanion());
    const int heightBefore = companionBounds().height();
    ASSERT_TRUE(openPanel()) << "the panel did not open again";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    clickInPanel(configurationsHeaderFromTop);
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    screenshot(QStringLiteral("settings-configurations"));

    clickInPanel(scaleSliderEndFromTop);
    closePanel();
    EXPECT_TRUE(waitUntil([&] { return companionBounds().height() > heightBefore * 3 / 2; }, stepTimeout))
        << "the figure did not grow: " << heightBefore << " -> " << companionBounds().height();

    ASSERT_TRUE(openPanel()) << "the panel did not open again";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    clickInPanel(lockToNookSwitchFromTop);
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, stepTimeout)) << "the panel stayed open";
    EXPECT_TRUE(waitForCompanionInTopPanel()) << "the companion did not go to the top band";
}

} // namespace
} // namespace plumora::testing

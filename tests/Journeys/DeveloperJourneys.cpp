// The developer tab and the companion inspector, with the developer switch on: Settings' "Dev
// Mode" opens the runtime card, whose Fake Update brings the Home card's restart banner; its
// "Companion Inspector" switch fades the floating inspector in at the top right of the work
// area, where a chip plays its animation on the figure and the close button fades it out; a
// guest's "Dev Mode" asks to sign in and the tab stays.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

#include <cstdlib>

namespace plumora::testing {
namespace {

// Where the settings tab's "Dev Mode" tile is, from the panel's left and bottom: signed in after
// the sign-up (the user section closed), and for a guest.
constexpr int kDevDevModeFromLeft = 114;
constexpr int kDevDevModeFromBottom = 196;
constexpr int kDevGuestDevModeFromBottom = 150;
// On the developer tab, from the panel's top-left: the inspector switch's pill and the Fake
// Update tile.
constexpr QPoint kDevInspectorSwitchFromTop(366, 281);
constexpr QPoint kDevFakeUpdateFromTop(126, 507);
// The tabs of a signed-in user with a companion.
constexpr int kDevHomeTab = 0;
constexpr int kDevSettingsTab = 3;
// The inspector: its size, its inset from the work area's top-right corner (the top panel is 24
// high), the first Idle chip and the close button from its top-left.
constexpr QSize kDevInspectorSize(340, 540);
constexpr int kDevInspectorInset = 20;
constexpr int kDevTopPanelHeight = 24;
constexpr QPoint kDevFirstIdleChipFromTop(40, 192);
constexpr QPoint kDevCloseButtonFromTop(315, 25);

class DeveloperJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        // The creator entry under Dev Mode would push the page past the small screen's room; the
        // creator journeys cover it.
        environment.insert(QStringLiteral("PLUMORA_FEATURE_CREATOR_STUDIO"), QStringLiteral("off"));
        return environment;
    }

    void signUpAndSettle()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(signUp(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
        ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        // The open user section pushes the tile below the fold.
        ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    }
    // From the settings tab, the panel's "Dev Mode" tile; answers the developer tab's panel.
    std::optional<QRect> openDevMode(int fromBottom = kDevDevModeFromBottom)
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        clickInPanel(QPoint(kDevDevModeFromLeft, open->geometry.height() - fromBottom));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<QRect>(settled->geometry) : std::nullopt;
    }
    // Settings, then its "Dev Mode" tile, once more if a tap was lost on a loaded desktop: answers
    // the developer tab's panel once its inspector switch row shows.
    std::optional<QRect> openDevModeFromSettings()
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!clickTab(kDevSettingsTab))
                return std::nullopt;
            const auto dev = openDevMode();
            if (dev &&
                inkPixels(m_screen->grab(QRect(dev->topLeft() + kDevInspectorSwitchFromTop - QPoint(300, 20),
                                               QSize(280, 40)))) > 50)
                return dev;
        }
        return std::nullopt;
    }
    std::optional<QRect> clickTab(int tab)
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        m_hands->click(tabPillPoint(open->geometry, tab));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<QRect>(settled->geometry) : std::nullopt;
    }
    // Pixels far from the area's top-left pixel: text and symbols on a plain ground.
    static int inkPixels(const QImage& image)
    {
        int ink = 0;
        if (image.isNull())
            return ink;
        const QRgb ground = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb each = image.pixel(x, y);
                if (std::abs(qRed(each) - qRed(ground)) + std::abs(qGreen(each) - qGreen(ground)) +
                        std::abs(qBlue(each) - qBlue(ground)) >
                    90)
                    ++ink;
            }
        return ink;
    }
    std::optional<ScreenWindow> inspector()
    {
        for (const ScreenWindow& window : m_screen->windowsNamed("Inspector"))
            if (window.viewable && window.geometry.size() == kDevInspectorSize)
                return window;
        return std::nullopt;
    }
};

TEST_F(DeveloperJourney, DevModeShowsTheRuntimeCardWhoseFakeUpdateBringsTheRestartBanner)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndSettle());
    const auto homeBefore = clickTab(kDevHomeTab);
    ASSERT_TRUE(homeBefore) << "Home did not open";
    auto dev = openDevModeFromSettings();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    screenshot(QStringLiteral("developer-runtime-card"));
    EXPECT_GT(inkPixels(m_screen->grab(
                  QRect(dev->topLeft() + kDevInspectorSwitchFromTop - QPoint(300, 20), QSize(280, 40)))),
              50)
        << "no inspector switch row on the developer tab";

    std::optional<QRect> homeAfter;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            // A tap lost on a loaded desktop: back to the tile once more.
            dev = openDevModeFromSettings();
            ASSERT_TRUE(dev) << "the developer tab did not show again";
        }
        m_hands->click(dev->topLeft() + kDevFakeUpdateFromTop);
        homeAfter = clickTab(kDevHomeTab);
        ASSERT_TRUE(homeAfter) << "Home did not open again";
        if (homeAfter->height() >= homeBefore->height() + 30)
            break;
    }
    screenshot(QStringLiteral("developer-fake-update-home"));
    EXPECT_GE(homeAfter->height(), homeBefore->height() + 30) << "no restart banner grew the Home card";
}

TEST_F(DeveloperJourney, TheInspectorFadesInAtTheTopRightPlaysAChipAndClosesItsSwitch)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndSettle());
    const auto dev = openDevMode();
    ASSERT_TRUE(dev) << "the developer tab did not settle";
    const QRect pill(dev->topLeft() + kDevInspectorSwitchFromTop - QPoint(22, 12), QSize(60, 24));
    const QImage switchedOff = m_screen->grab(pill);

    m_hands->click(dev->topLeft() + kDevInspectorSwitchFromTop);
    std::optional<ScreenWindow> shown;
    ASSERT_TRUE(waitUntil([&] { return (shown = inspector()).has_value(); }, stepTimeout))
        << "no 340x540 inspector window came up";
    const QSize screen = m_screen->size();
    EXPECT_NEAR(shown->geometry.right() + 1, screen.width() - kDevInspectorInset, 2);
    EXPECT_NEAR(shown->geometry.top(), kDevTopPanelHeight + kDevInspectorInset, 2);
    EXPECT_TRUE(waitUntil([&] { return m_screen->opacity(*shown) > 0.99; }, stepTimeout))
        << "it did not fade in";
    screenshot(QStringLiteral("developer-inspector"));

    {
        const Step step(*this);
        m_hands->click(shown->geometry.topLeft() + kDevFirstIdleChipFromTop);
        EXPECT_TRUE(
            m_journal->waitForMessage(QStringLiteral("Inspector: "), stepTimeout, QStringLiteral("status")))
            << "the chip played nothing";
    }

    m_hands->click(shown->geometry.topLeft() + kDevCloseButtonFromTop);
    EXPECT_TRUE(waitUntil([&] { return !inspector(); }, stepTimeout)) << "the inspector stayed up";
    EXPECT_TRUE(waitUntil([&] { return changedPixels(switchedOff, m_screen->grab(pill)) < 20; }, stepTimeout))
        << "the switch does not read off again";
}

TEST_F(DeveloperJourney, AGuestsDevModeKeepsTheSignInPage)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    const auto before = panel();
    ASSERT_TRUE(before);
    // The sign-in tiles and the entry itself, below the header's moving backdrop.
    const QRect page(before->geometry.topLeft() + QPoint(30, 170),
                     QSize(388, before->geometry.height() - 250));
    const QImage signInPage = m_screen->grab(page);

    const auto after = openDevMode(kDevGuestDevModeFromBottom);
    ASSERT_TRUE(after) << "the panel did not settle";
    screenshot(QStringLiteral("developer-guest"));
    EXPECT_EQ(after->size(), before->geometry.size()) << "the panel changed page";
    EXPECT_LT(changedPixels(signInPage, m_screen->grab(page)), 400) << "the sign-in page gave way";
}

} // namespace
} // namespace plumora::testing

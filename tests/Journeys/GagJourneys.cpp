// The meme companion's desktop gags, started from the developer tab's runtime card with Doru
// chosen from the tray: the Call tile puts Doru on the phone with a round ✕ beside it, a click
// next to the ✕ reaches the window below and the ✕ hangs up; the Glitch tile makes Doru break up,
// vanish beyond an edge and run back in.

#include "Journeys/Journey.h"
#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

namespace plumora::testing {
namespace {

// The settings tab's "Dev Mode" tile from the panel's left and bottom (the user section closed),
// and the runtime card's Call and Glitch tiles (the fourth row) from the panel's top-left.
constexpr int kGagDevModeFromLeft = 114;
constexpr int kGagDevModeFromBottom = 196;
constexpr int kGagSettingsTab = 3;
constexpr QPoint kGagCallTileFromTop(126, 651);
constexpr QPoint kGagGlitchTileFromTop(338, 651);
// The dismiss button's edge.
constexpr int kGagDismissSize = 30;

class GagJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_TAB_ENABLED"), QStringLiteral("1"));
        // No roaming of its own: the figure stays where the gags leave it.
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("doru,mochi"); }

    // Signed up, with Doru on the desktop and the developer tab open: answers the panel.
    std::optional<QRect> meetDoruOnTheDevTab()
    {
        signUpAndMeetTheCompanion();
        if (::testing::Test::HasFatalFailure())
            return std::nullopt;
        if (!launchJournalHasCompanion(QStringLiteral("doru"))) {
            for (int row = 0; row < 2; ++row) {
                chooseCompanionFromTray(row);
                if (waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "doru", 8s))
                    break;
            }
        }
        if (!waitForCompanion())
            return std::nullopt;
        closeTheSettingsUserSection();
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto open = panel();
            if (!open)
                return std::nullopt;
            m_hands->click(tabPillPoint(open->geometry, kGagSettingsTab));
            if (!waitForPanelToSettle())
                continue;
            const auto settings = panel();
            clickInPanel(QPoint(kGagDevModeFromLeft, settings->geometry.height() - kGagDevModeFromBottom));
            if (waitForPanelToSettle())
                if (const auto dev = panel())
                    return dev->geometry;
        }
        return std::nullopt;
    }
    bool launchJournalHasCompanion(const QString& id)
    {
        return waitForEventWith(QStringLiteral("companion_switched"), "companion_id", id.toStdString(), 1s);
    }
    // The overlay's input region holds a 30 x 30 square: the call's ✕.
    std::optional<QRect> dismissButton()
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return std::nullopt;
        for (const QRect& each : m_screen->inputShape(*overlay))
            if (std::abs(each.width() - kGagDismissSize) <= 2 && std::abs(each.height() - kGagDismissSize) <= 2)
                return each;
        return std::nullopt;
    }
};

TEST_F(GagJourney, TheCallTilePutsDoruOnThePhoneAndTheCrossHangsUp)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    screenshot(QStringLiteral("gag-runtime-card"));
    m_hands->click(dev->topLeft() + kGagCallTileFromTop);
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_call_started"), "is_dev", "true"))
        << "the Call tile started no call";
    closePanel();
    std::optional<QRect> cross;
    ASSERT_TRUE(waitUntil([&] { return (cross = dismissButton()).has_value(); }, stepTimeout))
        << "no ✕ took clicks beside the figure";
    screenshot(QStringLiteral("gag-call"));

    // Another program's window under the ✕'s neighbourhood takes a click just beside it.
    const QSize screen = m_screen->size();
    const QPoint beside = cross->center() + QPoint(0, -kGagDismissSize * 3);
    OtherProgramWindow window(m_desktop->displayName(), "Notes",
                              QRect(beside - QPoint(40, 30), QSize(80, 60)).intersected(QRect(QPoint(), screen)),
                              qRgb(48, 96, 192));
    ASSERT_TRUE(shownWindow(window)) << "the window did not map";
    cross = dismissButton();
    ASSERT_TRUE(cross) << "the call ended on its own";
    const QPoint besideNow = cross->center() + QPoint(0, -kGagDismissSize * 3);
    m_hands->click(besideNow);
    EXPECT_TRUE(waitUntil([&] { return window.presses() > 0; }, stepTimeout))
        << "the click beside the ✕ did not reach the window below";

    m_hands->click(cross->center());
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_call_completed"), "reason", "user_dismissed"))
        << "the ✕ did not hang up";
    EXPECT_TRUE(waitUntil([&] { return !dismissButton().has_value(); }, stepTimeout)) << "the ✕ stayed";
    EXPECT_TRUE(waitForCompanion()) << "Doru did not come back";
}

TEST_F(GagJourney, TheGlitchTileMakesDoruVanishAndComeBack)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    m_hands->click(dev->topLeft() + kGagGlitchTileFromTop);
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_glitch_started"), "is_dev", "true"))
        << "the Glitch tile started no glitch";
    closePanel();
    EXPECT_TRUE(waitForCompanionGone()) << "Doru did not vanish";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_glitch_completed"), "reason", "completed", 30s))
        << "the glitch did not finish";
    EXPECT_TRUE(waitForCompanion()) << "Doru did not come back";
    screenshot(QStringLiteral("gag-glitch-back"));
}

} // namespace
} // namespace plumora::testing

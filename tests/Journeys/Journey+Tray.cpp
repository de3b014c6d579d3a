#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

#include <algorithm>

namespace plumora::testing {

namespace {

// Qt's menus on this desktop: rows 22 pixels high, the first centred 10 pixels below the top,
// the tick's box centred 14 pixels from the left.
constexpr int menuRowHeight = 22;
constexpr int menuFirstRowCentre = 10;
constexpr int menuTickCentre = 14;

} // namespace

std::optional<ScreenWindow> Journey::trayIcon()
{
    return m_screen->trayIcon("fablewisp");
}

void Journey::clickTray()
{
    const Step step(*this);
    const auto icon = trayIcon();
    ASSERT_TRUE(icon) << "the tray icon is not there";
    m_hands->click(icon->geometry.center());
}

std::vector<ScreenWindow> Journey::openMenus()
{
    // The program's small windows besides its tray icon: its menus.
    const auto icon = trayIcon();
    std::vector<ScreenWindow> menus;
    for (ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
        if (each.viewable && each.instance == "fablewisp" && !isPanelSized(each) &&
            (!icon || each.id != icon->id))
            menus.push_back(std::move(each));
    return menus;
}

std::optional<ScreenWindow> Journey::waitForMenuOtherThan(xcb_window_t shown)
{
    std::optional<ScreenWindow> appeared;
    waitUntil(
        [&] {
            for (const ScreenWindow& each : openMenus())
                if (each.id != shown) {
                    appeared = each;
                    return true;
                }
            return false;
        },
        stepTimeout);
    return appeared;
}

std::optional<ScreenWindow> Journey::openTrayMenu()
{
    const Step step(*this);
    const auto icon = trayIcon();
    if (!icon)
        return std::nullopt;
    closeMenus();
    m_hands->click(icon->geometry.center(), 3);
    return waitForMenuOtherThan(XCB_WINDOW_NONE);
}

std::optional<ScreenWindow> Journey::hoverMenuRow(const ScreenWindow& menu, int row)
{
    const Step step(*this);
    m_hands->moveTo(
        QPoint(menu.geometry.center().x(), menu.geometry.top() + menuFirstRowCentre + row * menuRowHeight));
    return waitForMenuOtherThan(menu.id);
}

void Journey::clickMenuRow(const ScreenWindow& menu, int row)
{
    const Step step(*this);
    m_hands->click(
        QPoint(menu.geometry.center().x(), menu.geometry.top() + menuFirstRowCentre + row * menuRowHeight));
}

bool Journey::menuRowTicked(const ScreenWindow& menu, int row)
{
    // The tick is dark strokes inside the box; an empty box is light inside its border.
    const QPoint centre(menu.geometry.left() + menuTickCentre,
                        menu.geometry.top() + menuFirstRowCentre + row * menuRowHeight);
    const QImage box = m_screen->grab(QRect(centre - QPoint(3, 3), QSize(7, 7)));
    int dark = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            dark += qGray(box.pixel(x, y)) < 110 ? 1 : 0;
    return dark >= 4;
}

void Journey::closeMenus()
{
    const Step step(*this);
    // Escape closes the innermost menu; a click on a row has closed them all already.
    for (int attempt = 0; attempt < 3 && !openMenus().empty(); ++attempt) {
        const std::size_t open = openMenus().size();
        m_hands->tap(XK_Escape);
        waitUntil([&] { return openMenus().size() < open; }, stepTimeout);
    }
}

void Journey::chooseCompanionFromTray(int row)
{
    const Step step(*this);
    const auto menu = openTrayMenu();
    ASSERT_TRUE(menu) << "the tray's menu did not open";
    const auto companions = hoverMenuRow(*menu, static_cast<int>(TrayMenuRow::companion));
    ASSERT_TRUE(companions) << "the Companion submenu did not open";
    clickMenuRow(*companions, row);
    closeMenus();
}

void Journey::switchToZuvaFromTheTray()
{
    const Step step(*this);
    // The submenu lists the companions by name: Dizo, Doge, Doru, Mochi, Mopwell, Quillet, Tansy,
    // Vavad, Wrenlo, Zuva.
    constexpr int zuvaRow = 9;
    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(zuvaRow));
    // Its scene may have loaded before (the sign-in brings the preferred companion first).
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Zuva is here")))
        << "Zuva did not arrive";
    ASSERT_TRUE(waitForCompanion()) << "Zuva did not come";
    // Zuva's scene comes either from its own load (when the first start's load of it finished
    // before Mochi was chosen) or through the swap, which records the switch instead.
    const auto events = m_journal->events();
    ASSERT_TRUE(std::any_of(events.begin(), events.end(), [](const JournalEvent& event) {
        return (event.message == QStringLiteral("The companion scene loaded") &&
                event.metadata.value("pack", std::string()) == "zuva") ||
               (event.message == QStringLiteral("companion_switched") &&
                event.metadata.value("companion_id", std::string()) == "zuva");
    })) << "Zuva's scene did not come";
}

void Journey::togglePlacementFromTray()
{
    const Step step(*this);
    const auto menu = openTrayMenu();
    ASSERT_TRUE(menu) << "the tray's menu did not open";
    clickMenuRow(*menu, static_cast<int>(TrayMenuRow::placement));
    closeMenus();
}

} // namespace plumora::testing

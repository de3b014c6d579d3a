// The companion selector island, opened from the tray's developer entry: the dark island drops in
// over the desktop with one card per companion and takes the keyboard; Right and Return choose
// Tansy, and Escape closes a second opening.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

#include <X11/keysym.h>

#include <cstdlib>

namespace plumora::testing {
namespace {

// The tray menu's developer entry, right under the Companion submenu.
constexpr int selectorTrayRow = static_cast<int>(TrayMenuRow::companion) + 1;

class SelectorJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        return environment;
    }

    // Pixels of the screen close to `colour`.
    int pixelsNear(const QImage& image, QColor colour, int tolerance) const
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) <= tolerance &&
                    std::abs(c.green() - colour.green()) <= tolerance &&
                    std::abs(c.blue() - colour.blue()) <= tolerance)
                    ++count;
            }
        return count;
    }

    void openSelectorFromTray()
    {
        const auto menu = openTrayMenu();
        ASSERT_TRUE(menu) << "the tray's menu did not open";
        clickMenuRow(*menu, selectorTrayRow);
        closeMenus();
    }
    // The island's status orbs show: the active companion's green and the other's amber, which
    // nothing else on the desktop draws.
    bool islandShown()
    {
        const QImage now = m_screen->grab();
        return pixelsNear(now, green, 14) - greenBefore > 150 &&
               pixelsNear(now, amber, 14) - amberBefore > 150;
    }

    const QColor green{52, 199, 89};
    const QColor amber{242, 199, 71};
    int greenBefore = 0;
    int amberBefore = 0;
};

TEST_F(SelectorJourney, TheTrayOpensTheIslandWhoseKeysChooseTansyAndEscapeCloses)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const QImage before = m_screen->grab();
    greenBefore = pixelsNear(before, green, 14);
    amberBefore = pixelsNear(before, amber, 14);

    ASSERT_NO_FATAL_FAILURE(openSelectorFromTray());
    ASSERT_TRUE(waitUntil([&] { return islandShown(); }, stepTimeout))
        << "the island does not show Mochi's green and Tansy's amber card";
    screenshot(QStringLiteral("selector-island"));

    m_hands->tap(XK_Right);
    m_hands->tap(XK_Return);
    EXPECT_TRUE(waitUntil([&] { return !islandShown(); }, stepTimeout)) << "the island stayed";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tansy is here")));

    ASSERT_NO_FATAL_FAILURE(openSelectorFromTray());
    ASSERT_TRUE(waitUntil([&] { return islandShown(); }, stepTimeout)) << "no second opening";
    m_hands->tap(XK_Escape);
    EXPECT_TRUE(waitUntil([&] { return !islandShown(); }, stepTimeout)) << "Escape left it open";
}

} // namespace
} // namespace plumora::testing

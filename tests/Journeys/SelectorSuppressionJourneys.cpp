// Browser awareness on the real desktop: a browser window whose title names an adult site hides
// the companion, and our monkey picture peeks out of the notch band in its place; a harmless title
// withdraws the monkey and brings the companion back.

#include "Journeys/Journey.h"
#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <array>
#include <cstdlib>

namespace plumora::testing {
namespace {

// Firefox ESR as Debian ships it: "Navigator" and "firefox-esr" in WM_CLASS, and its name after
// the page's title.
const WindowClass firefox{"Navigator", "firefox-esr"};
const QByteArray harmlessTitle = "Weather forecast for the week — Mozilla Firefox";
const QByteArray sensitiveTitle = "Pornhub — Mozilla Firefox";
const QString hiddenStatus = QStringLiteral("Fablewisp is hidden on sensitive browser content.");

// The picture's own colours (tools/monkeyart): fur, dark fur, face, ears and hands. Nothing
// else on this desktop is drawn in them, and the fallback glyph is white. How much of the picture
// the band shows changes as it rises: the top of the head first, the hands over the eyes later.
const std::array<QColor, 5> monkeyColours{QColor(122, 78, 48), QColor(92, 56, 34), QColor(240, 196, 152),
                                          QColor(226, 160, 128), QColor(214, 168, 124)};

// The figure's retreat, from the end of the suppression until the track clears.
constexpr auto retreat = 2180ms;
// Noticing the new title comes first (the window manager's property change, then a capture of
// the browser's context) and takes a loaded machine a few seconds; the bound only has to catch a
// monkey that stays.
constexpr auto noticeSlack = 12s;

class SuppressionJourney : public Journey
{
protected:
    // The program knows a browser by the desktop entry its window matches, and the journeys'
    // machine has no browser installed: the home gets the entry Debian's firefox-esr package
    // puts in /usr/share/applications, before the program first reads the entries.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        const QString applications =
            QDir::cleanPath(applicationSupport() + QStringLiteral("/../applications"));
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/firefox-esr.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write("[Desktop Entry]\n"
                    "Name=Firefox ESR\n"
                    "Exec=/usr/lib/firefox-esr/firefox-esr %u\n"
                    "Icon=firefox-esr\n"
                    "Terminal=false\n"
                    "Type=Application\n"
                    "Categories=Network;WebBrowser;\n");
        ASSERT_TRUE(entry.flush());
    }

    // Where the monkey peeks out: the notch band at the top centre and the figure's height below
    // it (176 by 194 at most), as far to either side as a shoulder takes it.
    QRect peekArea() const
    {
        const QSize size = m_screen->size();
        return QRect(size.width() / 2 - 320, 0, 640, 230);
    }

    // Pixels of the band area in the picture's colours.
    int monkeyPixels()
    {
        constexpr int tolerance = 14;
        const QImage band = m_screen->grab(peekArea());
        int count = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x) {
                const QColor c = band.pixelColor(x, y);
                for (const QColor& colour : monkeyColours)
                    if (std::abs(c.red() - colour.red()) <= tolerance &&
                        std::abs(c.green() - colour.green()) <= tolerance &&
                        std::abs(c.blue() - colour.blue()) <= tolerance) {
                        ++count;
                        break;
                    }
            }
        return count;
    }
    // A patch of the picture shows, not a few stray pixels of its colours.
    bool monkeyPeeks() { return monkeyPixels() >= 400; }
    bool monkeyGone() { return monkeyPixels() < 20; }

    // The companion's pixels below the band area, anywhere but on the browser window and its frame.
    int companionPixelsAwayFrom(const ScreenWindow& browser)
    {
        const QRect below(QPoint(0, peekArea().bottom() + 1),
                          QPoint(m_screen->size().width() - 1, m_screen->size().height() - 1));
        const QRect framed = browser.geometry.adjusted(-30, -40, 30, 30).intersected(below);
        const std::array<QRect, 4> beside{
            QRect(below.topLeft(), QPoint(below.right(), framed.top() - 1)),
            QRect(QPoint(below.left(), framed.bottom() + 1), below.bottomRight()),
            QRect(QPoint(below.left(), framed.top()), QPoint(framed.left() - 1, framed.bottom())),
            QRect(QPoint(framed.right() + 1, framed.top()), QPoint(below.right(), framed.bottom()))};
        int pixels = 0;
        for (const QRect& each : beside)
            if (each.isValid() && !each.isEmpty())
                pixels += companionPixelsIn(each);
        return pixels;
    }
    bool companionAwayFromBrowser(const ScreenWindow& browser)
    {
        return companionPixelsAwayFrom(browser) >= 1500;
    }
    bool companionHiddenBeside(const ScreenWindow& browser)
    {
        // A cursor or a fading shadow at most.
        return companionPixelsAwayFrom(browser) < 300;
    }
};

TEST_F(SuppressionJourney, ASensitiveTitleHidesTheCompanionAndTheMonkeyPeeksUntilAHarmlessOne)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(monkeyGone()) << "the monkey's colours are on the desktop before any browser: "
                              << monkeyPixels();
    const QRect companion = companionBounds();
    OtherProgramWindow browser(m_desktop->displayName(), harmlessTitle,
                               cornerAwayFrom(companion, m_screen->size(), QSize(320, 200)), qRgb(40, 44, 52),
                               firefox);
    const auto shown = shownWindow(browser);
    ASSERT_TRUE(shown) << "the browser window did not map";
    ASSERT_TRUE(waitUntil([&] { return companionAwayFromBrowser(*shown); }, stepTimeout))
        << "a harmless page already hid the companion";
    EXPECT_TRUE(monkeyGone()) << "the monkey peeks on a harmless page";

    browser.setTitle(sensitiveTitle);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), hiddenStatus)) << "browser awareness did not suppress";
    EXPECT_TRUE(waitUntil([&] { return companionHiddenBeside(*shown); }, stepTimeout))
        << "the companion stayed on the desktop";
    EXPECT_TRUE(waitUntil([&] { return monkeyPeeks(); }, stepTimeout))
        << "the monkey picture did not peek out of the band: " << monkeyPixels() << " of its pixels";
    screenshot(QStringLiteral("suppression-monkey"));

    browser.setTitle(harmlessTitle);
    QElapsedTimer withdrawing;
    withdrawing.start();
    EXPECT_TRUE(waitUntil([&] { return monkeyGone(); }, retreat + noticeSlack))
        << "the monkey did not withdraw after the harmless title";
    std::fprintf(stderr, "the monkey withdrew %lld ms after the harmless title\n",
                 static_cast<long long>(withdrawing.elapsed()));
    EXPECT_TRUE(waitUntil([&] { return companionAwayFromBrowser(*shown); }, stepTimeout))
        << "the companion did not come back";
}

} // namespace
} // namespace plumora::testing

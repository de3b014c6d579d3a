// The developer tab's Gift Animation Lab, with the developer switch on: its tiles stage a made-up
// gift on the desktop with no friend and no backend call: the card, the courier carrying the box
// in, the box, the reveal and the queued hand-off; its hold parks a see-through copy of the
// companion at the courier's walk line.

#include "Journeys/DoruDevTabJourney.h"

#include <QElapsedTimer>

namespace plumora::testing {
namespace {

// The lab is the tab's last card: the wheel takes the tab to its end, where the lab's tiles sit
// at fixed places from the panel's bottom-left (two columns, the first tile's centre, the pitch).
inline constexpr int kLabWheelNotches = 45;
inline constexpr QPoint kLabFirstTileFromBottomLeft(126, 560);
inline constexpr QPoint kLabTilePitch(212, 64);
inline constexpr QPoint kLabHoldTileFromBottomLeft(126, 330);
// The lab's tiles in the card's order: Sent Marker, the five presets, Clear Preview.
enum class LabTile { marker, notification, delivering, boxReady, reveal, queue, clear };

class GiftLabJourney : public DoruDevTabJourney
{
protected:
    // Signed up and the developer tab turned to its end: answers the panel.
    std::optional<QRect> openTheGiftLab()
    {
        using namespace std::chrono_literals;
        launch();
        signUp(m_account);
        if (::testing::Test::HasFatalFailure() ||
            !waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")) || !waitForCompanion() ||
            !waitForPanelToSettle())
            return std::nullopt;
        closeTheSettingsUserSection();
        if (::testing::Test::HasFatalFailure())
            return std::nullopt;
        const std::optional<QRect> dev = openTheDevTab(0);
        if (!dev)
            return std::nullopt;
        // Past the end is still the end: the notches need no rest between them.
        for (int notch = 0; notch < kLabWheelNotches; ++notch) {
            m_hands->click(dev->center(), 5);
            QElapsedTimer rest;
            rest.start();
            waitUntil([&] { return rest.elapsed() > 40; }, 1s);
        }
        if (!waitForPanelToSettle())
            return std::nullopt;
        screenshot(QStringLiteral("gift-lab-tiles"));
        return dev;
    }
    void tap(const QRect& panelGeometry, LabTile tile)
    {
        const int index = int(tile);
        const QPoint fromBottomLeft = kLabFirstTileFromBottomLeft - QPoint(-kLabTilePitch.x() * (index % 2),
                                                                           kLabTilePitch.y() * (index / 2));
        m_hands->click(
            QPoint(panelGeometry.left() + fromBottomLeft.x(), panelGeometry.bottom() - fromBottomLeft.y()));
    }
    // The light card's pixels at the overlay's top centre.
    QRect notificationCardBounds()
    {
        const QRect overlay = overlayBounds();
        const QRect area(overlay.center().x() - 260, overlay.top(), 520, 220);
        const QImage now = m_screen->grab(area);
        QRect bounds;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QColor colour = now.pixelColor(x, y);
                if (colour.red() > 225 && colour.green() > 225 && colour.blue() > 225)
                    bounds |= QRect(area.x() + x, area.y() + y, 1, 1);
            }
        return bounds;
    }
};

TEST_F(GiftLabJourney, TheLabsTilesPlayAStagedGiftOnTheDesktopWithoutABackend)
{
    const std::optional<QRect> lab = openTheGiftLab();
    ASSERT_TRUE(lab) << "the developer tab never opened";

    tap(*lab, LabTile::notification);
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("status"), QStringLiteral("Previewing receiver gift notification")));
    ASSERT_TRUE(waitUntil([&] { return notificationCardBounds().width() > 300; }, stepTimeout))
        << "no gift card came";
    screenshot(QStringLiteral("gift-lab-card"));
}

} // namespace
} // namespace plumora::testing

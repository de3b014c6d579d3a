// The developer tab's Gift Animation Lab, with the developer switch on: its tiles stage a made-up
// gift on the desktop with no friend and no backend call: the card, the courier carrying the box
// in, the box, the reveal and the queued hand-off; its hold parks a see-through copy of the
// companion at the courier's walk line.

#include "Journeys/DoruDevTabJourney.h"

namespace plumora::testing {
namespace {

// The lab's tiles in the card's order: Sent Marker, the five presets, Clear Preview.
enum class LabTile { marker, notification, delivering, boxReady, reveal, queue, clear };
// Their labels, as a screen reader reads them.
const char* const kLabTileLabels[] = {"Sent Marker",   "Incoming Alert", "Delivery Run", "Box Ready",
                                      "Reward Reveal", "Queue Pair",     "Clear Preview"};
// How far in from its right end the position slider is pressed at its end.
inline constexpr int kLabSliderEndInset = 4;

class GiftLabJourney : public DoruDevTabJourney
{
protected:
    // Signed up earlier and the developer tab turned to the lab's tiles: answers the panel.
    std::optional<QRect> openTheGiftLab()
    {
        if (!returnToTheSettings())
            return std::nullopt;
        const std::optional<QRect> dev = openTheDevTab();
        if (!dev || !devItemInView(QString::fromLatin1(kLabTileLabels[int(LabTile::marker)])))
            return std::nullopt;
        screenshot(QStringLiteral("gift-lab-tiles"));
        return dev;
    }
    // Taps `tile` until the status line says `status`: a tap on a tab still gliding from the wheel
    // may land on the glide instead.
    bool tapFor(LabTile tile, const QString& status)
    {
        using namespace std::chrono_literals;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!tapDevItem(QString::fromLatin1(kLabTileLabels[int(tile)])))
                return false;
            if (waitForEvent(QStringLiteral("status"), status, 6s))
                return true;
        }
        return false;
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

    // The card at the top, as a friend's gift would bring it.
    ASSERT_TRUE(tapFor(LabTile::notification, QStringLiteral("Previewing receiver gift notification")));
    ASSERT_TRUE(waitUntil([&] { return notificationCardBounds().width() > 300; }, stepTimeout))
        << "no gift card came";
    screenshot(QStringLiteral("gift-lab-card"));

    // The queued pair's first card, then the stage handed back.
    ASSERT_TRUE(tapFor(LabTile::queue, QStringLiteral("Previewing queued gift handoff")));
    EXPECT_TRUE(waitUntil([&] { return notificationCardBounds().width() > 300; }, stepTimeout));
    ASSERT_TRUE(tapFor(LabTile::clear, QStringLiteral("Cleared gift preview")));

    // The delivery run: the courier walks in at an edge with the box and the box waits.
    const QRect home = figureBounds();
    ASSERT_TRUE(tapFor(LabTile::delivering, QStringLiteral("Previewing receiver delivery animation")));
    const QRect overlay = overlayBounds();
    const QRect floor(overlay.left(), home.top() - 40, overlay.width(), overlay.bottom() - home.top() + 40);
    const QRect rightEdge(floor.right() - 24, floor.top(), 24, floor.height());
    // The companion stands at the left: the courier comes in from the right.
    EXPECT_TRUE(waitUntil([&] { return figurePixelsIn(rightEdge) > 40; }, std::chrono::seconds(10)))
        << "no courier walked in at an edge";
    screenshot(QStringLiteral("gift-lab-courier"));
    const QRect box = settledRevealBox(200, std::chrono::seconds(20));
    ASSERT_FALSE(box.isEmpty()) << "no box to open";
    screenshot(QStringLiteral("gift-lab-box"));
    ASSERT_TRUE(pressOnOverlay(box.center())) << "the overlay heard no press on the box";
    const bool opened = waitUntil(
        [&] { return launchJournalHas(QStringLiteral("status"), QStringLiteral(" reward reveal")); },
        stepTimeout);
    m_hands->release();
    ASSERT_TRUE(opened) << "holding the box did not open the staged gift";
    ASSERT_TRUE(waitUntil([&] { return revealCardBounds().width() > 280; }, stepTimeout)) << "no reveal card";
    screenshot(QStringLiteral("gift-lab-reveal"));
    const QRect reveal = revealCardBounds();
    m_hands->click(QPoint(reveal.center().x(), reveal.bottom() - 42));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Closed gift preview")));
    EXPECT_TRUE(waitUntil([&] { return revealCardBounds().isEmpty(); }, stepTimeout)) << "the reveal stayed";
}

TEST_F(GiftLabJourney, TheHoldParksASeeThroughCompanionAtTheCourierWalkLine)
{
    const std::optional<QRect> lab = openTheGiftLab();
    ASSERT_TRUE(lab) << "the developer tab never opened";
    ASSERT_TRUE(devItemInView(QStringLiteral("Hold Overlay"))) << "no Hold Overlay tile";
    const QRect home = figureBounds();
    ASSERT_FALSE(home.isEmpty());
    ASSERT_TRUE(tapDevItem(QStringLiteral("Hold Overlay")));
    // The companion chosen in the picker at the sign-up.
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("status"), QStringLiteral("Holding Mochi's overlay at the walk line")));
    screenshot(QStringLiteral("gift-lab-hold"));
    // Moving the courier right takes the parked copy off the companion, to the right.
    const std::optional<QRect> position = devItemInView(QStringLiteral("Courier Position"));
    ASSERT_TRUE(position) << "no position slider";
    m_hands->click(QPoint(position->right() - kLabSliderEndInset, position->center().y()));
    EXPECT_TRUE(waitUntil([&] { return figureBounds().right() > home.right() + 60; }, stepTimeout))
        << "the parked copy did not follow the position: " << figureBounds().right() << " vs "
        << home.right();
    screenshot(QStringLiteral("gift-lab-hold-moved"));
}

} // namespace
} // namespace plumora::testing

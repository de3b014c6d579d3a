// The inventory in the panel: the companion's accessories with their thumbnails, a click puts the
// hat on (the figure wears it, the defaults keep it) and a second takes it off.
#include "Journeys/Journey.h"
#include "Journeys/JourneyScreen.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Where the panel shows them, from its top-left corner, with Mochi's two accessories.
constexpr QPoint inventoryTab(169, 66);
constexpr QPoint hatTile(64, 291);
constexpr QPoint scarfTile(64, 412);

class InventoryJourney : public Journey
{
protected:
    // What Mochi wears as the program stored it ("plumora.inventoryStateByUserKey").
    QStringList storedOutfit() const
    {
        QFile file(applicationSupport() + QStringLiteral("/../../../.config/Fablewisp/defaults.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList worn;
        try {
            const Json defaults = parseJson(file.readAll());
            for (const auto& [user, companions] : defaults.at("plumora.inventoryStateByUserKey").items())
                for (const auto& id : companions.at("mochi").at("equippedAccessoryIDs"))
                    worn.append(QString::fromStdString(id.get<std::string>()));
        } catch (const std::exception&) {
            return {};
        }
        return worn;
    }
    bool waitForOutfit(const QStringList& worn)
    {
        return waitUntil([&] { return storedOutfit() == worn; }, stepTimeout);
    }
    // The figure's place with room above it for a hat: one rectangle, so that every later grab
    // has the size of the first (a hat makes the figure's own bounds taller).
    QRect figureArea() { return companionBounds().adjusted(-40, -80, 40, 0); }
};

TEST_F(InventoryJourney, AClickDressesTheFigureAndASecondUndresses)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(inventoryTab));
    ASSERT_TRUE(waitForPanelToSettle());
    const auto open = panel();
    ASSERT_TRUE(open);
    // Each tile shows its thumbnail: the figure in miniature, many colours over the tile's tint.
    for (const QPoint tile : {hatTile, scarfTile}) {
        const QImage picture =
            m_screen->grab(QRect(open->geometry.topLeft() + tile - QPoint(24, 24), QSize(48, 48)));
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << "no thumbnail at " << tile.x() << "," << tile.y();
    }

    const QRect area = figureArea();
    const QImage bare = m_screen->grab(area);
    ASSERT_NO_FATAL_FAILURE(clickInPanel(hatTile));
    ASSERT_TRUE(waitForOutfit({QStringLiteral("party_hat")})) << "the hat is not stored as worn";
    EXPECT_TRUE(waitUntil([&] { return changedPixels(bare, m_screen->grab(area)) > 100; }, stepTimeout))
        << "the figure does not wear the hat";
    screenshot(QStringLiteral("inventory-hat-on"));

    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(hatTile));
    EXPECT_TRUE(waitForOutfit({})) << "the hat is still stored as worn";
}

} // namespace
} // namespace plumora::testing

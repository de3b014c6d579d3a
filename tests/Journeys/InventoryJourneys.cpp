// The inventory in the panel: the companion's accessories with their thumbnails, a click puts the
// hat on (the figure wears it, the defaults keep it) and a second takes it off; with food on, an
// apple feeds the companion and its card counts one fewer.
#include "Journeys/Journey.h"
#include "Journeys/JourneyScreen.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Where the panel shows them, from its top-left corner, with Mochi's two accessories.
constexpr QPoint inventoryTab(169, 66);
constexpr QPoint hatTile(64, 291);
constexpr QPoint scarfTile(64, 412);
constexpr QPoint foodTab(317, 211);
constexpr QPoint appleCard(89, 289);
// The apple card's count badge ("x5").
constexpr QRect appleCount(92, 246, 24, 16);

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
    // The stock of one food as the program stored it ("plumora.inventoryLedgerStateByUserKey",
    // its counts a flat list of name and number); -1 when there is none.
    qint64 storedFoodCount(const char* food) const
    {
        QFile file(applicationSupport() + QStringLiteral("/../../../.config/Fablewisp/defaults.json"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        try {
            const Json defaults = parseJson(file.readAll());
            for (const auto& [user, ledger] : defaults.at("plumora.inventoryLedgerStateByUserKey").items()) {
                const Json& counts = ledger.at("foodCounts");
                for (std::size_t i = 0; i + 1 < counts.size(); i += 2)
                    if (counts[i].get<std::string>() == food)
                        return counts[i + 1].get<qint64>();
            }
        } catch (const std::exception&) {
        }
        return -1;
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

class FoodJourney : public InventoryJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_FOOD"), QStringLiteral("enabled"));
        return environment;
    }
};

TEST_F(FoodJourney, AnAppleFeedsTheCompanionAndLeavesOneFewer)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(inventoryTab));
    ASSERT_TRUE(waitForPanelToSettle());
    const auto open = panel();
    ASSERT_TRUE(open);
    // The food grid is there once the apple's count shows where the accessories stood.
    const QRect count = appleCount.translated(open->geometry.topLeft());
    const QImage accessories = m_screen->grab(count);
    ASSERT_NO_FATAL_FAILURE(clickInPanel(foodTab));
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(accessories, m_screen->grab(count)) > 20; }, stepTimeout))
        << "the food grid did not show";
    ASSERT_TRUE(waitForPanelToSettle());
    const QImage five = m_screen->grab(count);

    ASSERT_NO_FATAL_FAILURE(clickInPanel(appleCard));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi enjoyed the apple")));
    EXPECT_TRUE(waitUntil([&] { return storedFoodCount("apple") == 4; }, stepTimeout))
        << "the stock of apples is not stored as 4";
    // Off the card, which lifts while hovered: only the count's text can differ from before.
    m_hands->moveTo(open->geometry.topLeft() + foodTab);
    EXPECT_TRUE(waitUntil([&] { return changedPixels(five, m_screen->grab(count)) > 0; }, stepTimeout))
        << "the apple's count did not change";
    screenshot(QStringLiteral("inventory-apple-fed"));
}

} // namespace
} // namespace plumora::testing

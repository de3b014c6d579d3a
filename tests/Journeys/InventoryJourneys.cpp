// The inventory in the panel: the companion's accessories with their thumbnails, a click puts the
// hat on (the figure wears it, the defaults keep it) and a second takes it off, the hat dragged
// from the panel onto the figure goes on; with food on, an apple feeds the companion and its card
// counts one fewer.
#include "Journeys/Journey.h"
#include "Journeys/JourneyScreen.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Where the panel shows them, from its top-left corner, with Mochi's two accessories.
// The Inventory tab is the third, after Home and Daily Quests.
constexpr QPoint inventoryTab(224, 66);
constexpr QPoint hatTile(64, 291);
constexpr QPoint scarfTile(64, 412);
// With food on, the row holds Accessories, Food and Nooks.
constexpr QPoint foodTab(216, 211);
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
    // Mochi's experience as the program stored it ("plumora.progressionStateByUserKey"); 0 before
    // any.
    qint64 storedExperience() const
    {
        QFile file(applicationSupport() + QStringLiteral("/../../../.config/Fablewisp/defaults.json"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        try {
            const Json defaults = parseJson(file.readAll());
            for (const auto& [user, companions] : defaults.at("plumora.progressionStateByUserKey").items())
                return companions.at("mochi").value("totalXP", qint64(0));
        } catch (const std::exception&) {
        }
        return 0;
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
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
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
    const qint64 experienceBefore = storedExperience();
    ASSERT_NO_FATAL_FAILURE(clickInPanel(hatTile));
    ASSERT_TRUE(waitForOutfit({QStringLiteral("party_hat")})) << "the hat is not stored as worn";
    EXPECT_TRUE(waitUntil([&] { return storedExperience() >= experienceBefore + 3; }, stepTimeout))
        << "dressing the companion earned no experience";
    EXPECT_TRUE(waitUntil([&] { return changedPixels(bare, m_screen->grab(area)) > 100; }, stepTimeout))
        << "the figure does not wear the hat";
    screenshot(QStringLiteral("inventory-hat-on"));

    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(hatTile));
    EXPECT_TRUE(waitForOutfit({})) << "the hat is still stored as worn";
}

class DragJourney : public InventoryJourney
{
protected:
    // The day's first panel brings the quest knock, whose bubble over the figure would count in
    // the bounds this journey measures the hat by (the hat does go on during a knock).
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUEST_KNOCK"), QStringLiteral("off"));
        return environment;
    }

    // The drag's picture: a window of ours the size of the tile's 48-point preview.
    std::optional<ScreenWindow> dragPicture()
    {
        for (const ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
            if (each.viewable && each.geometry.size() == QSize(48, 48))
                return each;
        return std::nullopt;
    }
    // The part of the overlay's input region that holds `point`, on the screen.
    std::optional<QRect> overlayInputAt(QPoint point)
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return std::nullopt;
        for (const QRect& each : m_screen->inputShape(*overlay))
            if (each.contains(point))
                return each;
        return std::nullopt;
    }
    // Moves the held pointer to `to` in a few steps, as a hand does.
    void dragTo(QPoint from, QPoint to)
    {
        constexpr int steps = 8;
        for (int step = 1; step <= steps; ++step)
            m_hands->moveTo(from + (to - from) * step / steps);
    }
    // The badge's dark disc at `centre` over what `before` showed there.
    int darkenedPixels(const QImage& before, QPoint centre)
    {
        const QImage now = m_screen->grab(QRect(centre - QPoint(8, 8), QSize(16, 16)));
        int darker = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (qGray(now.pixel(x, y)) + 30 < qGray(before.pixel(x, y)))
                    ++darker;
        return darker;
    }
};

// The overlay lets clicks through but for the figure under the pointer; while a tile is dragged
// it takes the pointer over the figure's whole frame, so that the drag finds the figure there.
TEST_F(DragJourney, TheHatDraggedFromThePanelOntoTheFigureGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(openPanel());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(inventoryTab));
    ASSERT_TRUE(waitForPanelToSettle());
    const auto open = panel();
    ASSERT_TRUE(open);
    // The companion comes to rest beside the open panel before the hand reaches for the tile
    // (its idle motion aside).
    QRect figure;
    QElapsedTimer still;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QRect now = figureBounds();
            if (figure.isEmpty() || (now.center() - figure.center()).manhattanLength() > 12) {
                figure = now;
                still.start();
            }
            return !figure.isEmpty() && still.elapsed() >= 1000;
        },
        stepTimeout))
        << "the figure does not come to rest";
    ASSERT_TRUE(storedOutfit().isEmpty());

    const QPoint tile = open->geometry.topLeft() + hatTile;
    m_hands->moveTo(tile);
    m_hands->press();
    dragTo(tile, tile - QPoint(40, 0));
    ASSERT_TRUE(waitUntil([&] { return dragPicture().has_value(); }, stepTimeout)) << "no drag started";
    const std::optional<QRect> frame = overlayInputAt(figure.center());
    ASSERT_TRUE(frame) << "during the drag the figure takes no pointer input";
    EXPECT_TRUE(frame->contains(figure)) << "the figure's whole frame takes the drag";

    // The picture hangs below and right of the pointer; the badge shows in the frame's middle.
    const QPoint badge = frame->center();
    const QImage beforeBadge = m_screen->grab(QRect(badge - QPoint(8, 8), QSize(16, 16)));
    const QPoint over = badge + QPoint(20, 20);
    dragTo(tile - QPoint(40, 0), over);
    EXPECT_TRUE(waitUntil([&] { return darkenedPixels(beforeBadge, badge) > 60; }, stepTimeout))
        << "the figure does not show that it takes the tile";
    screenshot(QStringLiteral("inventory-hat-dragged-over-figure"));
    m_hands->release();

    ASSERT_TRUE(waitForOutfit({QStringLiteral("party_hat")})) << "the dropped hat is not stored as worn";
    // The hat sits on the head: the figure reaches higher than before.
    EXPECT_TRUE(waitUntil([&] { return figureBounds().top() < figure.top() - 4; }, stepTimeout))
        << "the figure does not wear the hat";
    EXPECT_FALSE(dragPicture().has_value()) << "the drag's picture stays after the drop";
    screenshot(QStringLiteral("inventory-hat-dropped"));
    // After the drag only the figure under the pointer takes clicks again.
    m_hands->moveTo(open->geometry.topLeft() + inventoryTab);
    EXPECT_TRUE(waitUntil([&] { return !overlayInputAt(figure.center()).has_value(); }, stepTimeout))
        << "the figure's frame still takes clicks after the drag";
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
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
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

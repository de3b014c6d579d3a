#include "PlumoraApp/Menu/Pages/Inventory/InventoryFoodCards.h"

#include "PlumoraApp/Settings/InventoryFeeding.h"

namespace plumora {

std::vector<InventoryFoodCard> inventoryFoodCards(const std::function<qint64(PlumoraInventoryFood)>& quantity)
{
    std::vector<InventoryFoodCard> cards;
    for (const PlumoraInventoryFood food : allCases<PlumoraInventoryFood>) {
        const qint64 count = quantity(food);
        cards.push_back({.food = food,
                         .name = InventoryFeeding::displayName(food),
                         .symbol = InventoryFeeding::symbolName(food),
                         .quantity = count,
                         .empty = count == 0,
                         .countText = QStringLiteral("x") + QString::number(count),
                         .badgeTitle = count == 0 ? QStringLiteral("Out") : QStringLiteral("Feed")});
    }
    return cards;
}

} // namespace plumora

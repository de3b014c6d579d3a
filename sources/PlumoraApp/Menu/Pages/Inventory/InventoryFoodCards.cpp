#include "PlumoraApp/Menu/Pages/Inventory/InventoryFoodCards.h"

#include "PlumoraApp/Settings/InventoryFeeding.h"

namespace plumora {

namespace {

QString symbolOf(PlumoraInventoryFood food)
{
    switch (food) {
    case PlumoraInventoryFood::apple:
        return QStringLiteral("apple.logo");
    case PlumoraInventoryFood::cookie:
        return QStringLiteral("birthday.cake");
    case PlumoraInventoryFood::fish:
        return QStringLiteral("fish");
    case PlumoraInventoryFood::cake:
        return QStringLiteral("cup.and.saucer");
    case PlumoraInventoryFood::carrot:
        return QStringLiteral("carrot");
    case PlumoraInventoryFood::starCandy:
        return QStringLiteral("star.circle.fill");
    }
    return {};
}

} // namespace

std::vector<InventoryFoodCard> inventoryFoodCards(const std::function<qint64(PlumoraInventoryFood)>& quantity)
{
    std::vector<InventoryFoodCard> cards;
    for (const PlumoraInventoryFood food : allCases<PlumoraInventoryFood>) {
        const qint64 count = quantity(food);
        cards.push_back({.food = food,
                         .name = InventoryFeeding::displayName(food),
                         .symbol = symbolOf(food),
                         .quantity = count,
                         .empty = count == 0,
                         .countText = QStringLiteral("x") + QString::number(count),
                         .badgeTitle = count == 0 ? QStringLiteral("Out") : QStringLiteral("Feed")});
    }
    return cards;
}

} // namespace plumora

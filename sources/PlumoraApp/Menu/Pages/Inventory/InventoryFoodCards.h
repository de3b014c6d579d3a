#pragma once

#include "PlumoraCore/Models/PlumoraInventoryFood.h"

#include <QString>

#include <functional>
#include <vector>

namespace plumora {

// What one food card shows.
struct InventoryFoodCard
{
    PlumoraInventoryFood food;
    QString name;
    // A file in resources/Symbols.
    QString symbol;
    qint64 quantity = 0;
    bool empty = false;
    // "x3"; shown at 0 too.
    QString countText;
    // "Feed", or "Out" when none is left.
    QString badgeTitle;
};

// The six cards in the foods' declared order, with the counts `quantity` gives.
std::vector<InventoryFoodCard>
inventoryFoodCards(const std::function<qint64(PlumoraInventoryFood)>& quantity);

} // namespace plumora

#include "PlumoraApp/Settings/InventoryFeedingCompanionRelay.h"

namespace plumora {

QString InventoryFeedingCompanionRelay::companionName() const
{
    return target() ? target()->companionName() : QString();
}

} // namespace plumora

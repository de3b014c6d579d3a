#include "PlumoraApp/Menu/MenuCompanionRelay.h"

namespace plumora {

bool MenuCompanionRelay::hasSelectedPack() const
{
    return target() && target()->hasSelectedPack();
}

bool MenuCompanionRelay::companionOnDesktop() const
{
    return target() && target()->companionOnDesktop();
}

bool MenuCompanionRelay::hasQueuedReminder() const
{
    return target() && target()->hasQueuedReminder();
}

} // namespace plumora

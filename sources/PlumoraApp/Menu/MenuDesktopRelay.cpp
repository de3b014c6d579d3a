#include "PlumoraApp/Menu/MenuDesktopRelay.h"

namespace plumora {

void MenuDesktopRelay::settleDesktopResponseAfterSuspendedPoll()
{
    if (target())
        target()->settleDesktopResponseAfterSuspendedPoll();
}

void MenuDesktopRelay::settleDesktopAutonomyMovementIfNeeded()
{
    if (target())
        target()->settleDesktopAutonomyMovementIfNeeded();
}

void MenuDesktopRelay::suspendNotchPresenceIfNeeded()
{
    if (target())
        target()->suspendNotchPresenceIfNeeded();
}

} // namespace plumora

#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"

namespace plumora {

PlacementPerching::~PlacementPerching() = default;
PlacementGagEvents::~PlacementGagEvents() = default;
PlacementGiftDeliveries::~PlacementGiftDeliveries() = default;
NotchPresenceControl::~NotchPresenceControl() = default;

} // namespace plumora

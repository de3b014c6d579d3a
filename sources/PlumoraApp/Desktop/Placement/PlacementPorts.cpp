#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"

namespace plumora {

PlacementGiftDeliveries::~PlacementGiftDeliveries() = default;
NotchPresenceControl::~NotchPresenceControl() = default;

} // namespace plumora

#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"

namespace plumora {

PlacementPerching::~PlacementPerching() = default;
PlacementGagEvents::~PlacementGagEvents() = default;
NotchPresenceControl::~NotchPresenceControl() = default;

} // namespace plumora

#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"

namespace plumora {

PlacementVoiceSession::~PlacementVoiceSession() = default;
PlacementPerching::~PlacementPerching() = default;
PlacementGagEvents::~PlacementGagEvents() = default;
PlacementGiftDeliveries::~PlacementGiftDeliveries() = default;
NotchPresenceControl::~NotchPresenceControl() = default;
NotchSurfaceFacts::~NotchSurfaceFacts() = default;

} // namespace plumora

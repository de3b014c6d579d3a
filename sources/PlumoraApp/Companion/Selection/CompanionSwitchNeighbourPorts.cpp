#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"

namespace plumora {

CompanionDesktopMovementPause::~CompanionDesktopMovementPause() = default;

} // namespace plumora

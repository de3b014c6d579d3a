#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"

namespace plumora {

CompanionDesktopMovementPause::~CompanionDesktopMovementPause() = default;
CompanionNotchGreeting::~CompanionNotchGreeting() = default;

} // namespace plumora

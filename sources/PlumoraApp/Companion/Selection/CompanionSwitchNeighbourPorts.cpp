#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"

namespace plumora {

CompanionVoiceSwitchSteps::~CompanionVoiceSwitchSteps() = default;
CompanionDesktopMovementPause::~CompanionDesktopMovementPause() = default;
CompanionNotchGreeting::~CompanionNotchGreeting() = default;
CompanionNookRooms::~CompanionNookRooms() = default;
CompanionAccessorySkins::~CompanionAccessorySkins() = default;
CompanionArrivalEvents::~CompanionArrivalEvents() = default;

} // namespace plumora

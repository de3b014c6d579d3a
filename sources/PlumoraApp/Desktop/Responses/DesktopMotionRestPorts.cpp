#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"

namespace plumora {

DesktopTravelFacts::~DesktopTravelFacts() = default;
DesktopContextMemory::~DesktopContextMemory() = default;
CompanionRestCycles::~CompanionRestCycles() = default;
CompanionRestInterruption::~CompanionRestInterruption() = default;

} // namespace plumora

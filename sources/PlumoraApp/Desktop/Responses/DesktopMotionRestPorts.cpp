#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"

namespace plumora {

DesktopTravelFacts::~DesktopTravelFacts() = default;
CompanionNotchRestCycles::~CompanionNotchRestCycles() = default;
CompanionDesktopRestCycles::~CompanionDesktopRestCycles() = default;
CompanionRestInterruption::~CompanionRestInterruption() = default;

} // namespace plumora

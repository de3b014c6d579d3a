#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"

namespace plumora {

DesktopTravelFacts::~DesktopTravelFacts() = default;
CompanionRestCycles::~CompanionRestCycles() = default;
CompanionRestInterruption::~CompanionRestInterruption() = default;

} // namespace plumora

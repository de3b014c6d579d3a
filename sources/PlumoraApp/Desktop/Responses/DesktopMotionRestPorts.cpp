#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"

namespace plumora {

DesktopTravelFacts::~DesktopTravelFacts() = default;
CompanionRestInterruption::~CompanionRestInterruption() = default;

} // namespace plumora

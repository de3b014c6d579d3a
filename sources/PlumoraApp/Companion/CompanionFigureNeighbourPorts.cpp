#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"

namespace plumora {

CompanionDesktopMotionSegments::~CompanionDesktopMotionSegments() = default;
CompanionDesktopRoutineGuard::~CompanionDesktopRoutineGuard() = default;

} // namespace plumora

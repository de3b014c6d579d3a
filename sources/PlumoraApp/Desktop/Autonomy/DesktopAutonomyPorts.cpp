#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

DesktopAutonomyLocomotion::~DesktopAutonomyLocomotion() = default;
DesktopAutonomyPerching::~DesktopAutonomyPerching() = default;
DesktopActivityRoutines::~DesktopActivityRoutines() = default;
DesktopAutonomyRequests::~DesktopAutonomyRequests() = default;
DesktopAutonomyReminders::~DesktopAutonomyReminders() = default;
DesktopAutonomyHolds::~DesktopAutonomyHolds() = default;

} // namespace plumora

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

DesktopAutonomyLocomotion::~DesktopAutonomyLocomotion() = default;
DesktopAutonomyPerching::~DesktopAutonomyPerching() = default;
DesktopActivityRoutines::~DesktopActivityRoutines() = default;
DesktopAutonomyRequests::~DesktopAutonomyRequests() = default;
DesktopAutonomyReminders::~DesktopAutonomyReminders() = default;

bool DesktopActivityRoutines::offersRoutine(BehaviorCandidate::Dispatch::Kind) const
{
    return true;
}

DesktopActivityStage::~DesktopActivityStage() = default;

} // namespace plumora

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"

namespace plumora {

DesktopLocomotionAutonomyFacts::~DesktopLocomotionAutonomyFacts() = default;
DesktopLocomotionDrive::~DesktopLocomotionDrive() = default;
DesktopStagePresenceFacts::~DesktopStagePresenceFacts() = default;

} // namespace plumora

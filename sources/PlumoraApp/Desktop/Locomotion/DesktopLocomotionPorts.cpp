#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"

namespace plumora {

DesktopLocomotionAutonomyFacts::~DesktopLocomotionAutonomyFacts() = default;
DesktopStagePresenceFacts::~DesktopStagePresenceFacts() = default;

} // namespace plumora

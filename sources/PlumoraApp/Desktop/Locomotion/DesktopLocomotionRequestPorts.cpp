#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"

namespace plumora {

DesktopLocomotionRequestAutonomy::~DesktopLocomotionRequestAutonomy() = default;
DesktopLocomotionActivityPerformer::~DesktopLocomotionActivityPerformer() = default;
DesktopLocomotionRequestPerching::~DesktopLocomotionRequestPerching() = default;

} // namespace plumora

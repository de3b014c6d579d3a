#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

DesktopLocomotion::~DesktopLocomotion() = default;
CompanionOrchestration::~CompanionOrchestration() = default;
CompanionAnimationChoice::~CompanionAnimationChoice() = default;
DesktopAutonomy::~DesktopAutonomy() = default;
RegistrationGate::~RegistrationGate() = default;
DesktopPresentationConditions::~DesktopPresentationConditions() = default;
CompanionSpeechControl::~CompanionSpeechControl() = default;

} // namespace plumora

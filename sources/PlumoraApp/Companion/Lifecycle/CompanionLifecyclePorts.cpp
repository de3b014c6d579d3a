#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"

namespace plumora {

CompanionSwapStage::~CompanionSwapStage() = default;
CompanionNotchPresence::~CompanionNotchPresence() = default;
CompanionRemovalCamera::~CompanionRemovalCamera() = default;
CompanionSwapResets::~CompanionSwapResets() = default;
CompanionPickerOnboarding::~CompanionPickerOnboarding() = default;

} // namespace plumora

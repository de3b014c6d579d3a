#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"

namespace plumora {

CompanionSwapStage::~CompanionSwapStage() = default;
CompanionNotchPresence::~CompanionNotchPresence() = default;
CompanionSwapResets::~CompanionSwapResets() = default;

} // namespace plumora

#include "PlumoraApp/Companion/CompanionVoiceInputPorts.h"

namespace plumora {

CompanionVoiceInputState::~CompanionVoiceInputState() = default;

} // namespace plumora

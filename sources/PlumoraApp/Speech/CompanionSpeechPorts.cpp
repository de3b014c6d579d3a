#include "PlumoraApp/Speech/CompanionSpeechPorts.h"

namespace plumora {

CompanionSpeechPlayer::~CompanionSpeechPlayer() = default;

} // namespace plumora

#include "PlumoraApp/Speech/CompanionSpeechPorts.h"

namespace plumora {

CompanionSpeechPlayer::~CompanionSpeechPlayer() = default;
CompanionSpeechPresentation::~CompanionSpeechPresentation() = default;

} // namespace plumora

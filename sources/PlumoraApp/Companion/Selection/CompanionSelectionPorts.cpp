#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"

namespace plumora {

CompanionSpeechStop::~CompanionSpeechStop() = default;
CompanionTranscriptSource::~CompanionTranscriptSource() = default;
CompanionSwitchHooks::~CompanionSwitchHooks() = default;
CompanionActivationBannerPresenter::~CompanionActivationBannerPresenter() = default;

} // namespace plumora

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

namespace plumora {

CompanionDesktopFigure::~CompanionDesktopFigure() = default;
CompanionAutonomyContext::~CompanionAutonomyContext() = default;
CompanionSpeechActivity::~CompanionSpeechActivity() = default;
CompanionContextualMoments::~CompanionContextualMoments() = default;

} // namespace plumora

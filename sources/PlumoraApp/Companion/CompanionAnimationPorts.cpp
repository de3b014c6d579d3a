#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

namespace plumora {

CompanionDesktopFigure::~CompanionDesktopFigure() = default;
CompanionDragBookkeeping::~CompanionDragBookkeeping() = default;
CompanionAutonomyContext::~CompanionAutonomyContext() = default;
CompanionCommentaryLines::~CompanionCommentaryLines() = default;
CompanionSpeechActivity::~CompanionSpeechActivity() = default;
CompanionNameSource::~CompanionNameSource() = default;
CompanionRestQueue::~CompanionRestQueue() = default;
CompanionContextualMoments::~CompanionContextualMoments() = default;

} // namespace plumora

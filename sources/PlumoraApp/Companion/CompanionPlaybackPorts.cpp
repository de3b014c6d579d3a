#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"

namespace plumora {

CompanionPettingPlayback::~CompanionPettingPlayback() = default;
NotchFramingTimeScale::~NotchFramingTimeScale() = default;
CompanionRenderPlaybackTarget::~CompanionRenderPlaybackTarget() = default;
CompanionRenderClockWake::~CompanionRenderClockWake() = default;

} // namespace plumora

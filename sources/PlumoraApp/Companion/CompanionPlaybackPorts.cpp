#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"

namespace plumora {

CompanionPettingPlayback::~CompanionPettingPlayback() = default;
NotchFramingTimeScale::~NotchFramingTimeScale() = default;
CompanionRenderClockWake::~CompanionRenderClockWake() = default;

} // namespace plumora

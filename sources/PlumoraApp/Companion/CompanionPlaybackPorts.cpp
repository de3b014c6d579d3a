#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"

namespace plumora {

CompanionPettingPlayback::~CompanionPettingPlayback() = default;
NotchFramingTimeScale::~NotchFramingTimeScale() = default;

} // namespace plumora

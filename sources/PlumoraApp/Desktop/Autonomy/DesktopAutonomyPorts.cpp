#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

DesktopReplyThinking::~DesktopReplyThinking() = default;
DesktopGagHold::~DesktopGagHold() = default;

} // namespace plumora

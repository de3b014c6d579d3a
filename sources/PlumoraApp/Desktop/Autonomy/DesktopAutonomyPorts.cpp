#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

DesktopReplyThinking::~DesktopReplyThinking() = default;
DesktopGagHold::~DesktopGagHold() = default;
DesktopSpecialEventGag::~DesktopSpecialEventGag() = default;

} // namespace plumora

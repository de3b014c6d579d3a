#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

DesktopReplyThinking::~DesktopReplyThinking() = default;

} // namespace plumora

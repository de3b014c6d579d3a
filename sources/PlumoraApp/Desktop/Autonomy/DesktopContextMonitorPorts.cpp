#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorPorts.h"

namespace plumora {

DesktopContextCapturing::~DesktopContextCapturing() = default;
DesktopContextFollowers::~DesktopContextFollowers() = default;
DesktopContextSuppressionHooks::~DesktopContextSuppressionHooks() = default;

} // namespace plumora

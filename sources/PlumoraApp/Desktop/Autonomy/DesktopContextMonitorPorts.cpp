#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorPorts.h"

namespace plumora {

DesktopContextCapturing::~DesktopContextCapturing() = default;
DesktopContextSuppressionHooks::~DesktopContextSuppressionHooks() = default;

} // namespace plumora

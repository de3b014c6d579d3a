#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorPorts.h"

namespace plumora {

DesktopContextCapturing::~DesktopContextCapturing() = default;

} // namespace plumora

#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"

namespace plumora {

SnapPerchMotion::~SnapPerchMotion() = default;
SnapPerchAutonomy::~SnapPerchAutonomy() = default;

} // namespace plumora

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

DesktopActivityStage::~DesktopActivityStage() = default;

} // namespace plumora

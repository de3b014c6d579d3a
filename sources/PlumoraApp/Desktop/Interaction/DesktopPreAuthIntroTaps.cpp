#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTaps.h"

namespace plumora {

DesktopPreAuthIntroTaps::~DesktopPreAuthIntroTaps() = default;

} // namespace plumora

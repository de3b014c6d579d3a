#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTapsRelay.h"

namespace plumora {

bool DesktopPreAuthIntroTapsRelay::handlePreAuthIntroPrimaryTapIfNeeded()
{
    return target() && target()->handlePreAuthIntroPrimaryTapIfNeeded();
}

} // namespace plumora

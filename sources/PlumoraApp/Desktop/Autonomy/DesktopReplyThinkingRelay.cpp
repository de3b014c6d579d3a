#include "PlumoraApp/Desktop/Autonomy/DesktopReplyThinkingRelay.h"

namespace plumora {

bool DesktopReplyThinkingRelay::thinkingAnimationStarted() const
{
    return target() && target()->thinkingAnimationStarted();
}

} // namespace plumora

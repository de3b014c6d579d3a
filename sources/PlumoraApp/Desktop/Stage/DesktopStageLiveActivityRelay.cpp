#include "PlumoraApp/Desktop/Stage/DesktopStageLiveActivityRelay.h"

namespace plumora {

bool DesktopStageLiveActivityRelay::desktopStageHasLiveActivity() const
{
    return target() && target()->desktopStageHasLiveActivity();
}

std::optional<bool> DesktopStageLiveActivityRelay::decidedPlaybackNeedsLiveTimeline() const
{
    return target() ? target()->decidedPlaybackNeedsLiveTimeline() : std::nullopt;
}

} // namespace plumora

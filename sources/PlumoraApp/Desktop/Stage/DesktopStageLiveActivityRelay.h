#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// What keeps the stage live beyond the stage itself, as the render clock holds it from its
// construction on. It is the responses' live timeline, built over the clock: the stage's
// composition makes the relay first, and the responses' composition joins the timeline for its
// lifetime (Joined). Until it joins, and after it leaves, nothing else keeps the stage live and
// the playback's need is left to the stage's own facts.
class DesktopStageLiveActivityRelay final : public DesktopStageLiveActivity,
                                            public JoinedRelay<const DesktopStageLiveActivity>
{
public:
    bool desktopStageHasLiveActivity() const override;
    std::optional<bool> decidedPlaybackNeedsLiveTimeline() const override;
};

} // namespace plumora

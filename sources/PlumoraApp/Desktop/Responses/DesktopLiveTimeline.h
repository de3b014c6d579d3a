#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopStageModel;

// What keeps the desktop stage drawing every frame beyond the figure's own motion: the playback
// keep-alive after a changed clip, and whether the figure's playback itself needs frames (with
// power saving on, a pack's own looping idle does not). Both only while no scene is loaded: a
// scene plays on the figure's own clock. Main thread.
class DesktopLiveTimeline final : public DesktopStageLiveActivity
{
public:
    // All outlive the part.
    struct Parts
    {
        const DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const CompanionPlaybackModel& playback;
    };

    explicit DesktopLiveTimeline(Parts parts);

    // Only on the desktop and only while no scene is loaded (a scene runs on the figure's own
    // clock); with power saving, by the power-saving rule; else while a clip or tracks are
    // applied.
    bool desktopPlaybackNeedsLiveTimeline() const;
    bool desktopPlaybackNeedsLiveTimelinePowerSaving() const;

    // The power-saving rule over what plays: every track a looping base clip with nothing queued
    // rests when the clip is one of the pack's idles (without idles, while the last emote is
    // "idle").
    static bool playbackNeedsLiveTimelinePowerSaving(const std::vector<NativeSpineTrackPlayback>& tracks,
                                                     const std::optional<QString>& baseAnimationName,
                                                     const std::vector<QString>& packIdleAnimations,
                                                     const QString& lastEmote);

    // DesktopStageLiveActivity
    bool desktopStageHasLiveActivity() const override;
    std::optional<bool> decidedPlaybackNeedsLiveTimeline() const override;

private:
    const DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    const CompanionPlaybackModel& m_playback;
};

} // namespace plumora

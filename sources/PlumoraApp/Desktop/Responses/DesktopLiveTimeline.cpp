#include "PlumoraApp/Desktop/Responses/DesktopLiveTimeline.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>

namespace plumora {

DesktopLiveTimeline::DesktopLiveTimeline(Parts parts)
    : m_stage(parts.stage), m_scene(parts.scene), m_playback(parts.playback)
{
}

bool DesktopLiveTimeline::playbackNeedsLiveTimelinePowerSaving(
    const std::vector<NativeSpineTrackPlayback>& tracks, const std::optional<QString>& baseAnimationName,
    const std::vector<QString>& packIdleAnimations, const QString& lastEmote)
{
    if (tracks.empty())
        return false;
    for (const auto& track : tracks)
        if (track.trackIndex != 0 || !track.loops || !track.queued.empty())
            return true;
    // Only looping base clips with nothing queued are left.
    const auto name = tracks.front().animationName ? tracks.front().animationName : baseAnimationName;
    if (name && !packIdleAnimations.empty())
        return std::find(packIdleAnimations.begin(), packIdleAnimations.end(), *name) ==
               packIdleAnimations.end();
    return lastEmote != QLatin1String("idle");
}

bool DesktopLiveTimeline::desktopPlaybackNeedsLiveTimelinePowerSaving() const
{
    std::vector<NativeSpineTrackPlayback> tracks;
    if (const auto& playback = m_scene.companionPlayback(); playback && !playback->tracks.empty())
        tracks = playback->tracks;
    else
        tracks.push_back({0, m_scene.companionAnimationName(), m_scene.companionAnimationLoops(), 1.0f, {}});
    std::vector<QString> idles;
    if (const CompanionPack* pack = m_scene.selectedPack(); pack && pack->animations())
        for (const auto& idle : pack->animations()->idle)
            idles.push_back(idle.animation);
    return playbackNeedsLiveTimelinePowerSaving(tracks, m_scene.companionAnimationName(), idles,
                                                m_scene.state().lastEmote);
}

bool DesktopLiveTimeline::desktopPlaybackNeedsLiveTimeline() const
{
    if (m_scene.activePlacement() != CompanionPlacement::desktop)
        return false;
    // A loaded scene plays on the figure view's own clock, which draws only the frames that
    // change; the stage's ticks would redraw the whole window for nothing. Only the still picture
    // that stands in for a missing scene moves with the stage's render time.
    if (m_scene.companionScene())
        return false;
    if (m_stage.desktopRenderClockPowerSavingEnabled())
        return desktopPlaybackNeedsLiveTimelinePowerSaving();
    if (m_scene.companionAnimationName())
        return true;
    const auto& playback = m_scene.companionPlayback();
    return playback && !playback->tracks.empty();
}

std::optional<bool> DesktopLiveTimeline::decidedPlaybackNeedsLiveTimeline() const
{
    return desktopPlaybackNeedsLiveTimeline();
}

bool DesktopLiveTimeline::desktopStageHasLiveActivity() const
{
    // The keep-alive holds the stage's render time running for a playback that just changed. A
    // loaded scene plays it on the figure view's own clock, so the stage's ticks would show
    // nothing new; only the still picture that stands in for a missing scene follows them.
    if (m_scene.companionScene())
        return false;
    return m_playback.desktopPlaybackKeepAliveUntil() > m_stage.clock().now();
}

} // namespace plumora

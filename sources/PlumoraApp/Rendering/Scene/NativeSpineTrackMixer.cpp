#include "PlumoraApp/Rendering/Scene/NativeSpineTrackMixer.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/AnimationState.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/TrackEntry.h"

#include <cmath>
#include <map>

namespace plumora {

namespace {

constexpr float kOverlayMixFloor = 0.28f;   // tracks 1 to 3
constexpr float kOverlayMixCeiling = 0.14f; // track 6
constexpr float kBaseEndTolerance = 0.016666668f;
constexpr double kReturnToEmptyMargin = 0.16;

using skeletal::TrackEntry;

// Every entry the scene creates keeps showing its attachments and draw order while it fades out.
TrackEntry* withPlaybackThresholds(TrackEntry* entry)
{
    if (entry) {
        entry->setMixAttachmentThreshold(1.0f);
        entry->setMixDrawOrderThreshold(1.0f);
    }
    return entry;
}

void setPlaybackMixDuration(TrackEntry* entry, float seconds)
{
    if (entry)
        entry->setMixDuration(seconds);
}

std::map<int, const NativeSpineTrackPlayback*>
playbackTracksByIndex(const std::optional<NativeSpinePlayback>& playback)
{
    std::map<int, const NativeSpineTrackPlayback*> tracks;
    if (playback)
        for (const NativeSpineTrackPlayback& track : playback->tracks)
            tracks[track.trackIndex] = &track;
    return tracks;
}

std::optional<QString> basePlaybackName(const std::optional<NativeSpinePlayback>& playback)
{
    if (!playback)
        return std::nullopt;
    for (const NativeSpineTrackPlayback& track : playback->tracks)
        if (track.trackIndex == 0)
            return track.animationName;
    return std::nullopt;
}

} // namespace

NativeSpineTrackMixer::NativeSpineTrackMixer(Mixes mixes) : m_mixes(mixes) {}

float NativeSpineTrackMixer::overlayMix(int trackIndex, const std::optional<QString>& animationName) const
{
    if (animationName && m_mixes.zeroMixAnimations.contains(*animationName))
        return 0.0f;
    if (trackIndex >= 1 && trackIndex <= 3)
        return std::max(kOverlayMixFloor, m_mixes.overlayMix);
    if (trackIndex == 6)
        return std::min(kOverlayMixCeiling, m_mixes.overlayMix);
    return m_mixes.overlayMix;
}

float NativeSpineTrackMixer::emptyMix(int trackIndex, const std::optional<QString>& previousName) const
{
    return trackIndex == 0 ? m_mixes.defaultMix : overlayMix(trackIndex, previousName);
}

void NativeSpineTrackMixer::apply(const NativeSpinePlayback& request, skeletal::AnimationState& state,
                                  const skeletal::SkeletonData& data)
{
    const auto previous = playbackTracksByIndex(m_applied);
    const auto next = playbackTracksByIndex(request);

    for (const auto& [index, track] : previous) {
        if (!next.contains(index))
            withPlaybackThresholds(state.setEmptyAnimation(index, emptyMix(index, track->animationName)));
    }

    for (const NativeSpineTrackPlayback& track : request.tracks) {
        const int t = track.trackIndex;
        const auto before = previous.find(t);
        const NativeSpineTrackPlayback* prev = before == previous.end() ? nullptr : before->second;
        if (prev && *prev == track)
            continue;

        std::optional<QString> lastName;
        if (!track.animationName || !m_mixes.availableAnimations.contains(*track.animationName)) {
            withPlaybackThresholds(
                state.setEmptyAnimation(t, emptyMix(t, prev ? prev->animationName : std::nullopt)));
        } else {
            const std::string name = track.animationName->toStdString();
            TrackEntry* entry = nullptr;
            if (t > 0) {
                if (prev && state.getCurrent(t)) {
                    entry = state.setAnimation(t, name, track.loops);
                } else {
                    // A new overlay fades in from nothing rather than cutting in.
                    withPlaybackThresholds(state.setEmptyAnimation(t, 0.0f));
                    entry = state.addAnimation(t, name, track.loops, 0.0f);
                }
            } else if (t == 0) {
                const TrackEntry* current = state.getCurrent(0);
                const bool interrupting =
                    current &&
                    (current->loop() || current->animationEnd() - kBaseEndTolerance > current->trackTime());
                entry = state.setAnimation(0, name, track.loops);
                if (entry && current && interrupting)
                    entry->setMixDuration(std::max(baseInterruptCrossfadeSeconds, entry->mixDuration()));
            } else {
                entry = state.setAnimation(t, name, track.loops);
            }
            withPlaybackThresholds(entry);
            if (t > 0)
                setPlaybackMixDuration(entry, overlayMix(t, track.animationName));
            if (entry && track.timeScale != 1.0f)
                entry->setTimeScale(track.timeScale);
            if (!track.loops)
                lastName = track.animationName;
        }

        for (const NativeSpineQueuedAnimation& queued : track.queued) {
            if (!m_mixes.availableAnimations.contains(queued.animationName))
                continue;
            TrackEntry* entry = withPlaybackThresholds(
                state.addAnimation(t, queued.animationName.toStdString(), queued.loops, queued.delay));
            if (t > 0)
                setPlaybackMixDuration(entry, overlayMix(t, queued.animationName));
            lastName = queued.loops ? std::nullopt : std::optional<QString>(queued.animationName);
        }

        // A one-shot on tracks 1 to 3 fades out by itself shortly after it has run its length.
        if (lastName && t >= 1 && t <= 3) {
            const skeletal::Animation* animation = data.findAnimation(lastName->toStdString());
            const double d = animation ? animation->duration() : 0.0;
            if (std::isfinite(d) && d > 0) {
                const float mix = m_mixes.zeroMixAnimations.contains(*lastName)
                                      ? 0.0f
                                      : std::max(kOverlayMixFloor, m_mixes.overlayMix);
                withPlaybackThresholds(
                    state.addEmptyAnimation(t, mix, static_cast<float>(d + kReturnToEmptyMargin)));
            }
        }
    }
    m_applied = request;
}

bool NativeSpineTrackMixer::changesBase(const NativeSpinePlayback& request) const
{
    return basePlaybackName(m_applied) != basePlaybackName(request);
}

} // namespace plumora

// Playback application: turning the difference between two playback requests into track
// operations with the program's cross-fade rules, and collecting the runtime's events.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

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

float NativeSpineScene::overlayMix(int trackIndex, const std::optional<QString>& animationName) const
{
    if (animationName && m_zeroMixAnimationNames.contains(*animationName))
        return 0.0f;
    if (trackIndex >= 1 && trackIndex <= 3)
        return std::max(kOverlayMixFloor, m_overlayMixDuration);
    if (trackIndex == 6)
        return std::min(kOverlayMixCeiling, m_overlayMixDuration);
    return m_overlayMixDuration;
}

float NativeSpineScene::emptyMix(int trackIndex, const std::optional<QString>& previousName) const
{
    return trackIndex == 0 ? m_defaultMixDuration : overlayMix(trackIndex, previousName);
}

void NativeSpineScene::applyPlaybackRequest(const NativeSpinePlayback& request,
                                            skeletal::AnimationState& state)
{
    const auto previous = playbackTracksByIndex(m_playbackRequest);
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
        if (!track.animationName || !m_availableAnimationNames.contains(*track.animationName)) {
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
            if (!m_availableAnimationNames.contains(queued.animationName))
                continue;
            TrackEntry* entry = withPlaybackThresholds(
                state.addAnimation(t, queued.animationName.toStdString(), queued.loops, queued.delay));
            if (t > 0)
                setPlaybackMixDuration(entry, overlayMix(t, queued.animationName));
            lastName = queued.loops ? std::nullopt : std::optional<QString>(queued.animationName);
        }

        // A one-shot on tracks 1 to 3 fades out by itself shortly after it has run its length.
        if (lastName && t >= 1 && t <= 3) {
            const double d = durationUnlocked(lastName);
            if (std::isfinite(d) && d > 0) {
                const float mix = m_zeroMixAnimationNames.contains(*lastName)
                                      ? 0.0f
                                      : std::max(kOverlayMixFloor, m_overlayMixDuration);
                withPlaybackThresholds(
                    state.addEmptyAnimation(t, mix, static_cast<float>(d + kReturnToEmptyMargin)));
            }
        }
    }
}

bool NativeSpineScene::shouldResetSlotsForBaseTrackChange(const std::optional<NativeSpinePlayback>& from,
                                                          const NativeSpinePlayback& to)
{
    return basePlaybackName(from) != basePlaybackName(to);
}

void NativeSpineScene::resetPlaybackState()
{
    m_resetRequested.store(true);
}

double NativeSpineScene::duration(const std::optional<QString>& animationName) const
{
    // Skeleton data never changes after loading: no gate needed to read it.
    return durationUnlocked(animationName);
}

double NativeSpineScene::durationUnlocked(const std::optional<QString>& animationName) const
{
    const std::optional<QString>& name = animationName ? animationName : m_defaultAnimationName;
    if (!name)
        return 0;
    const skeletal::Animation* animation = m_resources->skeletonData().findAnimation(name->toStdString());
    return animation ? animation->duration() : 0.0;
}

void NativeSpineScene::setMixDurationOverride(const QString& from, const QString& to, float seconds)
{
    skeletal::NativeSpineRuntimeGate::withLock([&] {
        const float stored = std::isnan(seconds) || seconds < 0 ? 0.0f : seconds;
        m_drawable->animationStateData().setMix(from.toStdString(), to.toStdString(), stored);
    });
}

float NativeSpineScene::mixDurationOverride(const QString& from, const QString& to) const
{
    return skeletal::NativeSpineRuntimeGate::withLock(
        [&] { return m_drawable->animationStateData().getMix(from.toStdString(), to.toStdString()); });
}

void NativeSpineScene::drainEvents()
{
    std::vector<NativeSpineAnimationEvent> events;
    skeletal::AnimationStateEvents& queue = m_drawable->animationStateEvents();
    const int count = queue.count();
    events.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int type = static_cast<int>(queue.type(i));
        if (type < 0 || type > 5)
            continue;
        NativeSpineAnimationEvent event;
        event.type = static_cast<NativeSpineAnimationEventType>(type);
        if (const TrackEntry* entry = queue.entry(i)) {
            event.trackIndex = entry->trackIndex();
            if (entry->animation() && !entry->animation()->name().empty())
                event.animationName = QString::fromStdString(entry->animation()->name());
        }
        if (event.type == NativeSpineAnimationEventType::userEvent) {
            const skeletal::Event* fired = queue.event(i);
            if (fired && fired->data)
                event.eventName = QString::fromStdString(fired->data->name);
        }
        events.push_back(std::move(event));
    }
    queue.reset();
    std::lock_guard guard(m_eventsMutex);
    m_lastFrameEvents = std::move(events);
    m_lastFrameEventsGeneration.fetch_add(1);
}

} // namespace plumora

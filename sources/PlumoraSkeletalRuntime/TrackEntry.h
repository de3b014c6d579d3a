#pragma once

#include "PlumoraSkeletalRuntime/Timeline.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace plumora::skeletal {

class Animation;

// The playback of one animation on one track of an AnimationState: timing, mixing and its place
// in the track's queue. Owned by the state; valid until its dispose event has been delivered.
class TrackEntry
{
public:
    const Animation* animation() const { return m_animation; }
    int trackIndex() const { return m_trackIndex; }

    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    // Seconds before playback starts (current entry) or, for a queued entry, the previous
    // entry's track time from which on it takes over: on the update after the previous entry was
    // shown at or past it.
    float delay() const { return m_delay; }
    void setDelay(float delay) { m_delay = delay; }
    float trackTime() const { return m_trackTime; }
    void setTrackTime(float time) { m_trackTime = time; }
    // Track time at which a current entry without a follower ends its track.
    float trackEnd() const { return m_trackEnd; }
    void setTrackEnd(float time) { m_trackEnd = time; }
    float animationStart() const { return m_animationStart; }
    void setAnimationStart(float time) { m_animationStart = time; }
    float animationEnd() const { return m_animationEnd; }
    void setAnimationEnd(float time) { m_animationEnd = time; }
    // The animation time the track time maps to (wrapped when looping, held at the end otherwise).
    float animationTime() const;
    // Track time of the next completion: the end, or the next loop end.
    float trackComplete() const;
    bool isComplete() const { return m_trackTime >= m_animationEnd - m_animationStart; }

    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }
    MixBlend mixBlend() const { return m_mixBlend; }
    void setMixBlend(MixBlend blend) { m_mixBlend = blend; }

    float mixTime() const { return m_mixTime; }
    void setMixTime(float time) { m_mixTime = time; }
    // Seconds of the cross-fade from the previous entry; replaces the mix table's value.
    float mixDuration() const { return m_mixDuration; }
    void setMixDuration(float seconds) { m_mixDuration = seconds > 0.0f ? seconds : 0.0f; }
    // While this entry fades out, its attachment keys (draw order keys, events) keep applying as
    // long as the fade is below the threshold (0..1).
    float mixAttachmentThreshold() const { return m_mixAttachmentThreshold; }
    void setMixAttachmentThreshold(float threshold) { m_mixAttachmentThreshold = threshold; }
    float mixDrawOrderThreshold() const { return m_mixDrawOrderThreshold; }
    void setMixDrawOrderThreshold(float threshold) { m_mixDrawOrderThreshold = threshold; }
    float eventThreshold() const { return m_eventThreshold; }
    void setEventThreshold(float threshold) { m_eventThreshold = threshold; }

    // While mixing from the previous entry, apply it at full weight instead of fading it out, so
    // a lower track keying the same property does not show through mid-mix.
    bool holdPrevious() const { return m_holdPrevious; }
    void setHoldPrevious(bool hold) { m_holdPrevious = hold; }
    // Plays the animation backwards (its time runs from the end); user events do not fire.
    bool reverse() const { return m_reverse; }
    void setReverse(bool reverse) { m_reverse = reverse; }
    // Mixed rotations take the short way on every frame. Off (the default), each rotation keeps
    // the direction it chose the first time it was mixed, so a bone never flips to the other side
    // when the short way changes during the mix.
    bool shortestRotation() const { return m_shortestRotation; }
    void setShortestRotation(bool shortest) { m_shortestRotation = shortest; }
    // Forgets the directions mixed rotations chose; the next mixed frame chooses again.
    void resetRotationDirections() { m_rotationTurns.clear(); }

    TrackEntry* next() const { return m_next; }
    TrackEntry* previous() const { return m_previous; }
    TrackEntry* mixingFrom() const { return m_mixingFrom; }
    TrackEntry* mixingTo() const { return m_mixingTo; }

private:
    friend class AnimationState;

    const Animation* m_animation = nullptr;
    int m_trackIndex = 0;
    bool m_loop = false;
    float m_delay = 0.0f;
    float m_trackTime = 0.0f;
    float m_trackLast = -1.0f;
    float m_nextTrackLast = -1.0f;
    float m_trackEnd = std::numeric_limits<float>::max();
    float m_animationStart = 0.0f;
    float m_animationEnd = 0.0f;
    float m_animationLast = -1.0f;
    float m_nextAnimationLast = -1.0f;
    float m_timeScale = 1.0f;
    float m_alpha = 1.0f;
    MixBlend m_mixBlend = MixBlend::replace;
    float m_mixTime = 0.0f;
    float m_mixDuration = 0.0f;
    float m_mixAttachmentThreshold = 0.0f;
    float m_mixDrawOrderThreshold = 0.0f;
    float m_eventThreshold = 0.0f;
    // The fade of the entry this one interrupted, when that entry was itself still mixing in:
    // the interrupted entry mixes out from that weight.
    float m_interruptAlpha = 1.0f;
    bool m_holdPrevious = false;
    bool m_reverse = false;
    bool m_shortestRotation = false;
    // Of this entry's last application while fading out: whether the mix into its successor was
    // complete, and the summed weight its timelines were applied with (held ones keep weight, so
    // an entry still holding a value under a later mix does not leave the chain).
    bool m_mixOutApplied = false;
    float m_mixOutWeight = 0.0f;

    TrackEntry* m_next = nullptr;
    TrackEntry* m_previous = nullptr;
    TrackEntry* m_mixingFrom = nullptr;
    TrackEntry* m_mixingTo = nullptr;

    // Per timeline of the animation, computed when the tracks change: its mixing mode and kind
    // (AnimationState's TimelineMode and TimelineKind), and for a held timeline whose hold fades
    // with a later mix, the entry whose mix it follows.
    std::vector<std::uint8_t> m_timelineModes;
    std::vector<std::uint8_t> m_timelineKinds;
    std::vector<const TrackEntry*> m_holdMix;
    // Per rotate timeline, the signed turn (degrees) its last mixed frame took; empty until the
    // first mixed frame, NaN for a timeline that has not chosen yet.
    std::vector<float> m_rotationTurns;
};

} // namespace plumora::skeletal

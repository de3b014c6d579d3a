// Applying the tracks to a skeleton: mixing, events and the per-timeline mix modes.
#include "PlumoraSkeletalRuntime/AnimationState.h"

#include "PlumoraSkeletalRuntime/AnimationStateData.h"
#include "PlumoraSkeletalRuntime/BoneTimelines.h"
#include "PlumoraSkeletalRuntime/EventTimelines.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SlotTimelines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace plumora::skeletal {
namespace {

bool keysAny(const Animation& animation, const Timeline& timeline)
{
    for (PropertyId id : timeline.propertyIds()) {
        if (animation.hasProperty(id))
            return true;
    }
    return false;
}

// How a timeline of an entry mixes, from the properties lower tracks and older entries of the
// same track key (`first`: none of them; `subsequent`: one of them), and, for an entry that fades
// out, whether the entry it fades into keys the property too (held: it stays at full weight, so
// the value does not dip toward the lower tracks or the setup pose mid-mix).
enum class TimelineMode : std::uint8_t { subsequent, first, holdSubsequent, holdFirst, holdMix };

enum class TimelineKind : std::uint8_t { value, rotate, attachment, drawOrder, event, instant };

TimelineKind kindOf(const Timeline& timeline)
{
    if (const auto* bone = dynamic_cast<const BoneTimeline*>(&timeline))
        return bone->isRotation() ? TimelineKind::rotate : TimelineKind::value;
    if (!timeline.isInstant())
        return TimelineKind::value;
    if (dynamic_cast<const AttachmentTimeline*>(&timeline))
        return TimelineKind::attachment;
    if (dynamic_cast<const DrawOrderTimeline*>(&timeline))
        return TimelineKind::drawOrder;
    if (dynamic_cast<const EventTimeline*>(&timeline))
        return TimelineKind::event;
    return TimelineKind::instant;
}

// Whether the timeline keys a property not keyed so far; records its properties as keyed when
// `record` is set.
bool keyFirst(const Timeline& timeline, std::unordered_set<PropertyId>& keyed, bool record)
{
    bool first = false;
    for (PropertyId id : timeline.propertyIds()) {
        if (record ? keyed.insert(id).second : keyed.count(id) == 0)
            first = true;
    }
    return first;
}

// The grid point at or before an animation time, counted from the animation's start and made
// afresh from its index, so a point is the same float on every loop and every play. A one-shot
// that has played to its end holds its last pose, not the last point before it, for good.
struct GridSample
{
    float time;
    double untilNext; // animation seconds to the next point, or to the loop's or one-shot's end
};

GridSample gridPointAtOrBefore(const TrackEntry& entry, float animationTime, float step)
{
    const double start = entry.animationStart();
    const double duration = double(entry.animationEnd()) - start;
    const double phase = std::clamp(double(animationTime) - start, 0.0, duration);
    if (!entry.loop() && phase >= duration)
        return {entry.animationEnd(), std::numeric_limits<double>::infinity()};
    const double index = std::floor(phase / step);
    const double point = index * step;
    const double next = std::min((index + 1) * step, duration);
    return {static_cast<float>(start + point), std::max(0.0, next - phase)};
}

} // namespace

bool AnimationState::samplesOnGrid() const
{
    if (m_tracks.empty() || !(m_timeScale > 0.0f))
        return false;
    // One-shots over a loop sample the grid as well (a blink or a gesture layered over an idle,
    // playing or holding its end), so the idle's loops still repeat their poses. Without a loop
    // nothing comes back, and the real times stay.
    bool looping = false;
    for (const Track& track : m_tracks) {
        const TrackEntry& entry = *track.current;
        if (entry.m_mixingFrom || entry.m_delay > 0.0f || !(entry.m_timeScale > 0.0f) ||
            entry.m_trackTime >= entry.m_trackEnd || !(entry.m_animationEnd - entry.m_animationStart > 0.0f))
            return false;
        looping = looping || entry.m_loop;
    }
    return looping;
}

bool AnimationState::posesFromGridAlone(float step) const
{
    if (!(step > 0.0f) || !samplesOnGrid())
        return false;
    return std::all_of(m_tracks.begin(), m_tracks.end(), [](const Track& track) {
        return track.current->m_alpha >= 1.0f && track.current->m_mixBlend != MixBlend::add;
    });
}

void AnimationState::noteGridPoint(std::size_t t, const TrackEntry& entry, GridSampling& sampling,
                                   float pointTime, double untilNext)
{
    const double scale = double(entry.m_timeScale) * m_timeScale;
    sampling.heldFor = std::min(sampling.heldFor, static_cast<float>(untilNext / scale));
    if (sampling.samePoints && m_gridPoints[t] != std::pair<const TrackEntry*, float>{&entry, pointTime})
        sampling.samePoints = false;
    if (m_gridPoints.size() <= t)
        m_gridPoints.resize(t + 1);
    m_gridPoints[t] = {&entry, pointTime};
}

std::optional<std::vector<AnimationState::GridPoint>> AnimationState::gridPose(float samplingStep) const
{
    const float step = std::isfinite(samplingStep) && samplingStep > 0.0f ? samplingStep : 0.0f;
    if (!posesFromGridAlone(step))
        return std::nullopt;
    std::vector<GridPoint> points;
    points.reserve(m_tracks.size());
    for (const Track& track : m_tracks) {
        const TrackEntry& entry = *track.current;
        points.push_back({entry.m_animation, gridPointAtOrBefore(entry, entry.animationTime(), step).time,
                          entry.m_reverse});
    }
    return points;
}

bool AnimationState::applyEventsOnGrid(float samplingStep)
{
    const float step = std::isfinite(samplingStep) && samplingStep > 0.0f ? samplingStep : 0.0f;
    if (!posesFromGridAlone(step))
        return false;
    if (m_modesStale)
        computeModes();
    GridSampling sampling{std::numeric_limits<float>::max(), m_gridPoints.size() == m_tracks.size()};
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        TrackEntry& entry = *m_tracks[t].current;
        const float animationTime = entry.animationTime();
        const GridSample point = gridPointAtOrBefore(entry, animationTime, step);
        noteGridPoint(t, entry, sampling, point.time, point.untilNext);
        // As applyEntry: events fire between the real times, and none while playing backwards.
        m_firedEvents.clear();
        if (!entry.m_reverse) {
            const auto& timelines = entry.m_animation->timelines();
            for (std::size_t i = 0; i < timelines.size(); ++i) {
                if (static_cast<TimelineKind>(entry.m_timelineKinds[i]) == TimelineKind::event)
                    static_cast<const EventTimeline&>(*timelines[i])
                        .collect(entry.m_animationLast, animationTime, m_firedEvents);
            }
        }
        queueEvents(entry, animationTime);
        entry.m_nextAnimationLast = animationTime;
        entry.m_nextTrackLast = entry.m_trackTime;
    }
    m_gridPoints.resize(m_tracks.size());
    m_gridSampling = sampling;
    // The skeleton still shows an earlier pose: the next apply must pose it.
    m_changedSinceApply = true;
    flushDisposed();
    return true;
}

bool AnimationState::apply(Skeleton& skeleton)
{
    return apply(skeleton, 0.0f);
}

bool AnimationState::apply(Skeleton& skeleton, float samplingStep)
{
    // Timelines index bones, slots and constraints of the skeleton data they were loaded with.
    if (&skeleton.data() != &m_data.skeletonData())
        return false;
    const float step = std::isfinite(samplingStep) && samplingStep > 0.0f ? samplingStep : 0.0f;
    if (!m_changedSinceApply && m_appliedSkeleton == &skeleton &&
        skeleton.poseSerial() == m_appliedPoseSerial && step == m_appliedSamplingStep) {
        if (m_gridSampling)
            m_gridSampling->samePoints = true;
        return false;
    }
    if (m_modesStale)
        computeModes();

    const bool onGrid = step > 0.0f && samplesOnGrid();
    std::optional<GridSampling> sampling;
    if (onGrid)
        sampling = GridSampling{std::numeric_limits<float>::max(), m_gridPoints.size() == m_tracks.size()};
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        const Track& track = m_tracks[t];
        TrackEntry& current = *track.current;
        if (current.m_delay > 0.0f)
            continue;
        // The base tracks have nothing below them to keep: before a key they mix toward setup.
        const bool baseTrack = track.index <= 0;
        const MixBlend blend = baseTrack ? MixBlend::first : current.m_mixBlend;
        float mix = current.m_alpha;
        MixDirection direction = MixDirection::in;
        if (current.m_mixingFrom) {
            mix *= applyMixingFrom(current, skeleton, blend);
        } else if (!current.m_next && current.m_trackTime >= current.m_trackEnd) {
            // Past its track end: what it keyed returns to the setup pose before the track clears.
            mix = 0.0f;
            direction = MixDirection::out;
        }
        std::optional<float> poseTime;
        if (onGrid) {
            const GridSample point = gridPointAtOrBefore(current, current.animationTime(), step);
            poseTime = point.time;
            noteGridPoint(t, current, *sampling, point.time, point.untilNext);
        }
        applyEntry(current, skeleton, mix, blend, direction, baseTrack, poseTime);
    }
    if (onGrid)
        m_gridPoints.resize(m_tracks.size());
    else
        m_gridPoints.clear();
    m_gridSampling = sampling;
    skeleton.markPoseChanged();
    m_appliedSkeleton = &skeleton;
    m_appliedPoseSerial = skeleton.poseSerial();
    m_appliedSamplingStep = step;
    m_changedSinceApply = false;
    flushDisposed();
    return true;
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, MixBlend blend,
                                MixDirection direction, bool baseTrack, std::optional<float> poseTime)
{
    const float animationLast = entry.m_animationLast;
    const float animationTime = entry.animationTime();
    float applyTime = animationTime;
    float poseApplyTime = poseTime.value_or(animationTime);
    std::vector<Event>* events = &m_firedEvents;
    if (entry.m_reverse) {
        applyTime = entry.m_animation->duration() - animationTime;
        poseApplyTime = entry.m_animation->duration() - poseTime.value_or(animationTime);
        events = nullptr;
    }
    const auto& timelines = entry.m_animation->timelines();
    // On a grid the values are sampled at the grid point; what fires between two times stays on
    // the real ones.
    auto timeFor = [&](const Timeline& timeline) {
        return poseTime && !timeline.actsOnPassedKeys() ? poseApplyTime : applyTime;
    };
    m_firedEvents.clear();
    if ((baseTrack && alpha >= 1.0f) || blend == MixBlend::add) {
        // Nothing to blend with: every timeline sets (or adds) its value.
        for (const auto& timeline : timelines)
            timeline->apply(skeleton, animationLast, timeFor(*timeline), events, alpha, blend, direction);
    } else {
        for (std::size_t i = 0; i < timelines.size(); ++i) {
            const auto mode = static_cast<TimelineMode>(entry.m_timelineModes[i]);
            const MixBlend timelineBlend = mode == TimelineMode::subsequent ? blend : MixBlend::setup;
            if (static_cast<TimelineKind>(entry.m_timelineKinds[i]) == TimelineKind::rotate && alpha < 1.0f &&
                !entry.m_shortestRotation)
                applyRotation(entry, i, skeleton, poseApplyTime, alpha, timelineBlend);
            else
                timelines[i]->apply(skeleton, animationLast, timeFor(*timelines[i]), events, alpha,
                                    timelineBlend, direction);
        }
    }
    queueEvents(entry, animationTime);
    entry.m_nextAnimationLast = animationTime;
    entry.m_nextTrackLast = entry.m_trackTime;
}

void AnimationState::applyRotation(TrackEntry& entry, std::size_t i, Skeleton& skeleton, float time,
                                   float alpha, MixBlend blend)
{
    const std::size_t count = entry.m_animation->timelines().size();
    if (entry.m_rotationTurns.size() != count)
        entry.m_rotationTurns.assign(count, std::numeric_limits<float>::quiet_NaN());
    const auto& timeline = static_cast<const BoneTimeline&>(*entry.m_animation->timelines()[i]);
    timeline.applyRotationMix(skeleton, time, alpha, blend, entry.m_rotationTurns[i]);
}

// The weights an entry that fades out applies its timelines with.
struct AnimationState::FadeWeights
{
    float mix;      // how far the fade has come, 0..1
    float hold;     // a held timeline's weight
    float fade;     // a fading timeline's weight
    MixBlend blend; // for timelines an older entry or lower track keys too
    float animationLast;
    float applyTime;
    bool attachments; // the entry's attachment keys still apply
    bool drawOrder;   // its draw order keys still apply
    bool events;      // its events still fire
};

float AnimationState::applyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend)
{
    TrackEntry& from = *to.m_mixingFrom;
    if (from.m_mixingFrom)
        applyMixingFrom(from, skeleton, blend);

    FadeWeights weights{};
    if (to.m_mixDuration <= 0.0f) {
        // A zero mix still applies the old entry once, faded out fully, to undo what it keyed.
        weights.mix = 1.0f;
        if (blend == MixBlend::first)
            blend = MixBlend::setup;
    } else {
        weights.mix = std::min(1.0f, to.m_mixTime / to.m_mixDuration);
        if (blend != MixBlend::first)
            blend = from.m_mixBlend;
    }
    weights.blend = blend;
    weights.hold = from.m_alpha * to.m_interruptAlpha;
    weights.fade = weights.hold * (1.0f - weights.mix);
    weights.attachments = weights.mix < from.m_mixAttachmentThreshold;
    weights.drawOrder = weights.mix < from.m_mixDrawOrderThreshold;
    weights.events = weights.mix < from.m_eventThreshold && !from.m_reverse;
    weights.animationLast = from.m_animationLast;
    const float animationTime = from.animationTime();
    weights.applyTime = from.m_reverse ? from.m_animation->duration() - animationTime : animationTime;

    m_firedEvents.clear();
    const std::size_t count = from.m_animation->timelines().size();
    float applied = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        applied += applyFadingTimeline(from, i, skeleton, weights);
    if (to.m_mixDuration > 0.0f)
        queueEvents(from, animationTime);
    else
        m_firedEvents.clear();
    from.m_nextAnimationLast = animationTime;
    from.m_nextTrackLast = from.m_trackTime;
    from.m_mixOutApplied = weights.mix >= 1.0f;
    from.m_mixOutWeight = applied;
    return weights.mix;
}

// Applies one timeline of an entry fading out; returns the weight the entry still has on it.
float AnimationState::applyFadingTimeline(TrackEntry& from, std::size_t i, Skeleton& skeleton,
                                          const FadeWeights& weights)
{
    const Timeline& timeline = *from.m_animation->timelines()[i];
    const float last = weights.animationLast;
    const float time = weights.applyTime;
    const auto mode = static_cast<TimelineMode>(from.m_timelineModes[i]);
    const bool held = mode == TimelineMode::holdSubsequent || mode == TimelineMode::holdFirst ||
                      mode == TimelineMode::holdMix;
    const bool subsequent = mode == TimelineMode::subsequent || mode == TimelineMode::holdSubsequent;
    const MixBlend blend = weights.blend == MixBlend::add ? MixBlend::add
                           : subsequent                   ? weights.blend
                                                          : MixBlend::setup;
    float alpha = held ? weights.hold : weights.fade;
    if (mode == TimelineMode::holdMix) {
        // Held for an entry that itself fades into one not keying the property: the hold fades
        // with that later mix.
        const TrackEntry& holdMix = *from.m_holdMix[i];
        alpha *= holdMix.m_mixDuration > 0.0f
                     ? std::max(0.0f, 1.0f - holdMix.m_mixTime / holdMix.m_mixDuration)
                     : 0.0f;
    }
    switch (static_cast<TimelineKind>(from.m_timelineKinds[i])) {
    case TimelineKind::attachment:
    case TimelineKind::drawOrder: {
        const bool keep = static_cast<TimelineKind>(from.m_timelineKinds[i]) == TimelineKind::attachment
                              ? weights.attachments
                              : weights.drawOrder;
        if (keep)
            timeline.apply(skeleton, last, time, nullptr, 1.0f, blend, MixDirection::in);
        else if (!held)
            timeline.apply(skeleton, last, time, nullptr, 1.0f, blend, MixDirection::out);
        return alpha;
    }
    case TimelineKind::event:
        if (weights.events)
            timeline.apply(skeleton, last, time, &m_firedEvents, 1.0f, blend, MixDirection::in);
        return alpha;
    case TimelineKind::instant:
        if (!held)
            timeline.apply(skeleton, last, time, nullptr, 1.0f, blend, MixDirection::out);
        return alpha;
    case TimelineKind::value:
    case TimelineKind::rotate:
        break;
    }
    if (static_cast<TimelineKind>(from.m_timelineKinds[i]) == TimelineKind::rotate && alpha < 1.0f &&
        blend != MixBlend::add && !from.m_shortestRotation)
        applyRotation(from, i, skeleton, time, alpha, blend);
    else
        timeline.apply(skeleton, last, time, nullptr, alpha, blend, MixDirection::out);
    return alpha;
}

void AnimationState::queueEvents(TrackEntry& entry, float animationTime)
{
    const float start = entry.m_animationStart;
    const float end = entry.m_animationEnd;
    const float duration = end - start;
    const float trackLast = entry.m_trackLast;

    bool complete;
    if (entry.m_loop) {
        if (duration <= 0.0f)
            complete = trackLast < 0.0f;
        else
            complete =
                std::floor(entry.m_trackTime / duration) > std::floor(std::max(trackLast, 0.0f) / duration);
    } else {
        complete = animationTime >= end && entry.m_animationLast < end;
    }

    if (!m_queue) {
        m_firedEvents.clear();
        return;
    }
    // Events keyed before the loop point come before the completion, the rest after it.
    const bool wrapped = entry.m_loop && complete && duration > 0.0f;
    std::size_t i = 0;
    if (wrapped) {
        for (; i < m_firedEvents.size() && m_firedEvents[i].time > animationTime; ++i)
            m_queue->pushEvent(&entry, m_firedEvents[i]);
    }
    if (complete)
        m_queue->push(AnimationEventType::complete, &entry);
    for (; i < m_firedEvents.size(); ++i)
        m_queue->pushEvent(&entry, m_firedEvents[i]);
    m_firedEvents.clear();
}

void AnimationState::computeModes()
{
    std::unordered_set<PropertyId> keyed;
    for (const Track& track : m_tracks) {
        TrackEntry* oldest = track.current;
        while (oldest->m_mixingFrom)
            oldest = oldest->m_mixingFrom;
        for (TrackEntry* entry = oldest; entry; entry = entry->m_mixingTo)
            computeEntryModes(*entry, keyed);
    }
    m_modesStale = false;
}

// Mixing modes of one entry's timelines. `keyed` holds the properties lower tracks and older
// entries of this track key; the entry's own are added unless it is an additive entry fading out.
void AnimationState::computeEntryModes(TrackEntry& entry, std::unordered_set<PropertyId>& keyed)
{
    const TrackEntry* to = entry.m_mixingTo;
    const bool record = !to || entry.m_mixBlend != MixBlend::add;
    const auto& timelines = entry.m_animation->timelines();
    auto& modes = entry.m_timelineModes;
    auto& kinds = entry.m_timelineKinds;
    auto& holdMix = entry.m_holdMix;
    const std::size_t count = timelines.size();
    modes.assign(count, static_cast<std::uint8_t>(TimelineMode::subsequent));
    kinds.resize(count);
    holdMix.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const Timeline& timeline = *timelines[i];
        const TimelineKind kind = kindOf(timeline);
        kinds[i] = static_cast<std::uint8_t>(kind);
        const bool first = keyFirst(timeline, keyed, record);
        TimelineMode mode;
        if (to && to->holdPrevious()) {
            mode = first ? TimelineMode::holdFirst : TimelineMode::holdSubsequent;
        } else if (!first) {
            mode = TimelineMode::subsequent;
        } else if (!to || kind == TimelineKind::attachment || kind == TimelineKind::drawOrder ||
                   kind == TimelineKind::event || !keysAny(*to->animation(), timeline)) {
            mode = TimelineMode::first;
        } else {
            mode = TimelineMode::holdFirst;
            // Held while `to` keys the property; when `to` fades into an entry that does not, the
            // hold fades with that mix.
            for (const TrackEntry* next = to->mixingTo(); next; next = next->mixingTo()) {
                if (keysAny(*next->animation(), timeline))
                    continue;
                if (next->mixDuration() > 0.0f) {
                    mode = TimelineMode::holdMix;
                    holdMix[i] = next;
                }
                break;
            }
        }
        modes[i] = static_cast<std::uint8_t>(mode);
    }
}

} // namespace plumora::skeletal

#include "PlumoraSkeletalRuntime/AnimationState.h"

#include "PlumoraSkeletalRuntime/AnimationStateData.h"
#include "PlumoraSkeletalRuntime/EventTimelines.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SlotTimelines.h"

#include <algorithm>
#include <cmath>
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

enum class InstantKind { none, attachment, drawOrder, event, other };

InstantKind instantKind(const Timeline& timeline)
{
    if (!timeline.isInstant())
        return InstantKind::none;
    if (dynamic_cast<const AttachmentTimeline*>(&timeline))
        return InstantKind::attachment;
    if (dynamic_cast<const DrawOrderTimeline*>(&timeline))
        return InstantKind::drawOrder;
    if (dynamic_cast<const EventTimeline*>(&timeline))
        return InstantKind::event;
    return InstantKind::other;
}

} // namespace

AnimationState::AnimationState(const AnimationStateData& data) : m_data(data) {}

AnimationState::~AnimationState() = default;

const Animation& AnimationState::emptyAnimation()
{
    static const Animation empty("<empty>", {}, 0.0f);
    return empty;
}

AnimationState::Track* AnimationState::findTrack(int trackIndex)
{
    auto it = std::lower_bound(m_tracks.begin(), m_tracks.end(), trackIndex,
                               [](const Track& track, int index) { return track.index < index; });
    return it != m_tracks.end() && it->index == trackIndex ? &*it : nullptr;
}

const AnimationState::Track* AnimationState::findTrack(int trackIndex) const
{
    return const_cast<AnimationState*>(this)->findTrack(trackIndex);
}

void AnimationState::setTrack(int trackIndex, TrackEntry* entry)
{
    auto it = std::lower_bound(m_tracks.begin(), m_tracks.end(), trackIndex,
                               [](const Track& track, int index) { return track.index < index; });
    const bool exists = it != m_tracks.end() && it->index == trackIndex;
    if (entry == nullptr) {
        if (exists)
            m_tracks.erase(it);
    } else if (exists) {
        it->current = entry;
    } else {
        m_tracks.insert(it, Track{trackIndex, entry});
    }
    m_modesStale = true;
    m_changedSinceApply = true;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const
{
    const Track* track = findTrack(trackIndex);
    return track ? track->current : nullptr;
}

TrackEntry* AnimationState::newEntry(int trackIndex, const Animation& animation, bool loop, TrackEntry* last)
{
    auto owned = std::make_unique<TrackEntry>();
    TrackEntry* entry = owned.get();
    entry->m_trackIndex = trackIndex;
    entry->m_animation = &animation;
    entry->m_loop = loop;
    entry->m_animationEnd = animation.duration();
    entry->m_mixDuration = last ? m_data.getMix(last->m_animation, &animation) : 0.0f;
    m_entries.push_back(std::move(owned));
    return entry;
}

void AnimationState::queueEvent(AnimationEventType type, TrackEntry* entry)
{
    if (m_queue)
        m_queue->push(type, entry);
}

void AnimationState::dispose(TrackEntry* entry)
{
    queueEvent(AnimationEventType::dispose, entry);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& owned) { return owned.get() == entry; });
    if (it != m_entries.end()) {
        m_disposed.push_back(std::move(*it));
        m_entries.erase(it);
    }
}

// An entry that played and leaves its track reports end, then dispose.
void AnimationState::endEntry(TrackEntry* entry)
{
    queueEvent(AnimationEventType::end, entry);
    dispose(entry);
}

void AnimationState::flushDisposed()
{
    for (auto& entry : m_disposed) {
        if (m_queue)
            m_queue->adopt(std::move(entry));
    }
    m_disposed.clear();
}

void AnimationState::disposeNext(TrackEntry& entry)
{
    TrackEntry* next = entry.m_next;
    while (next) {
        TrackEntry* following = next->m_next;
        dispose(next);
        next = following;
    }
    entry.m_next = nullptr;
}

void AnimationState::setCurrent(int trackIndex, TrackEntry* entry, bool interrupt)
{
    TrackEntry* from = getCurrent(trackIndex);
    setTrack(trackIndex, entry);
    entry->m_previous = nullptr;
    if (from) {
        if (interrupt)
            queueEvent(AnimationEventType::interrupt, from);
        entry->m_mixingFrom = from;
        from->m_mixingTo = entry;
        from->m_next = nullptr;
        entry->m_mixTime = 0.0f;
    }
    queueEvent(AnimationEventType::start, entry);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, std::string_view animationName, bool loop)
{
    const Animation* animation = m_data.skeletonData().findAnimation(animationName);
    return animation ? setAnimation(trackIndex, *animation, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation& animation, bool loop)
{
    bool interrupt = true;
    TrackEntry* current = getCurrent(trackIndex);
    if (current) {
        if (current->m_nextTrackLast == -1.0f) {
            // Never applied: nothing to fade from, so it is replaced by what it was fading from.
            TrackEntry* from = current->m_mixingFrom;
            if (from)
                from->m_mixingTo = nullptr;
            setTrack(trackIndex, from);
            queueEvent(AnimationEventType::interrupt, current);
            disposeNext(*current);
            endEntry(current);
            current = from;
            interrupt = false;
        } else {
            disposeNext(*current);
        }
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop, current);
    setCurrent(trackIndex, entry, interrupt);
    flushDisposed();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, std::string_view animationName, bool loop, float delay)
{
    const Animation* animation = m_data.skeletonData().findAnimation(animationName);
    return animation ? addAnimation(trackIndex, *animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation& animation, bool loop, float delay)
{
    if (!(delay == delay))
        delay = 0.0f;
    TrackEntry* last = getCurrent(trackIndex);
    while (last && last->m_next)
        last = last->m_next;
    TrackEntry* entry = newEntry(trackIndex, animation, loop, last);
    if (!last) {
        setCurrent(trackIndex, entry, true);
    } else {
        last->m_next = entry;
        entry->m_previous = last;
        if (delay <= 0.0f)
            delay = std::max(delay + last->trackComplete() - entry->m_mixDuration, 0.0f);
        m_changedSinceApply = true;
    }
    entry->m_delay = delay;
    flushDisposed();
    return entry;
}

TrackEntry* AnimationState::setEmptyAnimation(int trackIndex, float mixDuration)
{
    TrackEntry* entry = setAnimation(trackIndex, emptyAnimation(), false);
    entry->setMixDuration(mixDuration);
    entry->m_trackEnd = entry->m_mixDuration;
    return entry;
}

TrackEntry* AnimationState::addEmptyAnimation(int trackIndex, float mixDuration, float delay)
{
    TrackEntry* entry = addAnimation(trackIndex, emptyAnimation(), false, delay);
    const float mix = mixDuration > 0.0f ? mixDuration : 0.0f;
    if (delay <= 0.0f && entry->m_previous)
        entry->m_delay = std::max(entry->m_delay + entry->m_mixDuration - mix, 0.0f);
    entry->m_mixDuration = mix;
    entry->m_trackEnd = mix;
    return entry;
}

void AnimationState::setEmptyAnimations(float mixDuration)
{
    std::vector<int> indices;
    for (const Track& track : m_tracks)
        indices.push_back(track.index);
    for (int index : indices) {
        if (TrackEntry* current = getCurrent(index)) {
            setEmptyAnimation(index, mixDuration);
            (void)current;
        }
    }
}

void AnimationState::clearTracks()
{
    while (!m_tracks.empty())
        clearTrack(m_tracks.front().index);
}

void AnimationState::clearTrack(int trackIndex)
{
    TrackEntry* current = getCurrent(trackIndex);
    if (!current)
        return;
    setTrack(trackIndex, nullptr);
    endEntry(current);
    disposeNext(*current);
    TrackEntry* entry = current;
    while (TrackEntry* from = entry->m_mixingFrom) {
        entry->m_mixingFrom = nullptr;
        from->m_mixingTo = nullptr;
        endEntry(from);
        entry = from;
    }
    flushDisposed();
}

void AnimationState::update(float delta)
{
    delta *= m_timeScale;
    // A broken clock must not poison every track time.
    if (!std::isfinite(delta))
        delta = 0.0f;
    if (delta != 0.0f && !m_tracks.empty())
        m_changedSinceApply = true;
    // Tracks may be removed while walking them; walk a snapshot of the indices.
    m_indexScratch.clear();
    for (const Track& track : m_tracks)
        m_indexScratch.push_back(track.index);

    for (int index : m_indexScratch) {
        TrackEntry* current = getCurrent(index);
        if (!current)
            continue;
        current->m_animationLast = current->m_nextAnimationLast;
        current->m_trackLast = current->m_nextTrackLast;

        float currentDelta = delta * current->m_timeScale;
        if (current->m_delay > 0.0f) {
            current->m_delay -= currentDelta;
            if (current->m_delay > 0.0f)
                continue;
            currentDelta = -current->m_delay;
            current->m_delay = 0.0f;
        }

        if (TrackEntry* next = current->m_next) {
            // The queued entry takes over once the current one's track time reaches its delay; the
            // time past that point is played on the new entry and its fade.
            const float reached = current->m_trackTime + currentDelta;
            if (reached >= next->m_delay) {
                const float overshoot = reached - next->m_delay;
                const float seconds = current->m_timeScale == 0.0f ? 0.0f : overshoot / current->m_timeScale;
                next->m_delay = 0.0f;
                next->m_trackTime += seconds * next->m_timeScale;
                current->m_trackTime = reached;
                setCurrent(index, next, true);
                for (TrackEntry* mixing = next; mixing->m_mixingFrom; mixing = mixing->m_mixingFrom)
                    mixing->m_mixTime += seconds;
                continue;
            }
        } else if (current->m_trackLast >= current->m_trackEnd && !current->m_mixingFrom) {
            // An entry past its track end (an empty animation that finished fading) ends its track.
            setTrack(index, nullptr);
            endEntry(current);
            continue;
        }

        if (current->m_mixingFrom && updateMixingFrom(*current, delta)) {
            // Every entry in the fade has finished; end them all.
            TrackEntry* from = current->m_mixingFrom;
            current->m_mixingFrom = nullptr;
            if (from)
                from->m_mixingTo = nullptr;
            while (from) {
                TrackEntry* older = from->m_mixingFrom;
                endEntry(from);
                from = older;
            }
            m_modesStale = true;
        }
        current->m_trackTime += currentDelta;
    }
    flushDisposed();
}

bool AnimationState::updateMixingFrom(TrackEntry& to, float delta)
{
    TrackEntry* from = to.m_mixingFrom;
    if (!from)
        return true;
    const bool finished = updateMixingFrom(*from, delta);
    from->m_animationLast = from->m_nextAnimationLast;
    from->m_trackLast = from->m_nextTrackLast;

    if (to.m_mixTime >= to.m_mixDuration && from->m_fadedOut) {
        // Applied once fully faded out, which returned its keyed values; it can leave the mix.
        to.m_mixingFrom = from->m_mixingFrom;
        if (from->m_mixingFrom)
            from->m_mixingFrom->m_mixingTo = &to;
        from->m_mixingFrom = nullptr;
        from->m_mixingTo = nullptr;
        endEntry(from);
        m_modesStale = true;
        m_changedSinceApply = true;
        return finished;
    }
    from->m_trackTime += delta * from->m_timeScale;
    to.m_mixTime += delta;
    return false;
}

bool AnimationState::apply(Skeleton& skeleton)
{
    // Timelines index bones, slots and constraints of the skeleton data they were loaded with.
    if (&skeleton.data() != &m_data.skeletonData())
        return false;
    if (!m_changedSinceApply && m_appliedSkeleton == &skeleton && skeleton.poseSerial() == m_appliedPoseSerial)
        return false;
    if (m_modesStale)
        computeModes();

    for (const Track& track : m_tracks) {
        TrackEntry& current = *track.current;
        if (current.m_delay > 0.0f)
            continue;
        float mix = current.m_alpha;
        MixDirection direction = MixDirection::in;
        if (current.m_mixingFrom) {
            mix *= applyMixingFrom(current, skeleton);
        } else if (!current.m_next && current.m_trackTime >= current.m_trackEnd) {
            // Past its track end: what it keyed returns to the setup pose before the track clears.
            mix = 0.0f;
            direction = MixDirection::out;
        }
        applyEntry(current, skeleton, mix, direction);
    }
    skeleton.markPoseChanged();
    m_appliedSkeleton = &skeleton;
    m_appliedPoseSerial = skeleton.poseSerial();
    m_changedSinceApply = false;
    flushDisposed();
    return true;
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, MixDirection direction)
{
    const float animationLast = entry.m_animationLast;
    const float animationTime = entry.animationTime();
    const auto& timelines = entry.m_animation->timelines();
    m_firedEvents.clear();
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& timeline = *timelines[i];
        MixBlend blend;
        if (entry.m_first[i])
            blend = entry.m_keyedByFrom[i] ? MixBlend::replace : MixBlend::setup;
        else
            blend = entry.m_mixBlend == MixBlend::add ? MixBlend::add : MixBlend::replace;
        timeline.apply(skeleton, animationLast, animationTime, &m_firedEvents, alpha, blend, direction);
    }
    queueEvents(entry, animationTime);
    entry.m_nextAnimationLast = animationTime;
    entry.m_nextTrackLast = entry.m_trackTime;
}

float AnimationState::applyMixingFrom(TrackEntry& to, Skeleton& skeleton)
{
    TrackEntry& from = *to.m_mixingFrom;
    // An entry that is itself still fading in weighs its values by its own fade.
    const float fromWeight = from.m_mixingFrom ? applyMixingFrom(from, skeleton) : 1.0f;

    const float mix = to.m_mixDuration <= 0.0f ? 1.0f : std::min(1.0f, to.m_mixTime / to.m_mixDuration);
    const bool attachments = mix < from.m_mixAttachmentThreshold;
    const bool drawOrder = mix < from.m_mixDrawOrderThreshold;
    const bool events = mix < from.m_eventThreshold;
    const float animationLast = from.m_animationLast;
    const float animationTime = from.animationTime();
    const auto& timelines = from.m_animation->timelines();
    m_firedEvents.clear();
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& timeline = *timelines[i];
        const bool held = from.m_held[i] != 0;
        MixBlend blend;
        if (from.m_first[i])
            blend = from.m_keyedByFrom[i] ? MixBlend::replace : MixBlend::setup;
        else
            blend = from.m_mixBlend == MixBlend::add ? MixBlend::add : MixBlend::replace;
        switch (instantKind(timeline)) {
        case InstantKind::attachment:
        case InstantKind::drawOrder: {
            const bool keep = instantKind(timeline) == InstantKind::attachment ? attachments : drawOrder;
            if (keep)
                timeline.apply(skeleton, animationLast, animationTime, nullptr, 1.0f, blend, MixDirection::in);
            else if (!held)
                timeline.apply(skeleton, animationLast, animationTime, nullptr, 1.0f, blend, MixDirection::out);
            break;
        }
        case InstantKind::event:
            if (events)
                timeline.apply(skeleton, animationLast, animationTime, &m_firedEvents, 1.0f, blend, MixDirection::in);
            break;
        case InstantKind::other:
            if (!held)
                timeline.apply(skeleton, animationLast, animationTime, nullptr, 1.0f, blend, MixDirection::out);
            break;
        case InstantKind::none: {
            const float alpha = from.m_alpha * fromWeight * (held ? 1.0f : 1.0f - mix);
            timeline.apply(skeleton, animationLast, animationTime, nullptr, alpha, blend, MixDirection::out);
            break;
        }
        }
    }
    if (to.m_mixDuration > 0.0f)
        queueEvents(from, animationTime);
    else
        m_firedEvents.clear();
    from.m_nextAnimationLast = animationTime;
    from.m_nextTrackLast = from.m_trackTime;
    if (mix >= 1.0f)
        from.m_fadedOut = true;
    return mix;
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
            complete = std::floor(entry.m_trackTime / duration) > std::floor(std::max(trackLast, 0.0f) / duration);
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
    std::unordered_set<PropertyId> lower;
    std::vector<PropertyId> trackProperties;
    std::vector<TrackEntry*> chain;
    for (const Track& track : m_tracks) {
        chain.clear();
        for (TrackEntry* entry = track.current; entry; entry = entry->m_mixingFrom)
            chain.push_back(entry);
        trackProperties.clear();
        for (TrackEntry* entry : chain) {
            const auto& timelines = entry->m_animation->timelines();
            const std::size_t count = timelines.size();
            entry->m_first.assign(count, 0);
            entry->m_keyedByFrom.assign(count, 0);
            entry->m_held.assign(count, 0);
            for (std::size_t i = 0; i < count; ++i) {
                const Timeline& timeline = *timelines[i];
                bool first = true;
                for (PropertyId id : timeline.propertyIds()) {
                    if (lower.count(id))
                        first = false;
                    trackProperties.push_back(id);
                }
                entry->m_first[i] = first;
                entry->m_keyedByFrom[i] = entry->m_mixingFrom && keysAny(*entry->m_mixingFrom->m_animation, timeline);
                entry->m_held[i] = entry->m_mixingTo && keysAny(*entry->m_mixingTo->m_animation, timeline);
            }
        }
        lower.insert(trackProperties.begin(), trackProperties.end());
    }
    m_modesStale = false;
}

} // namespace plumora::skeletal

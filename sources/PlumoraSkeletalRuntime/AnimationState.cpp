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
    ++m_tracksSerial;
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
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const auto& owned) { return owned.get() == entry; });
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
        // It may have faded out once already (under an entry replaced before it was shown).
        from->m_mixOutApplied = false;
        entry->m_mixTime = 0.0f;
        // An entry interrupted while still mixing in fades out from the weight it had reached.
        if (from->m_mixingFrom && from->m_mixDuration > 0.0f)
            entry->m_interruptAlpha *= std::min(1.0f, from->m_mixTime / from->m_mixDuration);
        // Its rotations choose their directions afresh for mixing out.
        from->m_rotationTurns.clear();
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

TrackEntry* AnimationState::addAnimation(int trackIndex, std::string_view animationName, bool loop,
                                         float delay)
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
    ++m_tracksSerial;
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
    // A track that ends is removed from the list; nothing else adds or removes tracks meanwhile.
    for (std::size_t i = 0; i < m_tracks.size();) {
        if (!updateTrack(m_tracks[i], delta))
            ++i;
    }
    flushDisposed();
}

// Advances one track; true when the track ended (and was removed).
bool AnimationState::updateTrack(Track& track, float delta)
{
    const int trackIndex = track.index;
    TrackEntry* current = track.current;
    current->m_animationLast = current->m_nextAnimationLast;
    current->m_trackLast = current->m_nextTrackLast;

    float currentDelta = delta * current->m_timeScale;
    if (current->m_delay > 0.0f) {
        current->m_delay -= currentDelta;
        if (current->m_delay > 0.0f)
            return false;
        currentDelta = -current->m_delay;
        current->m_delay = 0.0f;
    }

    if (TrackEntry* next = current->m_next) {
        // The queued entry takes over once the current one has been shown at or past its delay;
        // the track time shown past that point carries over to the new entry.
        const float overshoot = current->m_trackLast - next->m_delay;
        if (overshoot >= 0.0f) {
            current->m_trackTime += currentDelta;
            switchToNext(trackIndex, *current, overshoot, delta);
            return false;
        }
    } else if (current->m_trackLast >= current->m_trackEnd && !current->m_mixingFrom) {
        // An entry past its track end (an empty animation that finished fading) ends its track.
        setTrack(trackIndex, nullptr);
        endEntry(current);
        return true;
    }

    if (current->m_mixingFrom && updateMixingFrom(*current, delta))
        endFinishedMixes(*current);
    current->m_trackTime += currentDelta;
    return false;
}

void AnimationState::switchToNext(int trackIndex, TrackEntry& current, float overshoot, float delta)
{
    TrackEntry& next = *current.m_next;
    next.m_delay = 0.0f;
    if (current.m_timeScale != 0.0f)
        next.m_trackTime += (overshoot / current.m_timeScale + delta) * next.m_timeScale;
    setCurrent(trackIndex, &next, true);
    // Only this frame's time counts toward the mixes: a late switch still fades over the whole
    // mix duration.
    for (TrackEntry* mixing = &next; mixing->m_mixingFrom; mixing = mixing->m_mixingFrom)
        mixing->m_mixTime += delta;
}

// Every entry in the current entry's fade has finished: end them all.
void AnimationState::endFinishedMixes(TrackEntry& current)
{
    TrackEntry* from = current.m_mixingFrom;
    current.m_mixingFrom = nullptr;
    if (from)
        from->m_mixingTo = nullptr;
    while (from) {
        TrackEntry* older = from->m_mixingFrom;
        endEntry(from);
        from = older;
    }
    m_modesStale = true;
    ++m_tracksSerial;
    m_changedSinceApply = true;
}

// Advances the fades under `to`; true once every mix in its chain is complete.
bool AnimationState::updateMixingFrom(TrackEntry& to, float delta)
{
    TrackEntry* from = to.m_mixingFrom;
    if (!from)
        return true;
    const bool finished = updateMixingFrom(*from, delta);
    from->m_animationLast = from->m_nextAnimationLast;
    from->m_trackLast = from->m_nextTrackLast;

    if (!from->m_mixOutApplied) {
        from->m_trackTime += delta * from->m_timeScale;
        to.m_mixTime += delta;
        return false;
    }
    // Its mix into `to` is complete and was shown. It leaves the chain once it applies no weight
    // (or the mix was a single frame), whether or not the mixes under it are complete: what it
    // was fading from then fades under `to`. Until then it is held where its mix completed, so
    // an entry interrupted mid-mix shows one still pose under the entry that interrupted it.
    if (from->m_mixOutWeight <= 0.0f || to.m_mixDuration <= 0.0f) {
        to.m_mixingFrom = from->m_mixingFrom;
        if (TrackEntry* older = from->m_mixingFrom) {
            older->m_mixingTo = &to;
            // Its weights were for the mix into `from`; it is shown again before it may leave.
            older->m_mixOutApplied = false;
        }
        to.m_interruptAlpha = from->m_interruptAlpha;
        from->m_mixingFrom = nullptr;
        from->m_mixingTo = nullptr;
        endEntry(from);
        m_modesStale = true;
        ++m_tracksSerial;
        m_changedSinceApply = true;
    }
    return finished;
}

} // namespace plumora::skeletal

#pragma once

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/AnimationStateEvents.h"
#include "PlumoraSkeletalRuntime/TrackEntry.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plumora::skeletal {

class AnimationStateData;
class Skeleton;

// Plays animations on numbered tracks over time: queues them, cross-fades between them and
// layers higher tracks over lower ones. update() advances time; apply() poses a skeleton.
class AnimationState
{
public:
    explicit AnimationState(const AnimationStateData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& data() const { return m_data; }
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }
    // Where events go (none: they are dropped). The queue must outlive the state's use of it.
    void setEventQueue(AnimationStateEvents* queue) { m_queue = queue; }

    // Plays the animation now, cross-fading from the track's current entry; discards queued
    // entries. Unknown names return null and change nothing.
    TrackEntry* setAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntry* setAnimation(int trackIndex, const Animation& animation, bool loop);
    // Queues the animation after the track's last entry. A delay > 0 counts from the start of the
    // previous entry; a delay <= 0 from its end (its next loop end when looping), less the mix.
    TrackEntry* addAnimation(int trackIndex, std::string_view animationName, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, const Animation& animation, bool loop, float delay);
    // Fades the track out to the setup pose over mixDuration, then ends the track.
    TrackEntry* setEmptyAnimation(int trackIndex, float mixDuration);
    TrackEntry* addEmptyAnimation(int trackIndex, float mixDuration, float delay);
    void setEmptyAnimations(float mixDuration);

    TrackEntry* getCurrent(int trackIndex) const;
    void clearTracks();
    void clearTrack(int trackIndex);

    void update(float delta);
    // False when nothing changed since the last apply and the skeleton was not touched.
    bool apply(Skeleton& skeleton);
    // The same, except that while every track plays one entry alone (nothing fading, no delay
    // left, time running forward) and one of them loops, their timelines are sampled at the
    // animation time rounded down to a multiple of `samplingStep` seconds (a one-shot past its
    // end at its end): the pose is then a function of those grid points alone, and every loop
    // repeats the same poses exactly. Events, completions and the track times stay on the real
    // times. A step of 0 samples the real times.
    bool apply(Skeleton& skeleton, float samplingStep);

    // How the last apply sampled the grid; none when it sampled the real times.
    struct GridSampling
    {
        float heldFor = 0;       // seconds of update() until some track reaches its next point
        bool samePoints = false; // every track sampled where the apply before sampled it
    };
    const std::optional<GridSampling>& gridSampling() const { return m_gridSampling; }

    // Counts every change of a track's current entry or of its chain of fades, and every clear.
    std::uint64_t tracksSerial() const { return m_tracksSerial; }
    // Where each track would sample its timelines on the grid if applied now, when what an apply
    // sets is a function of those points alone: every track on the grid at full alpha and none
    // additive, so nothing mixes with what an earlier frame left on the skeleton. In track order.
    struct GridPoint
    {
        const Animation* animation = nullptr;
        float time = 0;
        bool reverse = false;
        friend bool operator==(const GridPoint&, const GridPoint&) = default;
    };
    std::optional<std::vector<GridPoint>> gridPose(float samplingStep) const;
    // What apply(skeleton, samplingStep) does except posing: events fire, completions are
    // queued and the grid sampling is noted, while the skeleton keeps its pose. For a caller
    // that already has the picture of this pose (gridPose() gave points seen before); the next
    // apply poses again. False, and nothing done, when gridPose() would be none.
    bool applyEventsOnGrid(float samplingStep);

    static const Animation& emptyAnimation();

private:
    struct FadeWeights;
    struct Track
    {
        int index;
        TrackEntry* current;
    };

    TrackEntry* newEntry(int trackIndex, const Animation& animation, bool loop, TrackEntry* last);
    void setCurrent(int trackIndex, TrackEntry* entry, bool interrupt);
    Track* findTrack(int trackIndex);
    const Track* findTrack(int trackIndex) const;
    void setTrack(int trackIndex, TrackEntry* entry);
    bool updateTrack(Track& track, float delta);
    void switchToNext(int trackIndex, TrackEntry& current, float overshoot, float delta);
    void endFinishedMixes(TrackEntry& current);
    bool updateMixingFrom(TrackEntry& to, float delta);
    bool samplesOnGrid() const;
    bool posesFromGridAlone(float step) const;
    void noteGridPoint(std::size_t t, const TrackEntry& entry, GridSampling& sampling, float pointTime,
                       double untilNext);
    void applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, MixBlend blend,
                    MixDirection direction, bool baseTrack, std::optional<float> poseTime);
    float applyMixingFrom(TrackEntry& to, Skeleton& skeleton, MixBlend blend);
    float applyFadingTimeline(TrackEntry& from, std::size_t i, Skeleton& skeleton,
                              const FadeWeights& weights);
    void applyRotation(TrackEntry& entry, std::size_t i, Skeleton& skeleton, float time, float alpha,
                       MixBlend blend);
    void queueEvents(TrackEntry& entry, float animationTime);
    void computeModes();
    void computeEntryModes(TrackEntry& entry, std::unordered_set<PropertyId>& keyed);
    void disposeNext(TrackEntry& entry);
    void queueEvent(AnimationEventType type, TrackEntry* entry);
    void endEntry(TrackEntry* entry);
    void dispose(TrackEntry* entry);
    void flushDisposed();

    const AnimationStateData& m_data;
    float m_timeScale = 1.0f;
    AnimationStateEvents* m_queue = nullptr;
    // Sorted by index; tracks may have any index, negative ones included.
    std::vector<Track> m_tracks;
    std::vector<std::unique_ptr<TrackEntry>> m_entries;
    std::vector<std::unique_ptr<TrackEntry>> m_disposed;
    std::vector<Event> m_firedEvents;
    bool m_modesStale = true;
    std::uint64_t m_tracksSerial = 0;
    bool m_changedSinceApply = true;
    std::uint64_t m_appliedPoseSerial = 0;
    const Skeleton* m_appliedSkeleton = nullptr;
    float m_appliedSamplingStep = 0.0f;
    std::optional<GridSampling> m_gridSampling;
    // The grid point each track was sampled at by the last apply on a grid.
    std::vector<std::pair<const TrackEntry*, float>> m_gridPoints;
};

} // namespace plumora::skeletal

#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// What the application asks a skeletal scene to play, and what the scene reports back. Plain
// values: none refers to a scene.

struct NativeSpineQueuedAnimation
{
    QString animationName;
    bool loops = false;
    float delay = 0; // seconds, handed to the runtime when queueing

    friend bool operator==(const NativeSpineQueuedAnimation&, const NativeSpineQueuedAnimation&) = default;
};

struct NativeSpineTrackPlayback
{
    int trackIndex = 0;                   // 0 is the base track; higher tracks are layered over it
    std::optional<QString> animationName; // none empties the track
    bool loops = false;
    float timeScale = 1;
    std::vector<NativeSpineQueuedAnimation> queued;

    friend bool operator==(const NativeSpineTrackPlayback&, const NativeSpineTrackPlayback&) = default;
};

// A complete playback request. No two tracks share a track index.
struct NativeSpinePlayback
{
    std::vector<NativeSpineTrackPlayback> tracks;

    // One base track: that name and loop flag, normal speed, nothing queued.
    static NativeSpinePlayback single(std::optional<QString> animationName, bool loops);
    // The same tracks in ascending track index; consumers apply this form, so the producer's
    // order never matters. With a duplicated index the later track wins.
    NativeSpinePlayback normalized() const;

    friend bool operator==(const NativeSpinePlayback&, const NativeSpinePlayback&) = default;
};

// Matches the runtime's event type numbers 0 to 5.
enum class NativeSpineAnimationEventType {
    start,
    interrupt,
    end,
    complete,
    dispose,
    userEvent,
};

struct NativeSpineAnimationEvent
{
    NativeSpineAnimationEventType type = NativeSpineAnimationEventType::start;
    int trackIndex = 0; // 0 when the event carries no entry
    std::optional<QString> animationName;
    std::optional<QString> eventName; // userEvent only

    friend bool operator==(const NativeSpineAnimationEvent&, const NativeSpineAnimationEvent&) = default;
};

enum class NativeSpinePresentationMode {
    articulated,
    referencePose,
};

// Which rectangle a frame is fitted into.
enum class NativeSpineRenderBoundsMode {
    model,
    currentFrame,
    sampledAnimation,
};

// A pose sampled on a grid of its clips' own time rather than at the exact playback time.
struct NativeSpineGridSample
{
    double heldFor = 0;     // playback seconds until the pose moves on to its next grid point
    bool samePoint = false; // sampled at the grid point the pose before was sampled at

    friend bool operator==(const NativeSpineGridSample&, const NativeSpineGridSample&) = default;
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QSizeF>

#include <memory>
#include <optional>

namespace plumora {

// Turns the host's time into a playback time that only moves forward and never jumps by more
// than a step a frame. Held by whoever draws a scene; reset when its scene object changes.
class NativeSpinePlaybackClock
{
public:
    // A timeline moves by at most this a frame; a larger move is a jump.
    static constexpr double maximumStep = 0.125;
    // A view on its own clock rests up to a quarter of a second between looks at a figure that
    // holds still or moves slowly: that time is played in full, or the clip would fall behind
    // the clock. A longer gap is a stall (a suspended machine, a busy thread).
    static constexpr double maximumInternalStep = 0.5;

    // The playback time of this frame. `sourceTime` is the host's timeline time, or the media
    // time of the drawing surface's own clock when `usesInternalClock`: a stall of the internal
    // clock is replayed as one maximum internal step, a jump of the timeline is dropped.
    double advance(double sourceTime, bool usesInternalClock);
    void reset();

    double accumulatedTime() const { return m_accumulatedTime; }
    std::optional<double> lastExternalTime() const { return m_lastExternalTime; }

private:
    double m_accumulatedTime = 0;
    std::optional<double> m_lastExternalTime;
};

// What one frame of a scene is drawn with.
struct NativeSpineFrameInputs
{
    double playbackTime = 0; // seconds, from a NativeSpinePlaybackClock or a snapshot's time
    // Used when `playback` is none: one base track playing this (or the scene's default).
    std::optional<QString> animationName;
    bool animationLoops = true;
    std::optional<NativeSpinePlayback> playback;
    NativeSpineRenderBoundsMode renderBoundsMode = NativeSpineRenderBoundsMode::model;
    float facingScaleX = 1; // -1 mirrors the figure
    NativeSpinePresentationMode presentationMode = NativeSpinePresentationMode::articulated;
    QSizeF size; // the surface the frame is fitted into (pixels); y grows upward from its bottom
    // Seconds; above 0, while every track loops alone (no fade, no delay) its clip is sampled at
    // its own time rounded down to a multiple of this, so each loop repeats the same poses
    // exactly. Events and completions still fire at the exact time.
    double samplingStep = 0;
};

struct NativeSpineFrameStepResult
{
    enum class Status {
        drawn,   // `frame` holds the posed figure
        noFrame, // nothing to draw: a zero size, no pose, or no passes
        busy,    // another thread holds the runtime (a pack loading): keep the last frame and
                 // ask for another update; the scene was not touched
    };
    Status status = Status::noFrame;
    // Shared: a pose seen before hands out the frame object made for it the first time.
    std::shared_ptr<const NativeSpineRenderFrame> frame;
    // Set when the pose was sampled on the inputs' grid.
    std::optional<NativeSpineGridSample> gridSample;
};

} // namespace plumora

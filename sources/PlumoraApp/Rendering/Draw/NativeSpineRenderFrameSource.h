#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QSizeF>

#include <memory>
#include <optional>

namespace plumora {

class NativeSpineAtlasTextureCache;

// What a view or a snapshot asks for: the figure fitted into `drawableSize` pixels at `time`.
struct NativeSpineFrameRequest
{
    QSizeF drawableSize;
    // Seconds: the host's timeline time, or the render clock's time while the view runs its
    // own clock.
    double time = 0;
    // Whether `time` comes from the view's own clock (a stall is replayed as one short step)
    // rather than the host's timeline (a jump is dropped).
    bool internalClock = false;
    // A pose whose vertices all moved less than this many pixels since the frame last reported
    // as changed counts as unchanged; 0 reports every move.
    float stillWithin = 0;
    // Seconds; above 0, a figure whose clips all loop alone (no fade, no delay) is posed at each
    // clip's own time rounded down to a multiple of this, so every loop repeats the same frames
    // exactly; 0 poses at `time`. Events and completions fire at `time` either way.
    double samplingStep = 0;
};

struct NativeSpineFrameResult
{
    // None when there is nothing to draw (empty size, nothing loaded, no visible passes).
    std::shared_ptr<const NativeSpineRenderFrame> frame;
    // False when `frame` draws what the previous result of this source drew (same size, the pose
    // within the request's `stillWithin`): the view keeps its picture and draws no new frame.
    bool changed = true;
    // How far the figure moved from the frame this source last reported as changed (to `frame`
    // when it is that frame), in drawable pixels; none when unknown or when more than the pose's
    // place changed.
    std::optional<float> displacement;
    // Set when the pose was sampled on the request's step: how long it holds (in the request's
    // seconds), and whether it was sampled where the request before was, so nothing could move.
    std::optional<NativeSpineGridSample> gridSample;
};

// A posable figure as the drawing side sees it: the scene's playback clock and frame step
// implement it. Called on the thread that owns the figure (the main thread for views); the
// implementation takes the runtime lock itself.
class NativeSpineRenderFrameSource
{
public:
    virtual ~NativeSpineRenderFrameSource() = default;

    // Advances playback to the request's time and returns the fitted frame.
    virtual NativeSpineFrameResult frame(const NativeSpineFrameRequest& request) = 0;

    // The atlas pages of the figure's skeleton, shared by every figure of that skeleton. Null
    // while nothing is loaded.
    virtual std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const = 0;
};

} // namespace plumora

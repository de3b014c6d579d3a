#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraSkeletalRuntime/AnimationState.h"

#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// The frames a scene made from poses on its clips' sampling grid, kept while nothing but the
// playback time and the grid's step changes (a point is a clip's time, the same pose on any grid
// it lies on). A looping idle comes back to the same grid points round after round;
// each one then hands out the frame made the first time instead of posing, fitting and copying
// it again. What the frame is made from besides the points is the conditions: any change of
// them forgets every kept frame. Within a byte budget; a loop longer than it keeps the frames
// of its first part. Gate held, like the scene it belongs to.
class NativeSpineGridPoseFrames
{
public:
    static constexpr std::size_t kByteBudget = std::size_t{4} << 20;

    struct Conditions
    {
        std::uint64_t tracksSerial = 0; // the runtime's current entries and their fades
        std::uint64_t skinsSerial = 0;  // the skins the skeleton wears
        NativeSpinePlayback request;
        float facingScaleX = 1;
        NativeSpinePresentationMode presentationMode = NativeSpinePresentationMode::articulated;
        QSizeF size;
        NativeSpineRenderBoundsMode renderBoundsMode = NativeSpineRenderBoundsMode::model;
        std::optional<QRectF> sampledBounds;
        QRectF modelBounds;

        friend bool operator==(const Conditions&, const Conditions&) = default;
    };
    using Points = std::vector<skeletal::AnimationState::GridPoint>;

    // Forgets the kept frames unless they were made in `conditions`.
    void holdTo(const Conditions& conditions);
    const std::optional<Conditions>& conditions() const { return m_conditions; }
    // The frame kept for these points, or null.
    std::shared_ptr<const NativeSpineRenderFrame> find(const Points& points) const;
    // Keeps `frame` for the points when the budget has room; made in the held conditions.
    void keep(Points points, std::shared_ptr<const NativeSpineRenderFrame> frame);
    void clear();

    std::size_t size() const { return m_frames.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    struct Kept
    {
        Points points;
        std::shared_ptr<const NativeSpineRenderFrame> frame;
    };
    std::optional<Conditions> m_conditions;
    // A loop's worth of frames, looked through in order: a few dozen.
    std::vector<Kept> m_frames;
    std::size_t m_bytes = 0;
};

} // namespace plumora

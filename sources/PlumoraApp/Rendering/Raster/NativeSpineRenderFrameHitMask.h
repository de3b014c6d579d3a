#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plumora {

// Whether the drawn figure covers a point, without reading pixels back: the frame's visible
// triangles rasterised into a coarse grid of square cells (160 on the longer side), queried with
// a tolerance of two cells in every direction. An immutable value; the owner swaps in a new one.
class NativeSpineRenderFrameHitMask
{
public:
    // No mask for an empty frame size or when no visible triangle covers a cell. `frameSize` is
    // in the units of the vertex positions (drawable pixels, origin at the bottom left). Triangles
    // whose largest vertex alpha is below 0.05, degenerate ones and ones with a vertex that is
    // not a finite number are left out.
    static std::optional<NativeSpineRenderFrameHitMask>
    make(QSizeF frameSize, std::span<const std::vector<NativeSpineRenderVertex>> passVertices);
    static std::optional<NativeSpineRenderFrameHitMask> make(const NativeSpineRenderFrame& frame);

    // Frame-relative position, x from the left edge and y from the bottom edge, both 0 to 1.
    bool contains(double normalizedX, double normalizedYFromBottom) const;

    int gridWidth() const { return m_gridWidth; }
    int gridHeight() const { return m_gridHeight; }
    // Row by row from the bottom row; 1 covered, 0 empty.
    const std::vector<std::uint8_t>& occupiedCells() const { return m_occupiedCells; }
    // Encloses every occupied cell; frame-relative, origin at the bottom left.
    QRectF normalizedOccupiedBounds() const { return m_normalizedOccupiedBounds; }

    // The same grid with the same cells covered: it answers every point alike.
    bool operator==(const NativeSpineRenderFrameHitMask& other) const = default;

private:
    NativeSpineRenderFrameHitMask() = default;
    static std::optional<NativeSpineRenderFrameHitMask> makeFromPasses(QSizeF frameSize,
                                                                       const auto& passVertices);

    int m_gridWidth = 1;
    int m_gridHeight = 1;
    std::vector<std::uint8_t> m_occupiedCells;
    QRectF m_normalizedOccupiedBounds;
};

} // namespace plumora

#include "PlumoraApp/Rendering/Raster/NativeSpineRenderFrameHitMask.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

constexpr double kHitMaskLongSide = 160.0;
constexpr float kHitMaskVisibleAlpha = 0.05f;
constexpr int kHitMaskTolerance = 2;

bool hitMaskFinite(const NativeSpineRenderVertex& vertex)
{
    return std::isfinite(vertex.position[0]) && std::isfinite(vertex.position[1]);
}

} // namespace

std::optional<NativeSpineRenderFrameHitMask>
NativeSpineRenderFrameHitMask::makeFromPasses(QSizeF frameSize, const auto& passVertices)
{
    const double width = frameSize.width();
    const double height = frameSize.height();
    if (!(width > 0) || !(height > 0))
        return std::nullopt;

    NativeSpineRenderFrameHitMask mask;
    const double scale = kHitMaskLongSide / std::max(width, height);
    mask.m_gridWidth = std::max(1, static_cast<int>(std::lround(scale * width)));
    mask.m_gridHeight = std::max(1, static_cast<int>(std::lround(scale * height)));
    mask.m_occupiedCells.assign(static_cast<std::size_t>(mask.m_gridWidth) * mask.m_gridHeight, 0);
    const double sx = mask.m_gridWidth / width;
    const double sy = mask.m_gridHeight / height;

    for (const auto& list : passVertices) {
        const std::span<const NativeSpineRenderVertex> vertices(list);
        if (vertices.size() < 3)
            continue;
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const NativeSpineRenderVertex& a = vertices[i];
            const NativeSpineRenderVertex& b = vertices[i + 1];
            const NativeSpineRenderVertex& c = vertices[i + 2];
            if (std::max({a.color[3], b.color[3], c.color[3]}) < kHitMaskVisibleAlpha)
                continue;
            if (!hitMaskFinite(a) || !hitMaskFinite(b) || !hitMaskFinite(c))
                continue;
            const double x0 = a.position[0] * sx, y0 = a.position[1] * sy;
            const double x1 = b.position[0] * sx, y1 = b.position[1] * sy;
            const double x2 = c.position[0] * sx, y2 = c.position[1] * sy;
            const double firstColumn = std::max(0.0, std::floor(std::min({x0, x1, x2})));
            const double lastColumn = std::min(mask.m_gridWidth - 1.0, std::ceil(std::max({x0, x1, x2})));
            const double firstRow = std::max(0.0, std::floor(std::min({y0, y1, y2})));
            const double lastRow = std::min(mask.m_gridHeight - 1.0, std::ceil(std::max({y0, y1, y2})));
            if (firstColumn > lastColumn || firstRow > lastRow)
                continue;
            const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
            if (std::abs(area) <= 0.0001)
                continue;
            auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
                return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
            };
            for (int row = static_cast<int>(firstRow); row <= static_cast<int>(lastRow); ++row) {
                const double py = row + 0.5;
                std::uint8_t* cells =
                    mask.m_occupiedCells.data() + static_cast<std::size_t>(row) * mask.m_gridWidth;
                for (int column = static_cast<int>(firstColumn); column <= static_cast<int>(lastColumn);
                     ++column) {
                    const double px = column + 0.5;
                    const double e0 = edge(x0, y0, x1, y1, px, py);
                    const double e1 = edge(x1, y1, x2, y2, px, py);
                    const double e2 = edge(x2, y2, x0, y0, px, py);
                    const bool anyPositive = e0 > 0 || e1 > 0 || e2 > 0;
                    const bool anyNegative = e0 < 0 || e1 < 0 || e2 < 0;
                    if (!(anyPositive && anyNegative))
                        cells[column] = 1;
                }
            }
        }
    }

    int minColumn = mask.m_gridWidth, maxColumn = -1, minRow = mask.m_gridHeight, maxRow = -1;
    for (int row = 0; row < mask.m_gridHeight; ++row) {
        const std::uint8_t* cells =
            mask.m_occupiedCells.data() + static_cast<std::size_t>(row) * mask.m_gridWidth;
        for (int column = 0; column < mask.m_gridWidth; ++column) {
            if (!cells[column])
                continue;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    if (maxColumn < 0)
        return std::nullopt;
    mask.m_normalizedOccupiedBounds =
        QRectF(double(minColumn) / mask.m_gridWidth, double(minRow) / mask.m_gridHeight,
               double(maxColumn - minColumn + 1) / mask.m_gridWidth,
               double(maxRow - minRow + 1) / mask.m_gridHeight);
    return mask;
}

std::optional<NativeSpineRenderFrameHitMask>
NativeSpineRenderFrameHitMask::make(QSizeF frameSize,
                                    std::span<const std::vector<NativeSpineRenderVertex>> passVertices)
{
    return makeFromPasses(frameSize, passVertices);
}

std::optional<NativeSpineRenderFrameHitMask>
NativeSpineRenderFrameHitMask::make(const NativeSpineRenderFrame& frame)
{
    struct PassVertices
    {
        const std::vector<NativeSpineRenderPass>& passes;
        struct Iterator
        {
            std::vector<NativeSpineRenderPass>::const_iterator at;
            const std::vector<NativeSpineRenderVertex>& operator*() const { return at->vertices; }
            Iterator& operator++()
            {
                ++at;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at != other.at; }
        };
        Iterator begin() const { return {passes.begin()}; }
        Iterator end() const { return {passes.end()}; }
    };
    return makeFromPasses(frame.size, PassVertices{frame.passes});
}

bool NativeSpineRenderFrameHitMask::contains(double normalizedX, double normalizedYFromBottom) const
{
    if (!(normalizedX >= 0 && normalizedX <= 1) ||
        !(normalizedYFromBottom >= 0 && normalizedYFromBottom <= 1))
        return false;
    const int column = std::clamp(static_cast<int>(m_gridWidth * normalizedX), 0, m_gridWidth - 1);
    const int row = std::clamp(static_cast<int>(m_gridHeight * normalizedYFromBottom), 0, m_gridHeight - 1);
    const int lastRow = std::min(m_gridHeight - 1, row + kHitMaskTolerance);
    const int firstColumn = std::max(0, column - kHitMaskTolerance);
    const int lastColumn = std::min(m_gridWidth - 1, column + kHitMaskTolerance);
    for (int r = std::max(0, row - kHitMaskTolerance); r <= lastRow; ++r) {
        const std::uint8_t* cells = m_occupiedCells.data() + static_cast<std::size_t>(r) * m_gridWidth;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (cells[c])
                return true;
        }
    }
    return false;
}

} // namespace plumora

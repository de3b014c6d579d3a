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
    int minColumn = mask.m_gridWidth, maxColumn = -1, minRow = mask.m_gridHeight, maxRow = -1;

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
            // The cell test itself, exactly as the mask defines it: inside unless one edge value
            // is strictly positive and another strictly negative.
            auto inside = [&](int column, double py) {
                const double px = column + 0.5;
                const double e0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
                const double e1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
                const double e2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
                const bool anyPositive = e0 > 0 || e1 > 0 || e2 > 0;
                const bool anyNegative = e0 < 0 || e1 < 0 || e2 < 0;
                return !(anyPositive && anyNegative);
            };
            // A triangle covers one run of cells per row. Its ends come from the edges solved for
            // x; rounding can put an end one cell off, so the cells at the ends are settled with
            // the exact test and only the run between them is filled without testing.
            const double orientation = area > 0 ? 1.0 : -1.0;
            const double edges[3][4] = {
                {x0, y0, x1 - x0, y1 - y0}, {x1, y1, x2 - x1, y2 - y1}, {x2, y2, x0 - x2, y0 - y2}};
            const int columnStart = static_cast<int>(firstColumn);
            const int columnEnd = static_cast<int>(lastColumn);
            for (int row = static_cast<int>(firstRow); row <= static_cast<int>(lastRow); ++row) {
                const double py = row + 0.5;
                double low = columnStart, high = columnEnd;
                bool empty = false;
                for (const auto& [ax, ay, dx, dy] : edges) {
                    // orientation × edge value = k + slope × px, which must not be negative.
                    const double k = orientation * (dx * (py - ay) + dy * ax);
                    const double slope = -orientation * dy;
                    if (slope > 0)
                        low = std::max(low, -k / slope - 0.5);
                    else if (slope < 0)
                        high = std::min(high, -k / slope - 0.5);
                    else if (k < 0)
                        empty = true;
                }
                if (empty)
                    continue;
                int first =
                    static_cast<int>(std::clamp(std::ceil(low), double(columnStart), double(columnEnd)));
                int last =
                    static_cast<int>(std::clamp(std::floor(high), double(columnStart), double(columnEnd)));
                if (first <= last) {
                    while (first > columnStart && inside(first - 1, py))
                        --first;
                    while (first <= last && !inside(first, py))
                        ++first;
                    while (last < columnEnd && inside(last + 1, py))
                        ++last;
                    while (last >= first && !inside(last, py))
                        --last;
                } else {
                    const int from = std::max(columnStart, last - 1), to = std::min(columnEnd, first + 1);
                    first = columnEnd + 1;
                    last = columnStart - 1;
                    for (int column = from; column <= to; ++column) {
                        if (inside(column, py)) {
                            first = std::min(first, column);
                            last = std::max(last, column);
                        }
                    }
                }
                if (first > last)
                    continue;
                std::uint8_t* cells =
                    mask.m_occupiedCells.data() + static_cast<std::size_t>(row) * mask.m_gridWidth;
                std::fill(cells + first, cells + last + 1, std::uint8_t{1});
                minColumn = std::min(minColumn, first);
                maxColumn = std::max(maxColumn, last);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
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

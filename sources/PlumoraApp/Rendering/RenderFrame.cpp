#include "PlumoraApp/Rendering/RenderFrame.h"

#include <algorithm>
#include <cmath>

namespace plumora {

std::optional<NativeSpineBlendMode> nativeSpineBlendMode(int runtimeNumber)
{
    if (runtimeNumber < 0 || runtimeNumber > 3)
        return std::nullopt;
    return static_cast<NativeSpineBlendMode>(runtimeNumber);
}

std::size_t NativeSpineRenderFrame::totalVertexCount() const
{
    std::size_t count = 0;
    for (const NativeSpineRenderPass& pass : passes)
        count += pass.vertices.size();
    return count;
}

std::optional<float> nativeSpineFrameDisplacement(const NativeSpineRenderFrame& from,
                                                  const NativeSpineRenderFrame& to)
{
    if (from.size != to.size || from.passes.size() != to.passes.size())
        return std::nullopt;
    float largest = 0;
    for (std::size_t i = 0; i < from.passes.size(); ++i) {
        const NativeSpineRenderPass& a = from.passes[i];
        const NativeSpineRenderPass& b = to.passes[i];
        if (a.atlasPageIndex != b.atlasPageIndex || a.blendMode != b.blendMode ||
            a.vertices.size() != b.vertices.size())
            return std::nullopt;
        for (std::size_t v = 0; v < a.vertices.size(); ++v) {
            const NativeSpineRenderVertex& p = a.vertices[v];
            const NativeSpineRenderVertex& q = b.vertices[v];
            if (p.color != q.color || p.uv != q.uv)
                return std::nullopt;
            const float moved =
                std::max(std::abs(p.position[0] - q.position[0]), std::abs(p.position[1] - q.position[1]));
            // A vertex that became NaN or infinite is no measurable move.
            if (!std::isfinite(moved))
                return std::nullopt;
            largest = std::max(largest, moved);
        }
    }
    return largest;
}

} // namespace plumora

#include "PlumoraApp/Rendering/RenderFrame.h"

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

} // namespace plumora

#include "PlumoraApp/Rendering/Scene/NativeSpinePassCollector.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineBounds.h"
#include "PlumoraSkeletalRuntime/RenderCommand.h"

namespace plumora {

namespace {

constexpr int kMaximumRenderCommands = 8192;

std::array<float, 4> passVertexColor(const skeletal::RenderCommand& command, int vertex)
{
    if (command.colors.size() <= static_cast<std::size_t>(vertex))
        return {1, 1, 1, 1};
    const std::uint32_t word = command.colors[static_cast<std::size_t>(vertex)];
    if (word == 0xFFFFFFFFu)
        return {1, 1, 1, 1};
    return {static_cast<float>((word >> 16) & 0xFF) / 255.0f, static_cast<float>((word >> 8) & 0xFF) / 255.0f,
            static_cast<float>(word & 0xFF) / 255.0f, static_cast<float>(word >> 24) / 255.0f};
}

} // namespace

std::size_t NativeSpinePassCollector::collect(const skeletal::RenderCommand* first,
                                              const QList<QImage>& pages)
{
    const int pageCount = static_cast<int>(pages.size());
    std::size_t used = 0;
    int visited = 0;
    for (const skeletal::RenderCommand* command = first; command && visited < kMaximumRenderCommands;
         command = command->next, ++visited) {
        const int vertexCount = command->numVertices();
        if (command->atlasPage < 0 || command->atlasPage >= pageCount || vertexCount <= 0 ||
            command->numIndices() <= 0 || command->uvs.size() < command->positions.size())
            continue;
        if (m_passes.size() <= used)
            m_passes.emplace_back();
        NativeSpineRenderPass& pass = m_passes[used++];
        pass.image = pages[command->atlasPage];
        pass.atlasPageIndex = command->atlasPage;
        pass.blendMode = nativeSpineBlendMode(command->blendMode).value_or(NativeSpineBlendMode::normal);
        pass.vertices.clear();
        pass.vertices.reserve(command->indices.size());
        for (const std::uint16_t index : command->indices) {
            const int v = index;
            if (v >= vertexCount)
                continue;
            const std::size_t at = static_cast<std::size_t>(v) * 2;
            NativeSpineRenderVertex& vertex = pass.vertices.emplace_back();
            vertex.position = {command->positions[at], -command->positions[at + 1]};
            vertex.uv = {command->uvs[at], command->uvs[at + 1]};
            vertex.color = passVertexColor(*command, v);
        }
    }
    return used;
}

void NativeSpinePassCollector::addTo(NativeSpineBounds& bounds, std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i)
        for (const NativeSpineRenderVertex& vertex : m_passes[i].vertices)
            bounds.add(vertex.position[0], vertex.position[1]);
}

} // namespace plumora

// Render passes and bounds: the runtime's render commands as passes in y-up render coordinates,
// and the rectangles frames are fitted into.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineBounds.h"
#include "PlumoraSkeletalRuntime/RenderCommand.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <algorithm>
#include <set>

namespace plumora {

namespace {

constexpr int kMaximumRenderCommands = 8192;
constexpr int kSampledRenderBoundsSamples = 12;
constexpr double kBoundsGrowth = 2;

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

std::size_t NativeSpineScene::collectRenderPasses(const skeletal::RenderCommand* first)
{
    const int pageCount = static_cast<int>(m_atlasPages->images.size());
    std::size_t used = 0;
    int visited = 0;
    for (const skeletal::RenderCommand* command = first; command && visited < kMaximumRenderCommands;
         command = command->next, ++visited) {
        const int vertexCount = command->numVertices();
        if (command->atlasPage < 0 || command->atlasPage >= pageCount || vertexCount <= 0 ||
            command->numIndices() <= 0 || command->uvs.size() < command->positions.size())
            continue;
        if (m_collectedPassScratch.size() <= used)
            m_collectedPassScratch.emplace_back();
        NativeSpineRenderPass& pass = m_collectedPassScratch[used++];
        pass.image = m_atlasPages->images[command->atlasPage];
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

std::optional<QRectF> NativeSpineScene::renderBounds(std::size_t passCount,
                                                     NativeSpineRenderBoundsMode mode) const
{
    if (mode != NativeSpineRenderBoundsMode::currentFrame)
        return std::nullopt;
    NativeSpineBounds bounds;
    for (std::size_t i = 0; i < passCount; ++i)
        for (const NativeSpineRenderVertex& vertex : m_collectedPassScratch[i].vertices)
            bounds.add(vertex.position[0], vertex.position[1]);
    return bounds.rect();
}

std::optional<QRectF> NativeSpineScene::sampledBounds(const std::optional<QString>& animationName,
                                                      int sampleCount)
{
    m_playbackRequest.reset();
    m_lastPlaybackTime.reset();
    m_pendingReplayWarmStart = false;

    const std::optional<QString> name = animationName ? animationName : m_defaultAnimationName;
    const double d = durationUnlocked(name);
    std::set<double> fractions;
    if (d > 0) {
        for (int i = 0; i < sampleCount; ++i)
            fractions.insert(static_cast<double>(i) / std::max(1, sampleCount - 1));
        fractions.insert({0.25, 0.5, 0.75});
    } else {
        fractions.insert(0.0);
    }

    const NativeSpinePlayback request = NativeSpinePlayback::single(name, true);
    NativeSpineBounds bounds;
    for (const double fraction : fractions) {
        const double t = d > 0 ? fraction * d : 0.0;
        if (!pose(request, t, 1.0f, NativeSpinePresentationMode::articulated, PoseForm::sampling))
            continue;
        const skeletal::RenderCommand* first = m_drawable->render();
        const std::size_t passCount = first ? collectRenderPasses(first) : 0;
        for (std::size_t i = 0; i < passCount; ++i)
            for (const NativeSpineRenderVertex& vertex : m_collectedPassScratch[i].vertices)
                bounds.add(vertex.position[0], vertex.position[1]);
    }
    return bounds.rect();
}

void NativeSpineScene::clearPlaybackAfterSampling()
{
    m_playbackRequest.reset();
    m_lastPlaybackTime.reset();
    m_pendingReplayWarmStart = false;
}

std::optional<QRectF> NativeSpineScene::sampledRenderBounds(const std::optional<QString>& animationName)
{
    const QString key =
        animationName ? *animationName : m_defaultAnimationName.value_or(QStringLiteral("__default"));
    if (const auto cached = m_sampledRenderBoundsByAnimationName.find(key);
        cached != m_sampledRenderBoundsByAnimationName.end())
        return cached->second;
    const std::optional<QRectF> sampled = sampledBounds(animationName, kSampledRenderBoundsSamples);
    clearPlaybackAfterSampling();
    if (!sampled)
        return std::nullopt;
    const QRectF grown = sampled->adjusted(-kBoundsGrowth, -kBoundsGrowth, kBoundsGrowth, kBoundsGrowth);
    m_sampledRenderBoundsByAnimationName.emplace(key, grown);
    return grown;
}

} // namespace plumora

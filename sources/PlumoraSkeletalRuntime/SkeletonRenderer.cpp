#include "PlumoraSkeletalRuntime/SkeletonRenderer.h"

#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/ClippingAttachment.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

#include <algorithm>

namespace plumora::skeletal {

namespace {

constexpr std::uint16_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
constexpr std::size_t kMaxBatchVertices = 65535;

std::uint32_t packColor(float r, float g, float b, float a, bool premultiplied)
{
    if (premultiplied) {
        r *= a;
        g *= a;
        b *= a;
    }
    return Color{r, g, b, a}.toArgb();
}

} // namespace

const RenderCommand* SkeletonRenderer::render(const Skeleton& skeleton)
{
    if (&skeleton != m_lastSkeleton || skeleton.worldSerial() != m_lastWorldSerial ||
        skeleton.poseSerial() != m_lastPoseSerial || skeleton.color != m_lastColor || skeleton.worldSerial() == 0) {
        build(skeleton);
        m_lastSkeleton = &skeleton;
        m_lastWorldSerial = skeleton.worldSerial();
        m_lastPoseSerial = skeleton.poseSerial();
        m_lastColor = skeleton.color;
    }
    return m_used > 0 ? m_commands.front().get() : nullptr;
}

RenderCommand& SkeletonRenderer::beginCommand(int page, int blendMode, std::size_t vertexCount)
{
    if (m_used > 0) {
        RenderCommand& last = *m_commands[m_used - 1];
        if (last.atlasPage == page && last.blendMode == blendMode &&
            m_fill[m_used - 1].vertices + vertexCount <= kMaxBatchVertices) {
            return last;
        }
    }
    if (m_used == m_commands.size()) {
        m_commands.push_back(std::make_unique<RenderCommand>());
        m_fill.emplace_back();
    }
    RenderCommand& command = *m_commands[m_used];
    if (m_used > 0) {
        m_commands[m_used - 1]->next = &command;
    }
    m_fill[m_used] = Fill{};
    ++m_used;
    command.atlasPage = page;
    command.blendMode = blendMode;
    command.next = nullptr;
    return command;
}

void SkeletonRenderer::finishCommands()
{
    for (std::size_t i = 0; i < m_used; ++i) {
        RenderCommand& command = *m_commands[i];
        const Fill& fill = m_fill[i];
        command.positions.resize(fill.vertices * 2);
        command.uvs.resize(fill.vertices * 2);
        command.colors.resize(fill.vertices);
        command.darkColors.resize(fill.vertices);
        command.indices.resize(fill.indices);
    }
}

namespace {

// Room for `count` more elements after the first `used`; grows (and zero-fills) only when the
// storage is shorter than that.
template<typename T>
T* tail(std::vector<T>& items, std::size_t used, std::size_t count)
{
    if (items.size() < used + count) {
        items.resize(used + count);
    }
    return items.data() + used;
}

} // namespace

void SkeletonRenderer::build(const Skeleton& skeleton)
{
    m_used = 0;
    std::size_t segmentCount = 0;
    m_clipper.clipEnd();

    m_boneTransforms.resize(skeleton.bones.size() * 8);
    float* transform = m_boneTransforms.data();
    for (const auto& bone : skeleton.bones) {
        transform[0] = bone->a;
        transform[1] = bone->c;
        transform[2] = bone->b;
        transform[3] = bone->d;
        transform[4] = bone->worldX;
        transform[5] = bone->worldY;
        transform[6] = 0.0f;
        transform[7] = 0.0f;
        transform += 8;
    }

    for (const Slot* slot : skeleton.drawOrder) {
        const Attachment* attachment = slot->attachment();
        if (!attachment || !slot->bone.active) {
            m_clipper.clipEnd(*slot);
            continue;
        }

        const RegionAttachment* regionAttachment = nullptr;
        const MeshAttachment* mesh = nullptr;
        const float* uvs = nullptr;
        const std::uint16_t* triangles = nullptr;
        std::size_t indexCount = 0;
        std::size_t vertexCount = 0;
        const AtlasRegion* region = nullptr;
        Color attachmentColor;

        switch (attachment->type()) {
        case AttachmentType::region: {
            regionAttachment = static_cast<const RegionAttachment*>(attachment);
            const auto& frame = regionAttachment->frameFor(*slot);
            region = frame.region;
            vertexCount = 4;
            uvs = frame.uvs.data();
            triangles = kQuadTriangles;
            indexCount = 6;
            attachmentColor = regionAttachment->color;
            break;
        }
        case AttachmentType::mesh: {
            mesh = static_cast<const MeshAttachment*>(attachment);
            const auto& frame = mesh->frameFor(*slot);
            region = frame.region;
            vertexCount = static_cast<std::size_t>(mesh->worldVerticesLength / 2);
            uvs = frame.uvs.data();
            triangles = mesh->triangles.data();
            indexCount = mesh->triangles.size();
            attachmentColor = mesh->color;
            break;
        }
        case AttachmentType::clipping:
            m_clipper.clipStart(*slot, static_cast<const ClippingAttachment&>(*attachment));
            continue;
        default:
            m_clipper.clipEnd(*slot);
            continue;
        }

        const Color& skeletonColor = skeleton.color;
        const float alpha = skeletonColor.a * slot->color.a * attachmentColor.a;
        if (!region || alpha == 0.0f || vertexCount == 0 || indexCount == 0) {
            m_clipper.clipEnd(*slot);
            continue;
        }

        const auto computeInto = [&](float* out) {
            if (regionAttachment) {
                regionAttachment->computeWorldVertices(*slot, out, 0, 2);
            } else {
                mesh->computeWorldVertices(*slot, m_boneTransforms.data(), out);
            }
        };

        const bool clipping = m_clipper.isClipping();
        const float* clippedPositions = nullptr;
        if (clipping) {
            m_worldVertices.resize(vertexCount * 2);
            computeInto(m_worldVertices.data());
            m_clipper.clipTriangles(m_worldVertices.data(), uvs, triangles, indexCount);
            clippedPositions = m_clipper.clippedVertices.data();
            uvs = m_clipper.clippedUVs.data();
            triangles = m_clipper.clippedTriangles.data();
            indexCount = m_clipper.clippedTriangles.size();
            vertexCount = m_clipper.clippedVertices.size() / 2;
            if (indexCount == 0) {
                m_clipper.clipEnd(*slot);
                continue;
            }
        }

        const bool premultiplied = region->page && region->page->pma;
        const std::uint32_t color =
            packColor(skeletonColor.r * slot->color.r * attachmentColor.r, skeletonColor.g * slot->color.g * attachmentColor.g,
                      skeletonColor.b * slot->color.b * attachmentColor.b, alpha, premultiplied);
        const std::uint32_t dark = slot->hasDarkColor
                                       ? packColor(slot->darkColor.r, slot->darkColor.g, slot->darkColor.b, 1.0f, false)
                                       : 0xFF000000u;

        RenderCommand& command = beginCommand(region->page ? region->page->index : 0,
                                              static_cast<int>(slot->data.blendMode), vertexCount);
        Fill& fill = m_fill[m_used - 1];
        const std::size_t firstVertex = fill.vertices;
        const auto base = static_cast<std::uint16_t>(firstVertex);
        float* positions = tail(command.positions, firstVertex * 2, vertexCount * 2);
        bool unchanged = false;
        if (clipping) {
            std::copy(clippedPositions, clippedPositions + vertexCount * 2, positions);
        } else {
            computeInto(positions);
            const Segment segment{attachment, uvs,   triangles,    vertexCount, indexCount,
                                  m_used - 1, firstVertex, fill.indices, color,       dark};
            if (segmentCount < m_segments.size() && m_segments[segmentCount] == segment) {
                unchanged = true;
            } else {
                m_segments.resize(segmentCount);
                m_segments.push_back(segment);
            }
            ++segmentCount;
        }
        if (!unchanged) {
            std::copy(uvs, uvs + vertexCount * 2, tail(command.uvs, firstVertex * 2, vertexCount * 2));
            std::fill_n(tail(command.colors, firstVertex, vertexCount), vertexCount, color);
            std::fill_n(tail(command.darkColors, firstVertex, vertexCount), vertexCount, dark);
            std::uint16_t* indices = tail(command.indices, fill.indices, indexCount);
            for (std::size_t i = 0; i < indexCount; ++i) {
                indices[i] = static_cast<std::uint16_t>(base + triangles[i]);
            }
        }
        fill.vertices += vertexCount;
        fill.indices += indexCount;
        m_clipper.clipEnd(*slot);
    }
    m_clipper.clipEnd();
    m_segments.resize(std::min(segmentCount, m_segments.size()));
    finishCommands();
}

} // namespace plumora::skeletal

#include "PlumoraSkeletalRuntime/SkeletonRenderer.h"

#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/ClippingAttachment.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"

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
    if (&skeleton != m_lastSkeleton || skeleton.worldSerial() != m_lastWorldSerial || skeleton.worldSerial() == 0) {
        build(skeleton);
        m_lastSkeleton = &skeleton;
        m_lastWorldSerial = skeleton.worldSerial();
    }
    return m_used > 0 ? m_commands.front().get() : nullptr;
}

RenderCommand& SkeletonRenderer::beginCommand(int page, int blendMode, std::size_t vertexCount)
{
    if (m_used > 0) {
        RenderCommand& last = *m_commands[m_used - 1];
        if (last.atlasPage == page && last.blendMode == blendMode &&
            last.positions.size() / 2 + vertexCount <= kMaxBatchVertices) {
            return last;
        }
    }
    if (m_used == m_commands.size()) {
        m_commands.push_back(std::make_unique<RenderCommand>());
    }
    RenderCommand& command = *m_commands[m_used];
    if (m_used > 0) {
        m_commands[m_used - 1]->next = &command;
    }
    ++m_used;
    command.positions.clear();
    command.uvs.clear();
    command.colors.clear();
    command.darkColors.clear();
    command.indices.clear();
    command.atlasPage = page;
    command.blendMode = blendMode;
    command.next = nullptr;
    return command;
}

void SkeletonRenderer::build(const Skeleton& skeleton)
{
    m_used = 0;
    m_clipper.clipEnd();

    for (const Slot* slot : skeleton.drawOrder) {
        const Attachment* attachment = slot->attachment();
        if (!attachment || !slot->bone.active) {
            m_clipper.clipEnd(*slot);
            continue;
        }

        const float* uvs = nullptr;
        const std::uint16_t* triangles = nullptr;
        std::size_t indexCount = 0;
        std::size_t vertexCount = 0;
        const AtlasRegion* region = nullptr;
        Color attachmentColor;

        switch (attachment->type()) {
        case AttachmentType::region: {
            const auto& regionAttachment = static_cast<const RegionAttachment&>(*attachment);
            const auto& frame = regionAttachment.frameFor(*slot);
            region = frame.region;
            vertexCount = 4;
            m_worldVertices.resize(8);
            regionAttachment.computeWorldVertices(*slot, m_worldVertices.data(), 0, 2);
            uvs = frame.uvs.data();
            triangles = kQuadTriangles;
            indexCount = 6;
            attachmentColor = regionAttachment.color;
            break;
        }
        case AttachmentType::mesh: {
            const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
            const auto& frame = mesh.frameFor(*slot);
            region = frame.region;
            vertexCount = static_cast<std::size_t>(mesh.worldVerticesLength / 2);
            m_worldVertices.resize(vertexCount * 2);
            mesh.computeWorldVertices(*slot, 0, mesh.worldVerticesLength, m_worldVertices.data(), 0, 2);
            uvs = frame.uvs.data();
            triangles = mesh.triangles.data();
            indexCount = mesh.triangles.size();
            attachmentColor = mesh.color;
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

        const float* positions = m_worldVertices.data();
        if (m_clipper.isClipping()) {
            m_clipper.clipTriangles(positions, uvs, triangles, indexCount);
            positions = m_clipper.clippedVertices.data();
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
        const auto base = static_cast<std::uint16_t>(command.positions.size() / 2);
        command.positions.insert(command.positions.end(), positions, positions + vertexCount * 2);
        command.uvs.insert(command.uvs.end(), uvs, uvs + vertexCount * 2);
        command.colors.insert(command.colors.end(), vertexCount, color);
        command.darkColors.insert(command.darkColors.end(), vertexCount, dark);
        for (std::size_t i = 0; i < indexCount; ++i) {
            command.indices.push_back(static_cast<std::uint16_t>(base + triangles[i]));
        }
        m_clipper.clipEnd(*slot);
    }
    m_clipper.clipEnd();
}

} // namespace plumora::skeletal

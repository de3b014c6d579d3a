#include "PlumoraSkeletalRuntime/MeshAttachment.h"

#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/Slot.h"

namespace plumora::skeletal {

namespace {

// Maps uvs given over the original (unstripped, unrotated) image into the atlas page.
std::vector<float> pageUVs(const std::vector<float>& regionUVs, const AtlasRegion* region)
{
    std::vector<float> uvs(regionUVs.size());
    if (!region) {
        uvs = regionUVs;
        return uvs;
    }
    const auto& page = *region->page;
    const float textureWidth = page.width > 0 ? static_cast<float>(page.width) : 1.0f;
    const float textureHeight = page.height > 0 ? static_cast<float>(page.height) : 1.0f;
    const float originalWidth = static_cast<float>(region->originalWidth);
    const float originalHeight = static_cast<float>(region->originalHeight);
    const float packedWidth = static_cast<float>(region->width);
    const float packedHeight = static_cast<float>(region->height);
    // Stripped margins: left and bottom are the offsets, top is what is left over.
    const float topMargin = originalHeight - region->offsetY - packedHeight;
    const float rightMargin = originalWidth - region->offsetX - packedWidth;

    if (region->degrees == 90) {
        const float u = region->u - topMargin / textureWidth;
        const float v = region->v - rightMargin / textureHeight;
        const float width = originalHeight / textureWidth;
        const float height = originalWidth / textureHeight;
        for (std::size_t i = 0; i + 1 < uvs.size(); i += 2) {
            uvs[i] = u + regionUVs[i + 1] * width;
            uvs[i + 1] = v + (1.0f - regionUVs[i]) * height;
        }
        return uvs;
    }
    const float u = region->u - region->offsetX / textureWidth;
    const float v = region->v - topMargin / textureHeight;
    const float width = originalWidth / textureWidth;
    const float height = originalHeight / textureHeight;
    for (std::size_t i = 0; i + 1 < uvs.size(); i += 2) {
        uvs[i] = u + regionUVs[i] * width;
        uvs[i + 1] = v + regionUVs[i + 1] * height;
    }
    return uvs;
}

} // namespace

void MeshAttachment::updateFrames(const std::vector<const AtlasRegion*>& regions)
{
    frames.clear();
    if (regions.empty()) {
        frames.push_back(Frame{nullptr, pageUVs(regionUVs, nullptr)});
        return;
    }
    frames.reserve(regions.size());
    for (const auto* region : regions) {
        frames.push_back(Frame{region, pageUVs(regionUVs, region)});
    }
}

const MeshAttachment::Frame& MeshAttachment::frameFor(const Slot& slot) const
{
    if (sequence && frames.size() > 1) {
        return frames[static_cast<std::size_t>(sequence->resolveIndex(slot.sequenceIndex))];
    }
    return frames.front();
}

void MeshAttachment::linkTo(const MeshAttachment& parent)
{
    parentMesh = &parent;
    bones = parent.bones;
    uniformBoneCount = parent.uniformBoneCount;
    vertices = parent.vertices;
    worldVerticesLength = parent.worldVerticesLength;
    regionUVs = parent.regionUVs;
    triangles = parent.triangles;
    hullLength = parent.hullLength;
    edges = parent.edges;
    width = parent.width;
    height = parent.height;
}

} // namespace plumora::skeletal

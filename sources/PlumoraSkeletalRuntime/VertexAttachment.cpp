#include "PlumoraSkeletalRuntime/VertexAttachment.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/Slot.h"

namespace plumora::skeletal {

VertexAttachment::VertexAttachment(std::string name, AttachmentType type) : Attachment(std::move(name), type) {}

void VertexAttachment::computeWorldVertices(const Slot& slot, int start, int count, float* worldVertices,
                                            int offset, int stride) const
{
    const int end = offset + (count / 2) * stride;
    if (bones.empty()) {
        // A deform of the wrong size (stale keys for another attachment) is ignored.
        const bool deformed = slot.deform.size() == vertices.size();
        const float* source = deformed ? slot.deform.data() : vertices.data();
        const Bone& bone = slot.bone;
        for (int v = start, w = offset; w < end; v += 2, w += stride) {
            const float vx = source[v];
            const float vy = source[v + 1];
            worldVertices[w] = vx * bone.a + vy * bone.b + bone.worldX;
            worldVertices[w + 1] = vx * bone.c + vy * bone.d + bone.worldY;
        }
        return;
    }

    // Skip the weighted entries of the vertices before `start`.
    std::size_t v = 0;
    std::size_t skip = 0;
    for (int i = 0; i < start; i += 2) {
        const auto n = static_cast<std::size_t>(bones[v]);
        v += n + 1;
        skip += n;
    }
    const auto& skeletonBones = slot.bone.skeleton.bones;
    const bool deformed = slot.deform.size() == (vertices.size() / 3) * 2;
    std::size_t b = skip * 3;
    std::size_t f = skip * 2;
    for (int w = offset; w < end; w += stride) {
        float wx = 0.0f;
        float wy = 0.0f;
        auto n = static_cast<std::size_t>(bones[v++]);
        n += v;
        for (; v < n; ++v, b += 3) {
            const Bone& bone = *skeletonBones[static_cast<std::size_t>(bones[v])];
            float vx = vertices[b];
            float vy = vertices[b + 1];
            const float weight = vertices[b + 2];
            if (deformed) {
                vx += slot.deform[f];
                vy += slot.deform[f + 1];
                f += 2;
            }
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        worldVertices[w] = wx;
        worldVertices[w + 1] = wy;
    }
}

} // namespace plumora::skeletal

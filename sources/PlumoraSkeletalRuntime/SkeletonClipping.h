#pragma once

#include <cstdint>
#include <vector>

namespace plumora::skeletal {

class ClippingAttachment;
class Slot;

// Clips triangles to the polygon of a clipping attachment. The polygon is cut into triangles;
// each drawn triangle is clipped against each of them (convex against convex), so concave
// polygons clip correctly.
class SkeletonClipping {
public:
    void clipStart(const Slot& slot, const ClippingAttachment& clip);
    // Ends clipping when `slot` is the clip's end slot.
    void clipEnd(const Slot& slot);
    void clipEnd();
    bool isClipping() const { return m_clip != nullptr; }

    // Triangles as 16-bit index triples into vertices/uvs (x,y and u,v pairs). Results replace
    // clippedVertices, clippedUVs and clippedTriangles.
    void clipTriangles(const float* vertices, const float* uvs, const std::uint16_t* triangles,
                       std::size_t indexCount);

    std::vector<float> clippedVertices;
    std::vector<float> clippedUVs;
    std::vector<std::uint16_t> clippedTriangles;

private:
    const ClippingAttachment* m_clip = nullptr;
    // Counter-clockwise clip triangles, six floats each.
    std::vector<float> m_clipTriangles;
    std::vector<float> m_polygon;
    std::vector<int> m_indices;
    std::vector<float> m_input;
    std::vector<float> m_output;
};

} // namespace plumora::skeletal

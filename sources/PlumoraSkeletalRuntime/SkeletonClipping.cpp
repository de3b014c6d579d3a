#include "PlumoraSkeletalRuntime/SkeletonClipping.h"

#include "PlumoraSkeletalRuntime/ClippingAttachment.h"
#include "PlumoraSkeletalRuntime/Slot.h"
#include "PlumoraSkeletalRuntime/Triangulator.h"

#include <cmath>

namespace plumora::skeletal {

void SkeletonClipping::clipStart(const Slot& slot, const ClippingAttachment& clip)
{
    if (m_clip) {
        return;
    }
    const int length = clip.worldVerticesLength;
    if (length < 6) {
        return;
    }
    m_polygon.resize(static_cast<std::size_t>(length));
    clip.computeWorldVertices(slot, 0, length, m_polygon.data(), 0, 2);
    triangulatePolygon(m_polygon, m_indices);
    m_clipTriangles.clear();
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<std::size_t>(m_indices[i + k]);
            m_clipTriangles.push_back(m_polygon[index * 2]);
            m_clipTriangles.push_back(m_polygon[index * 2 + 1]);
        }
    }
    if (!m_clipTriangles.empty()) {
        m_clip = &clip;
    }
}

void SkeletonClipping::clipEnd(const Slot& slot)
{
    if (m_clip && m_clip->endSlot == &slot.data) {
        clipEnd();
    }
}

void SkeletonClipping::clipEnd()
{
    m_clip = nullptr;
    m_clipTriangles.clear();
}

namespace {

float side(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

void SkeletonClipping::clipTriangles(const float* vertices, const float* uvs, const std::uint16_t* triangles,
                                     std::size_t indexCount)
{
    clippedVertices.clear();
    clippedUVs.clear();
    clippedTriangles.clear();

    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const std::size_t i1 = triangles[t];
        const std::size_t i2 = triangles[t + 1];
        const std::size_t i3 = triangles[t + 2];
        const float x1 = vertices[i1 * 2];
        const float y1 = vertices[i1 * 2 + 1];
        const float x2 = vertices[i2 * 2];
        const float y2 = vertices[i2 * 2 + 1];
        const float x3 = vertices[i3 * 2];
        const float y3 = vertices[i3 * 2 + 1];
        const float u1 = uvs[i1 * 2];
        const float v1 = uvs[i1 * 2 + 1];
        const float u2 = uvs[i2 * 2];
        const float v2 = uvs[i2 * 2 + 1];
        const float u3 = uvs[i3 * 2];
        const float v3 = uvs[i3 * 2 + 1];
        // Barycentric weights of a clipped point carry the uvs over.
        const float d0 = y2 - y3;
        const float d1 = x3 - x2;
        const float d2 = x1 - x3;
        const float d4 = y3 - y1;
        const float denom = d0 * d2 + d1 * (y1 - y3);
        if (std::fabs(denom) < 1e-12f) {
            continue; // degenerate triangle: nothing to draw
        }
        const float inverse = 1.0f / denom;

        for (std::size_t c = 0; c + 5 < m_clipTriangles.size(); c += 6) {
            m_input = {x1, y1, x2, y2, x3, y3};
            for (int edge = 0; edge < 3 && !m_input.empty(); ++edge) {
                const float ax = m_clipTriangles[c + static_cast<std::size_t>(edge) * 2];
                const float ay = m_clipTriangles[c + static_cast<std::size_t>(edge) * 2 + 1];
                const float bx = m_clipTriangles[c + static_cast<std::size_t>((edge + 1) % 3) * 2];
                const float by = m_clipTriangles[c + static_cast<std::size_t>((edge + 1) % 3) * 2 + 1];
                m_output.clear();
                const std::size_t count = m_input.size() / 2;
                for (std::size_t k = 0; k < count; ++k) {
                    const float px = m_input[k * 2];
                    const float py = m_input[k * 2 + 1];
                    const std::size_t n = (k + 1) % count;
                    const float qx = m_input[n * 2];
                    const float qy = m_input[n * 2 + 1];
                    const float sp = side(ax, ay, bx, by, px, py);
                    const float sq = side(ax, ay, bx, by, qx, qy);
                    if (sp >= 0.0f) {
                        m_output.push_back(px);
                        m_output.push_back(py);
                    }
                    if ((sp >= 0.0f) != (sq >= 0.0f)) {
                        const float s = sp / (sp - sq);
                        m_output.push_back(px + (qx - px) * s);
                        m_output.push_back(py + (qy - py) * s);
                    }
                }
                m_input.swap(m_output);
            }
            const std::size_t count = m_input.size() / 2;
            if (count < 3 || clippedVertices.size() / 2 + count > 65535) {
                continue;
            }
            const auto base = static_cast<std::uint16_t>(clippedVertices.size() / 2);
            for (std::size_t k = 0; k < count; ++k) {
                const float x = m_input[k * 2];
                const float y = m_input[k * 2 + 1];
                clippedVertices.push_back(x);
                clippedVertices.push_back(y);
                const float a = (d0 * (x - x3) + d1 * (y - y3)) * inverse;
                const float b = (d4 * (x - x3) + d2 * (y - y3)) * inverse;
                const float g = 1.0f - a - b;
                clippedUVs.push_back(u1 * a + u2 * b + u3 * g);
                clippedUVs.push_back(v1 * a + v2 * b + v3 * g);
            }
            for (std::size_t k = 1; k + 1 < count; ++k) {
                clippedTriangles.push_back(base);
                clippedTriangles.push_back(static_cast<std::uint16_t>(base + k));
                clippedTriangles.push_back(static_cast<std::uint16_t>(base + k + 1));
            }
        }
    }
}

} // namespace plumora::skeletal

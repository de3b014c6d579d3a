#pragma once

#include <QImage>
#include <QSizeF>

#include <array>
#include <optional>
#include <vector>

namespace plumora {

// The runtime's blend-mode numbers.
enum class NativeSpineBlendMode {
    normal = 0,
    additive = 1,
    multiply = 2,
    screen = 3,
};

inline constexpr std::array<NativeSpineBlendMode, 4> allNativeSpineBlendModes{
    NativeSpineBlendMode::normal,
    NativeSpineBlendMode::additive,
    NativeSpineBlendMode::multiply,
    NativeSpineBlendMode::screen,
};

// The case for 0 to 3, none otherwise.
std::optional<NativeSpineBlendMode> nativeSpineBlendMode(int runtimeNumber);

// One vertex of a triangle list. Its memory layout is the vertex layout the GPU draws from:
// position (2 floats), colour (4 floats, 0 to 1), texture coordinate (2 floats).
struct NativeSpineRenderVertex
{
    std::array<float, 2> position{}; // render units, y up
    std::array<float, 4> color{1, 1, 1, 1};
    std::array<float, 2> uv{};

    friend bool operator==(const NativeSpineRenderVertex&, const NativeSpineRenderVertex&) = default;
};
static_assert(sizeof(NativeSpineRenderVertex) == 8 * sizeof(float));

// Consecutive triangles drawn with one atlas page and one blend mode; every three vertices
// form a triangle.
struct NativeSpineRenderPass
{
    QImage image; // the atlas page
    int atlasPageIndex = 0;
    NativeSpineBlendMode blendMode = NativeSpineBlendMode::normal;
    std::vector<NativeSpineRenderVertex> vertices;
};

// One drawn frame: its passes fitted into a view of `size`.
struct NativeSpineRenderFrame
{
    std::vector<NativeSpineRenderPass> passes;
    QSizeF size;

    std::size_t totalVertexCount() const;
};

// How far `to` moved from `from`: the largest distance any vertex travelled along either axis,
// in the frames' pixels. None when they differ in anything else (size, passes, pages, blend
// modes, vertex counts, colours or texture coordinates), which no distance describes.
std::optional<float> nativeSpineFrameDisplacement(const NativeSpineRenderFrame& from,
                                                  const NativeSpineRenderFrame& to);

} // namespace plumora

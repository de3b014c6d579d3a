#include "PlumoraApp/Rendering/Raster/NativeSpineFrameContents.h"

#include <QHashFunctions>

#include <cstring>

namespace plumora {

std::uint64_t nativeSpineMixHash(std::uint64_t hash, std::uint64_t value)
{
    // One step of a 64-bit combine (boost's constant), enough to spread the fields' hashes.
    return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

std::uint64_t nativeSpineFrameContentHash(const NativeSpineRenderFrame& frame)
{
    std::uint64_t hash = 0;
    for (const NativeSpineRenderPass& pass : frame.passes) {
        hash = nativeSpineMixHash(hash, static_cast<std::uint64_t>(pass.atlasPageIndex));
        hash = nativeSpineMixHash(hash, static_cast<std::uint64_t>(pass.blendMode));
        hash = nativeSpineMixHash(hash, static_cast<std::uint64_t>(pass.image.cacheKey()));
        hash = nativeSpineMixHash(hash, pass.vertices.size());
        hash = nativeSpineMixHash(
            hash, qHashBits(pass.vertices.data(), pass.vertices.size() * sizeof(NativeSpineRenderVertex)));
    }
    return hash;
}

bool nativeSpineSameFrameContents(const NativeSpineRenderFrame& a, const NativeSpineRenderFrame& b)
{
    if (a.passes.size() != b.passes.size())
        return false;
    for (std::size_t p = 0; p < a.passes.size(); ++p) {
        const NativeSpineRenderPass& x = a.passes[p];
        const NativeSpineRenderPass& y = b.passes[p];
        if (x.atlasPageIndex != y.atlasPageIndex || x.blendMode != y.blendMode ||
            x.image.cacheKey() != y.image.cacheKey() || x.vertices.size() != y.vertices.size())
            return false;
        if (std::memcmp(x.vertices.data(), y.vertices.data(),
                        x.vertices.size() * sizeof(NativeSpineRenderVertex)) != 0)
            return false;
    }
    return true;
}

} // namespace plumora

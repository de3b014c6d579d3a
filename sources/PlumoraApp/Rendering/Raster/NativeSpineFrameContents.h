#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <cstdint>

namespace plumora {

// A frame's passes exactly as they are drawn: their pages, blend modes and every vertex's bits.
// Two frames with the same contents draw the same pixels and cover the same cells.
std::uint64_t nativeSpineFrameContentHash(const NativeSpineRenderFrame& frame);
// Bit for bit, so a value the rasteriser would tell apart (a zero's sign, a NaN's payload) is
// never taken for another.
bool nativeSpineSameFrameContents(const NativeSpineRenderFrame& a, const NativeSpineRenderFrame& b);
// Folds `value` into `hash`.
std::uint64_t nativeSpineMixHash(std::uint64_t hash, std::uint64_t value);

} // namespace plumora

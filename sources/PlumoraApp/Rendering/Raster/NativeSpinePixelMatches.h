#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <QtGlobal>

#include <cstdint>

namespace plumora {

// Where a row of 32-bit pixels holds what a reference row holds (or, without a reference, is 0),
// as bits: bit i % 64 of bits[i / 64] for pixel i. A compact picture finds its stretches in these
// bits, many pixels at a time, rather than comparing pixel by pixel. `bits` holds (count + 63) / 64
// words; the bits past `count` in the last one are cleared. Every choice of kernels gives the
// same bits.
void nativeSpineMatchPixels(const quint32* row, const quint32* reference, int count, std::uint64_t* bits,
                            NativeSpineRasterKernels kernels = NativeSpineRasterKernels::widest);

} // namespace plumora

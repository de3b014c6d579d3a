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

// The first and the last of the `count` pixels at which `row` and `reference` differ; `first` is
// `count` and `last` -1 when none do. Found from both ends many pixels at a time, reading no
// further in than the pixels it finds; every choice of kernels finds the same.
struct NativeSpineDifferingPixels
{
    int first = 0;
    int last = -1;
};
NativeSpineDifferingPixels
nativeSpineDifferingPixels(const quint32* row, const quint32* reference, int count,
                           NativeSpineRasterKernels kernels = NativeSpineRasterKernels::widest);

} // namespace plumora

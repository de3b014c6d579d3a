#pragma once

// Eight-wide row fills for processors with AVX2, chosen at run time; they give the pixels of
// the SSE2 and portable spans bit for bit. Included by the rasteriser only.

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterSpans.h"

namespace plumora::raster {

// Whether this processor runs the AVX2 spans (asked once).
bool rasterHasAvx2();

// The AVX2 bilinear fill for a colour and blend mode, for spans whose samples stay inside the
// page (as the SSE2 spans); call only when rasterHasAvx2().
RasterSpanFunction rasterAvx2BilinearSpan(RasterColorMode color, NativeSpineBlendMode mode);

} // namespace plumora::raster

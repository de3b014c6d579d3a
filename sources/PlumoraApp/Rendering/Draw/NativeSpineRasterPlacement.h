#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QTransform>

#include <span>

namespace plumora {

// Whether a rasterised frame of `imageSize` lands pixel for pixel on the device when drawn into
// an item of `itemDeviceSize` (the item's size in device pixels) under `itemToDevice`: a shift
// by whole pixels and no stretch. Then nearest sampling shows exactly what smoothing would, and
// the software painter blits the picture instead of spreading a smoothed fill over its threads.
bool nativeSpineRasterLandsPixelForPixel(const QTransform& itemToDevice, QSizeF itemDeviceSize,
                                         QSize imageSize);

// The part of a frame of `drawableSize` its triangles may cover, in whole render-frame pixels
// (y up, origin at the bottom left), widened by `margin` pixels for smoothing at the picture's
// edge and kept inside the frame; empty when nothing is drawn. Drawing only this part spares the
// processor and the window server every transparent pixel around the figure.
QRect nativeSpineRasterDrawnPixels(std::span<const NativeSpineRenderPass> passes, QSize drawableSize,
                                   int margin = 1);

} // namespace plumora

#pragma once

#include <QSize>
#include <QSizeF>
#include <QTransform>

namespace plumora {

// Whether a rasterised frame of `imageSize` lands pixel for pixel on the device when drawn into
// an item of `itemDeviceSize` (the item's size in device pixels) under `itemToDevice`: a shift
// by whole pixels and no stretch. Then nearest sampling shows exactly what smoothing would, and
// the software painter blits the picture instead of spreading a smoothed fill over its threads.
bool nativeSpineRasterLandsPixelForPixel(const QTransform& itemToDevice, QSizeF itemDeviceSize,
                                         QSize imageSize);

} // namespace plumora

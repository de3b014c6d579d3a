#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"

#include <cmath>

namespace plumora {

namespace {

bool isWholePixel(qreal value)
{
    return std::isfinite(value) && std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

bool nativeSpineRasterLandsPixelForPixel(const QTransform& itemToDevice, QSizeF itemDeviceSize,
                                         QSize imageSize)
{
    if (imageSize.isEmpty() || itemToDevice.type() > QTransform::TxTranslate)
        return false;
    return isWholePixel(itemToDevice.dx()) && isWholePixel(itemToDevice.dy()) &&
           std::abs(itemDeviceSize.width() - imageSize.width()) < 1e-6 &&
           std::abs(itemDeviceSize.height() - imageSize.height()) < 1e-6;
}

} // namespace plumora

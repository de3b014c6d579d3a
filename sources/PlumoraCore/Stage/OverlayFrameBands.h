#pragma once

#include <QRectF>

namespace plumora {

// The overlay window's frame for each kind of stage, in global coordinates (y down). The notch
// bands hang from the top of the screen, centred on the notch.
namespace OverlayFrameBands {

// In the notch with the nook available: a band large enough for the nook, but never closer than
// 48 points to the screen's size.
QRectF nookBand(const QRectF& screenFrame, const QRectF& notchRect);
// In the notch without the nook: a compact band 148 points tall, 336 to 484 points wide.
QRectF compactBand(const QRectF& screenFrame, const QRectF& notchRect);

} // namespace OverlayFrameBands

} // namespace plumora

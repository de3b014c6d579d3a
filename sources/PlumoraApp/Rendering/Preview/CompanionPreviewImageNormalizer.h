#pragma once

#include <QImage>
#include <QRect>

#include <optional>

namespace plumora {

// Puts every companion's still picture on the same footing: the visible figure cropped out of
// whatever canvas the pack drew it on and centred, unscaled, on a square transparent canvas
// whose margin is 12 % of the figure's longer side (at least 8 px). Stateless; any thread.
namespace CompanionPreviewImageNormalizer {

// Alpha above this (in premultiplied RGBA bytes) counts as visible; faint fringes do not.
inline constexpr int visibleAlphaThreshold = 8;

// The smallest pixel rectangle (top-left origin) holding every visible pixel; none for a null
// or wholly transparent picture.
std::optional<QRect> visibleBounds(const QImage& image);

// The normalised picture (premultiplied RGBA), or `image` itself (the same data) when there is
// nothing to normalise: a null picture, or one with no visible pixel.
QImage normalize(const QImage& image);

} // namespace CompanionPreviewImageNormalizer

} // namespace plumora

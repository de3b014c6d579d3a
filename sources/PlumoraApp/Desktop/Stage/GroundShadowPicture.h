#pragma once

#include <QImage>
#include <QSize>

namespace plumora::GroundShadowPicture {

// How far the picture reaches beyond each side of the ellipse for this blur radius.
int blurReach(int blurRadius);

// The ground shadow as a ready-made picture: an ellipse of `ellipse` pixels filled from its
// centre outwards (dark in the middle, clear at the rim), then softened by `blurRadius` pixels.
// The ellipse sits `blurReach` pixels in from each edge. Premultiplied, so it draws as a plain
// copy; an empty size gives a null image.
QImage render(QSize ellipse, int blurRadius);

} // namespace plumora::GroundShadowPicture

#pragma once

#include <QRectF>

namespace plumora {

// The largest of the four edge distances (left, top, right, bottom) between two panel frames; 0
// for the same frame.
double menuFrameDelta(const QRectF& from, const QRectF& to);

// Whether the two frames' left edge, top edge, width and height each differ by at most
// `tolerance`. A difference that is not a number never matches.
bool menuFramesApproximatelyMatch(const QRectF& first, const QRectF& second, double tolerance);

} // namespace plumora

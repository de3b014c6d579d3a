#pragma once

namespace plumora::DeveloperPageScroll {

// A wheel notch (120 units of angle) moves the tab by three 24-point lines, as desktop scroll
// areas do; the flick a notch would start otherwise covers a different distance with every rate
// of turning, and a quick spin hardly carries further than one notch.
inline constexpr double pointsPerNotch = 72;
inline constexpr int unitsPerNotch = 120;

// Where the tab's content stands after one wheel event: a touchpad's pixel delta as given, else
// the notches turned; kept between the top and the last full page.
double scrolledContentY(double contentY, double contentHeight, double viewHeight, int angleDeltaY,
                        int pixelDeltaY);

} // namespace plumora::DeveloperPageScroll

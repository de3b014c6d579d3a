#pragma once

namespace plumora {

// The scroll thumb's sizes, from the area's height and the observed content and viewport.
struct TrackedScrollGeometry
{
    // Points of padding above and below the track.
    static constexpr double trackInset = 4;
    static constexpr double minimumThumbHeight = 20;

    double height = 0;
    double contentSize = 1;
    double viewportSize = 1;
    double scrollFraction = 0;

    // Only content more than a point taller than the viewport gets a track and thumb.
    bool needsScroll() const { return contentSize > viewportSize + 1; }
    double trackLength() const;
    double thumbHeight() const;
    // From the top of the track.
    double thumbOffset() const;

    // The scroll position as a fraction of the scrollable range, overscroll held at the ends.
    static double fraction(double offset, double contentHeight, double viewportHeight);
};

} // namespace plumora

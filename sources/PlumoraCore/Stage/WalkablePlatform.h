#pragma once

#include <QString>

namespace plumora {

// A stretch of stage progress the figure can stand on above the floor: the top edge of a window.
struct WalkablePlatform
{
    // The id of the snap target whose top edge this is.
    QString id;
    // Height of the walking surface above the stage floor, in points.
    double height = 0;
    double leadingEdgeProgress = 0;
    double trailingEdgeProgress = 0;

    // Both ends included.
    bool contains(double progress) const
    {
        return leadingEdgeProgress <= progress && progress <= trailingEdgeProgress;
    }

    bool operator==(const WalkablePlatform&) const = default;
};

} // namespace plumora

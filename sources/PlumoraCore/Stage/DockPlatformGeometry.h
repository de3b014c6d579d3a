#pragma once

namespace plumora {

// The Dock as a stretch of stage progress the figure may stand on.
struct DockPlatformGeometry
{
    // How far the Dock's top stands above the stage floor.
    double height = 0;
    // Progress at which the figure is fully over the Dock's left end, and right end.
    double leadingEdgeProgress = 0;
    double trailingEdgeProgress = 0;

    // Both ends included.
    bool contains(double progress) const
    {
        return leadingEdgeProgress <= progress && progress <= trailingEdgeProgress;
    }

    bool operator==(const DockPlatformGeometry&) const = default;
};

} // namespace plumora

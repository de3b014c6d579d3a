#pragma once

namespace plumora {

// Where a screen's Dock (the desktop panel's reserved edge) takes space from its visible frame.
enum class PlumoraDockEdge { bottom, left, right, none };

// The Dock as measured on one screen.
struct ScreenDock
{
    PlumoraDockEdge edge = PlumoraDockEdge::none;
    // The gap between the frame and the visible frame on that edge; 0 for none.
    double thickness = 0;

    bool operator==(const ScreenDock&) const = default;
};

} // namespace plumora

#pragma once

namespace plumora {

// The companion's move between the desktop and the band under the top panel, as the tray's menu
// offers it. The model's placement part implements it.
class CompanionPlacementToggle
{
public:
    virtual ~CompanionPlacementToggle() = default;

    virtual bool companionPlacedInNotch() const = 0;
    // No move runs, and from the desktop there is a band to settle into.
    virtual bool placementToggleAvailable() const = 0;
    virtual void togglePlacement() = 0;
};

} // namespace plumora

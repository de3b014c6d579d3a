#pragma once

#include <QObject>

namespace plumora {

class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopOverlayPlacement;
class MenuRoutingModel;
class OverlayRootState;
class PlacementModel;

// Hands the overlay root and the desktop stage what they decide from, each time it changes:
// whether the overlay shows, where the companion lives and the move that runs, the activation
// banner, the browser-awareness indicator, the companion selector's presentation and promotion,
// the selected pack's size and a queued reminder rest.
class OverlayStageFeed : public QObject
{
    Q_OBJECT

public:
    // All outlive the feed.
    struct Parts
    {
        const CompanionSceneModel& scene;
        const PlacementModel& placement;
        const DesktopOverlayPlacement& overlay;
        const MenuRoutingModel& menu;
        // What the feed hands the facts to.
        OverlayRootState& root;
        DesktopCompanionStageState& stage;
    };

    explicit OverlayStageFeed(const Parts& parts, QObject* parent = nullptr);

    // Reads everything again; the hub calls it when a fact without a signal may have changed.
    void refresh();

private:
    const CompanionSceneModel& m_scene;
    const PlacementModel& m_placement;
    const DesktopOverlayPlacement& m_overlay;
    const MenuRoutingModel& m_menu;
    OverlayRootState& m_root;
    DesktopCompanionStageState& m_stage;
};

} // namespace plumora

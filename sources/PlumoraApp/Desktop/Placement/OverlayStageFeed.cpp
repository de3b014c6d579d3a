#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

OverlayStageFeed::OverlayStageFeed(const Parts& parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene), m_placement(parts.placement), m_overlay(parts.overlay),
      m_menu(parts.menu), m_root(parts.root), m_stage(parts.stage)
{
    const auto reread = [this] { refresh(); };
    connect(&m_scene, &CompanionSceneModel::stateChanged, this, reread);
    connect(&m_scene, &CompanionSceneModel::selectedPackChanged, this, reread);
    connect(&m_placement, &PlacementModel::placementTransitionChanged, this, reread);
    connect(&m_menu, &MenuRoutingModel::companionSelectorPresentedChanged, this, reread);
    connect(&m_menu, &MenuRoutingModel::companionSelectorOverlayPromotedChanged, this, reread);
    refresh();
}

void OverlayStageFeed::refresh()
{
    const bool onDesktop = m_scene.activePlacement() == CompanionPlacement::desktop;
    OverlayLayerSlots::RootFacts root = m_root.facts();
    root.overlayShouldBeVisible = m_overlay.overlayShouldBeVisible();
    root.placementIsDesktop = onDesktop;
    root.placementTransitionPresent = m_placement.placementTransition().has_value();
    root.selectorPresented = m_menu.companionSelectorPresented();
    root.selectorOverlayPromoted = m_menu.companionSelectorOverlayPromoted();
    m_root.setFacts(root);
    // A new substitute figure peeks from the shoulder the ambient retreat went to, else from the
    // notch side the companion last used.
    m_root.setCurrentSuppressionShoulder(m_placement.notchAmbient().notchAmbientRetreatShoulder().value_or(
        m_placement.notchInteractionShoulder()));
    m_root.setBrowserAwarenessSuppressionIndicatorVisible(
        m_overlay.browserAwarenessSuppressionIndicatorVisible());

    // A queued rest suspends the figure; its Zs float only over a figure on the desktop.
    DesktopStageFacts stage = m_stage.facts();
    const bool restQueued = m_scene.state().queuedReminder.has_value();
    stage.portalMove = m_placement.placementTransition();
    stage.figureSuspended = restQueued;
    stage.sleepZsFloat = restQueued && onDesktop;
    m_stage.setFacts(stage);

    const CompanionPack* pack = m_scene.selectedPack();
    const double sizeFactor = pack && pack->display() ? pack->display()->desktopSizeFactor() : 1.0;
    m_stage.setPack(pack ? std::optional<QString>(pack->id()) : std::nullopt, sizeFactor);
}

} // namespace plumora

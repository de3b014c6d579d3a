#pragma once

#include "PlumoraApp/Companion/CompanionDesktopMotionSegmentsRelay.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemoryRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLiveActivityRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardFactsRelay.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerModel.h"
#include "PlumoraApp/Desktop/Stage/NotchFramingTimeScaleLink.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppModelEnvironment;
class AppSettingsModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionPlaybackModel;
class CompanionPreviewImageRefresh;
class CompanionSceneModel;
class MenuRoutingModel;
class NookOverlayModel;
class NookPresentationModel;
class ProgressionDisplayModel;
class ShopStateModel;

// The desktop stage: the figure's place and motion, the overlay root, the stage state the views
// draw, the render clock and what a companion switch resets.
class DesktopStageParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        AccessModel& access;
        NookPresentationModel& nook;
        ShopStateModel& shop;
        AppSettingsModel& settings;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionPreviewImageRefresh& companionPreview;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        MenuRoutingModel& menu;
        // What the notch dashboard's layer draws besides the stage's own parts.
        ProgressionDisplayModel& progressionDisplay;
        NookOverlayModel& nookOverlay;
    };

    explicit DesktopStageParts(const Needs& needs);
    ~DesktopStageParts();

    DesktopStageParts(const DesktopStageParts&) = delete;
    DesktopStageParts& operator=(const DesktopStageParts&) = delete;

    std::unique_ptr<DesktopStageModel> desktopStage;
    // Autonomy and its context monitor are built over the parts that ask and tell them: these
    // stand in for them from the start, and autonomy's composition joins and connects them.
    std::unique_ptr<DesktopAutonomyRelay> autonomy;
    std::unique_ptr<DesktopAutonomyRequests> autonomyRequests;
    std::unique_ptr<DesktopPresentationConditionsRelay> presentationConditions;
    std::unique_ptr<DesktopContextMemoryRelay> contextMemory;
    std::unique_ptr<DesktopFigureSettling> figureSettling;
    std::unique_ptr<DesktopTravelPlanner> desktopTravel;
    // The layers the features plug into the overlay root and the stage.
    std::unique_ptr<OverlayLayerRegistry> overlayLayers;
    std::unique_ptr<OverlayRootState> overlayRoot;
    std::unique_ptr<BrowserAwarenessSuppressionTracker> suppressionTracker;
    // The stage's actions are the interaction controller's, built over the stage: the relay stands
    // in for them from the start, and the interaction's composition joins the controller.
    std::unique_ptr<DesktopStageActionsRelay> stageActions;
    std::unique_ptr<DesktopCompanionStageState> desktopStageState;
    // The notch presence is the placement's, built over the stage: the relay stands in from the
    // start and the placement's composition joins it.
    std::unique_ptr<NotchDashboardFactsRelay> notchFacts;
    std::unique_ptr<NotchOverlayDashboardModel> notchDashboard;
    std::unique_ptr<NotchDashboardLayerModel> notchDashboardLayer;
    std::unique_ptr<SleepZBurstSource> sleepZBursts;
    std::unique_ptr<CompanionSwitchResets> companionSwitch;
    // What else keeps the stage live (the responses' timeline) and the walk its ticks follow (the
    // locomotion's), built over the clock: the relays stand in from the start and those
    // compositions join them.
    std::unique_ptr<DesktopStageLiveActivityRelay> stageLiveActivity;
    // The walk the render tick and the figure follow, the locomotion's once it joins.
    std::unique_ptr<CompanionDesktopMotionSegmentsRelay> motionSegments;
    std::unique_ptr<DesktopStageRenderClock> stageRenderClock;
    std::unique_ptr<NotchFramingTimeScaleLink> notchFraming;

private:
    // Tells the stage whether the menu panel is open.
    void showMenuPanelOnStage();

    Needs m_needs;
};

} // namespace plumora

#include "PlumoraApp/Meeting/MeetingParts.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

MeetingParts::Needs MeetingParts::Needs::from(const AppCommonParts& common, CompanionParts& companionParts,
                                              DesktopStageParts& desktopStageParts,
                                              DesktopPlacementParts& desktopPlacementParts,
                                              CompanionLifecycleParts& companionLifecycleParts,
                                              DesktopAutonomyParts& desktopAutonomyParts)
{
    return Needs{.env = common.env,
                 .contextProvider = desktopAutonomyParts.contextCapture->snapshots(),
                 .companionScene = common.companionScene,
                 .placement = *desktopPlacementParts.placement,
                 .access = common.access,
                 .desktopChat = *companionParts.desktopChat,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .stageState = *desktopStageParts.desktopStageState,
                 .overlayRoot = *desktopStageParts.overlayRoot,
                 .overlay = *desktopPlacementParts.desktopOverlay,
                 .companionSwap = *companionLifecycleParts.companionSwap,
                 .desktopContext = *desktopAutonomyParts.desktopContext};
}

std::unique_ptr<MeetingParts> MeetingParts::make(const Needs& needs)
{
    PlatformServices& platform = needs.env.platform;
    if (!platform.audioProcesses || !platform.processTermination || !platform.applications ||
        !platform.windowList || !platform.sleep)
        return nullptr;
    return std::make_unique<MeetingParts>(
        MeetingRetreatSession::Needs{.clock = needs.env.clock,
                                     .audioProcesses = *platform.audioProcesses,
                                     .processTermination = *platform.processTermination,
                                     .applications = *platform.applications,
                                     .windows = *platform.windowList,
                                     .sleep = *platform.sleep,
                                     .contextProvider = needs.contextProvider,
                                     .scene = needs.companionScene,
                                     .placement = needs.placement,
                                     .access = needs.access,
                                     .chat = needs.desktopChat,
                                     .stage = needs.desktopStage,
                                     .stageState = needs.stageState,
                                     .overlayRoot = needs.overlayRoot,
                                     .overlay = needs.overlay,
                                     .companionSwap = needs.companionSwap,
                                     .desktopContext = needs.desktopContext,
                                     .accessibility = platform.accessibilityTree.get(),
                                     .diagnostics = needs.env.diagnostics});
}

MeetingParts::MeetingParts(const MeetingRetreatSession::Needs& session)
    : retreat(std::make_unique<MeetingRetreatSession>(session))
{
}

} // namespace plumora

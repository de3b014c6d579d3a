#include "PlumoraApp/Creator/Subsystem/CreatorSubsystemParts.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorPageParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"

namespace plumora {

CreatorSubsystemParts::Needs CreatorSubsystemParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, CompanionParts& companionParts,
    SpeechParts& speechParts, MenuParts& menuParts, DesktopStageParts& desktopStageParts,
    DesktopPlacementParts& desktopPlacementParts, DesktopLocomotionParts& desktopLocomotionParts,
    CompanionLifecycleParts& companionLifecycleParts, GagsParts& gagsParts,
    DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts)
{
    return Needs{.studio = {.env = common.env,
                            .settings = common.settings,
                            .status = common.status,
                            .remoteFeatureFlags = *settingsParts.remoteFeatureFlags,
                            .companionScene = common.companionScene,
                            .companionPlayback = *companionParts.companionPlayback,
                            .animationParts = *companionParts.animationParts,
                            .animationResolution = *companionParts.animationResolution,
                            .desktopChat = *companionParts.desktopChat,
                            .chatTurn = *chatTurnParts.turn,
                            .speechController = *speechParts.speechController,
                            .menu = *menuParts.menu,
                            .placement = *desktopPlacementParts.placement,
                            .desktopStage = *desktopStageParts.desktopStage,
                            .desktopTravel = *desktopStageParts.desktopTravel,
                            .conversationComposite = *companionParts.animationParts->conversation(),
                            .desktopLocomotion = *desktopLocomotionParts.desktopLocomotion,
                            .desktopArcTraversal = *desktopLocomotionParts.desktopArcTraversal,
                            .desktopSnapPerch = *desktopLocomotionParts.desktopSnapPerch,
                            .desktopSpatialCatalog = *desktopLocomotionParts.desktopSpatialCatalog,
                            .autonomy = *desktopAutonomyParts.autonomy,
                            .doruCall = *gagsParts.doruCall,
                            .doruPeek = *gagsParts.doruPeek,
                            .doruGlitch = *gagsParts.doruGlitch,
                            .doruJobChase = *gagsParts.doruJobChase,
                            .doomscrollSwarm = *gagsParts.doomscrollSwarm},
                 .inspector = *companionLifecycleParts.companionInspector};
}

CreatorSubsystemParts::CreatorSubsystemParts(const Needs& needs)
    : studio(std::make_unique<CreatorParts>(needs.studio)),
      page(std::make_unique<CreatorPageParts>(
          CreatorPageParts::Needs{.tab = {.creator = *studio,
                                          .autonomy = needs.studio.autonomy,
                                          .inspector = needs.inspector,
                                          .scene = needs.studio.companionScene},
                                  .menu = needs.studio.menu}))
{
}

CreatorSubsystemParts::~CreatorSubsystemParts() = default;

} // namespace plumora

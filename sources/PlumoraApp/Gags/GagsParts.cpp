#include "PlumoraApp/Gags/GagsParts.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Gags/BrainrotPartyLightsLayerRow.h"
#include "PlumoraApp/Gags/DoomscrollSwarmLayerRow.h"
#include "PlumoraApp/Gags/DoruArrivalFireLayerRow.h"
#include "PlumoraApp/Gags/DoruEventsLayerRow.h"
#include "PlumoraApp/Gags/DoruJobChaseLayerRow.h"
#include "PlumoraApp/Gags/WindowVacuumLayerRow.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QCoreApplication>

namespace plumora {

GagsParts::Needs GagsParts::Needs::from(const AppCommonParts& common, CompanionParts& companionParts,
                                        DesktopStageParts& desktopStageParts,
                                        DesktopPlacementParts& desktopPlacementParts,
                                        DesktopLocomotionParts& desktopLocomotionParts)
{
    return Needs{.env = common.env,
                 .spineEventAudio = common.spineEventAudio,
                 .eventSounds = common.eventSounds,
                 .settings = common.settings,
                 .status = common.status,
                 .companionScene = common.companionScene,
                 .companionSelection = *companionParts.companionSelection,
                 .companionPlayback = *companionParts.companionPlayback,
                 .animationResolution = *companionParts.animationResolution,
                 .desktopChat = *companionParts.desktopChat,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .desktopStageState = *desktopStageParts.desktopStageState,
                 .overlayRoot = *desktopStageParts.overlayRoot,
                 .figureSettling = *desktopStageParts.figureSettling,
                 .desktopTravel = *desktopStageParts.desktopTravel,
                 .desktopGags = *desktopLocomotionParts.desktopGags,
                 .desktopLocomotion = *desktopLocomotionParts.desktopLocomotion,
                 .desktopOverlay = *desktopPlacementParts.desktopOverlay,
                 .conversationBeats = *companionParts.animationParts->conversation()};
}

GagsParts::GagsParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    doruCall = std::make_unique<DoruCallSession>(DoruCallSession::Parts{.clock = env.clock,
                                                                        .random = env.random,
                                                                        .journal = env.diagnostics,
                                                                        .scene = needs.companionScene,
                                                                        .stage = needs.desktopStage,
                                                                        .chat = needs.desktopChat,
                                                                        .playback = needs.companionPlayback,
                                                                        .bracket = needs.desktopGags,
                                                                        .locomotion = needs.desktopLocomotion,
                                                                        .eventAudio = needs.spineEventAudio});
    doruPeek = std::make_unique<DoruPeekSession>(
        DoruPeekSession::Parts{.clock = env.clock,
                               .random = env.random,
                               .journal = env.diagnostics,
                               .scene = needs.companionScene,
                               .stage = needs.desktopStage,
                               .bracket = needs.desktopGags,
                               .locomotion = needs.desktopLocomotion,
                               .planner = needs.desktopTravel,
                               .accessibility = env.platform.accessibility.get(),
                               .eventAudio = needs.spineEventAudio});
    doruEventsLayer = std::make_unique<DoruEventsLayerModel>(
        DoruEventsLayerModel::Parts{.call = *doruCall, .peek = *doruPeek});
    DoruEventsLayerRow::add(needs.desktopStageState.layers(), *doruEventsLayer);
    doruGlitch = std::make_unique<DoruGlitchSession>(
        DoruGlitchSession::Parts{.clock = env.clock,
                                 .journal = env.diagnostics,
                                 .scene = needs.companionScene,
                                 .stage = needs.desktopStage,
                                 .playback = needs.companionPlayback,
                                 .bracket = needs.desktopGags,
                                 .locomotion = needs.desktopLocomotion,
                                 .settling = needs.figureSettling,
                                 .planner = needs.desktopTravel,
                                 .accessibility = env.platform.accessibility.get()});
    doruJobChase = std::make_unique<DoruJobChaseSession>(
        DoruJobChaseSession::Parts{.clock = env.clock,
                                   .journal = env.diagnostics,
                                   .scene = needs.companionScene,
                                   .stage = needs.desktopStage,
                                   .playback = needs.companionPlayback,
                                   .bracket = needs.desktopGags,
                                   .locomotion = needs.desktopLocomotion,
                                   .settling = needs.figureSettling,
                                   .planner = needs.desktopTravel,
                                   .animations = &needs.animationResolution,
                                   .accessibility = env.platform.accessibility.get()});
    windowVacuum = std::make_unique<WindowVacuumSession>(
        WindowVacuumSession::Parts{.clock = env.clock,
                                   .journal = env.diagnostics,
                                   .accessibility = env.platform.accessibility.get(),
                                   .settings = needs.settings,
                                   .scene = needs.companionScene,
                                   .stage = needs.desktopStage,
                                   .stageState = needs.desktopStageState,
                                   .overlay = needs.desktopOverlay,
                                   .screens = *env.platform.screens,
                                   .windows = *env.platform.windowList,
                                   .snapshots = *env.platform.windowSnapshots,
                                   .ownProcessID = std::int32_t(QCoreApplication::applicationPid())});
    WindowVacuumLayerRow::add(needs.desktopStageState.layers(), *windowVacuum);
    brainrotMusic = std::make_unique<BrainrotMusicSession>(
        BrainrotMusicSession::Parts{.clock = env.clock,
                                    .random = env.random,
                                    .journal = env.diagnostics,
                                    .settings = needs.settings,
                                    .scene = needs.companionScene,
                                    .playback = needs.companionPlayback,
                                    .bracket = needs.desktopGags,
                                    .accessibility = env.platform.accessibility.get(),
                                    .player = env.platform.speechPlayer.get()});
    doruArrival = std::make_unique<DoruArrivalSession>(
        DoruArrivalSession::Parts{.clock = env.clock,
                                  .journal = env.diagnostics,
                                  .scene = needs.companionScene,
                                  .locomotion = needs.desktopLocomotion,
                                  .overlay = needs.desktopOverlay,
                                  .accessibility = env.platform.accessibility.get(),
                                  .eventAudio = needs.spineEventAudio});
    QObject::connect(&needs.companionSelection, &CompanionPackSelection::companionActivated,
                     doruArrival.get(), &DoruArrivalSession::noteCompanionActivated);
    DoruArrivalFireLayerRow::add(needs.desktopStageState.layers(), *doruArrival);
    if (env.platform.audio && needs.eventSounds)
        swarmScubaAudio = std::make_unique<OneShotPackAudioPlayer>(
            OneShotPackAudioPlayer::Parts{.output = *env.platform.audio, .sounds = *needs.eventSounds});
    doomscrollSwarm = std::make_unique<DoomscrollSwarmSession>(
        DoomscrollSwarmSession::Parts{.clock = env.clock,
                                      .random = env.random,
                                      .journal = env.diagnostics,
                                      .defaults = env.defaults,
                                      .settings = needs.settings,
                                      .scene = needs.companionScene,
                                      .stage = needs.desktopStage,
                                      .chat = needs.desktopChat,
                                      .status = needs.status,
                                      .accessibility = env.platform.accessibility.get(),
                                      .scubaAudio = swarmScubaAudio.get()});
    doomscrollSwarmLayer = std::make_unique<DoomscrollSwarmLayerModel>(DoomscrollSwarmLayerModel::Parts{
        .clock = env.clock, .scene = needs.companionScene, .session = *doomscrollSwarm});
    DoomscrollSwarmLayerRow::add(needs.desktopStageState.layers(), *doomscrollSwarm, *doomscrollSwarmLayer);
    sessions =
        std::make_unique<DesktopGagSessions>(DesktopGagSessions::Sessions{.swarm = *doomscrollSwarm,
                                                                          .music = *brainrotMusic,
                                                                          .call = *doruCall,
                                                                          .peek = *doruPeek,
                                                                          .glitch = *doruGlitch,
                                                                          .jobChase = *doruJobChase,
                                                                          .windowVacuum = *windowVacuum,
                                                                          .arrival = *doruArrival});
    ambientEvents = std::make_unique<DoruAmbientEventScheduler>(
        DoruAmbientEventScheduler::Parts{.clock = env.clock,
                                         .random = env.random,
                                         .journal = env.diagnostics,
                                         .defaults = env.defaults,
                                         .settings = needs.settings,
                                         .scene = needs.companionScene,
                                         .stage = needs.desktopStage,
                                         .accessibility = env.platform.accessibility.get(),
                                         .call = *doruCall,
                                         .peek = *doruPeek,
                                         .glitch = *doruGlitch,
                                         .jobChase = *doruJobChase});
    QObject::connect(&needs.desktopGags, &DesktopGagBracket::cancellingDesktopGags, sessions.get(),
                     &DesktopGagSessions::cancelActiveDesktopGags);
    // The call on the line and the dance own the figure's base track.
    QObject::connect(sessions.get(), &DesktopGagSessions::conversationBaseOwnedChanged,
                     &needs.conversationBeats,
                     &CompanionConversationBeats::setConversationBaseExternallyOwned);

    // The stage leaves the figure out while the giant stands in for it; the overlay's chase row
    // exists exactly while the pursuer slides.
    QObject::connect(doruPeek.get(), &DoruPeekSession::mainFigureHiddenChanged, doruPeek.get(),
                     [&stageState = needs.desktopStageState](bool hidden) {
                         DesktopStageFacts facts = stageState.facts();
                         facts.mainFigureHidden = hidden;
                         stageState.setFacts(facts);
                     });
    BrainrotPartyLightsLayerRow::add(needs.desktopStageState.layers(), *brainrotMusic);
    DoruJobChaseLayerRow::add(needs.desktopStageState.layers(), *doruJobChase);
}

GagsParts::~GagsParts() = default;

} // namespace plumora

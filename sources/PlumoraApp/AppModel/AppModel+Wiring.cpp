// The hand-overs between the hub's parts once all are built: neighbours, ports and signal links.
#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/AppModel/CompanionSessionBridge.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"

#include "PlumoraApp/Account/PlumoraSignInRoute.h"
#include "PlumoraApp/AppModel/DesktopActivityRoutinesWiring.h"
#include "PlumoraApp/AppModel/DesktopLocomotionWiring.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

void AppModel::wireParts(const AppModelEnvironment& env)
{
    if (env.updater)
        m_status->bindUpdaterService(*env.updater);
    m_access->setMenuRouting(m_menu.get());
    m_userState->setFeatureFlags(m_settings->featureFlags());
    connect(m_settings.get(), &AppSettingsModel::featureFlagsChanged, m_userState.get(),
            [this] { m_userState->setFeatureFlags(m_settings->featureFlags()); });
    connect(m_access.get(), &AccessModel::userProfileChanged, m_userState.get(),
            [this] { m_userState->setStateUserKey(resolveV1StateUserKey(m_access->userProfile())); });
    m_companionSelection->setDesktopChat(m_desktopChat.get());
    m_companionSelection->setSpeech(m_companionSpeech.get());
    m_desktopStage->neighbours().naming = m_desktopChatNeighbour.get();
    m_desktopStage->neighbours().chat = m_desktopChatNeighbour.get();
    m_desktopStage->neighbours().access = m_access.get();
    m_desktopStage->neighbours().nook = m_desktopNookNeighbour.get();
    m_companionSelection->setSessionFacts(m_companionSession.get());
    connect(m_companionScene.get(), &CompanionSceneModel::selectedPackChanged, m_userState.get(), [this] {
        const CompanionPack* pack = m_companionScene->selectedPack();
        m_userState->setSelectedPackID(pack ? std::optional<QString>(pack->id()) : std::nullopt);
    });
    m_menu->lifecycle()->setPorts({.userState = m_userState.get()});
    m_menu->sharedRows()->setSpeech(m_companionSpeech.get());
    connect(m_companionScene.get(), &CompanionSceneModel::selectedPackChanged, m_menu->lifecycle(), [this] {
        m_menu->lifecycle()->setSelectedPackID(
            m_companionScene->selectedPack() ? std::optional<QString>(m_companionScene->selectedPack()->id())
                                             : std::nullopt);
    });
    connect(m_companionScene.get(), &CompanionSceneModel::companionRosterChanged, m_menu->lifecycle(),
            [this] {
                QStringList ids;
                for (const CompanionPack& pack : m_companionScene->companionRoster())
                    ids.append(pack.id());
                m_menu->lifecycle()->setCompanionRosterIDs(ids);
            });
    connect(m_desktopChat.get(), &DesktopChatModel::desktopChatFocusTokenChanged, m_menu->lifecycle(),
            &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    connect(m_desktopChat.get(), &DesktopChatModel::menuChatFocusTokenChanged, m_menu->lifecycle(),
            &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    m_desktopStage->renderPlayback()->follow(*m_companionScene);
    if (ScreenInactivityMonitor* inactivity = env.platform.screenInactivity.get()) {
        m_overlayRoot->setScreensaverSystemActive(inactivity->isInactive());
        connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, m_overlayRoot.get(),
                &OverlayRootState::setScreensaverSystemActive);
    }
    registerSignInPage(*m_menu->pageRegistry(), *m_menuScaffold);
    m_overlayRoot->setSuppressionTracker(m_suppressionTracker.get());
    connect(m_placement.get(), &PlacementModel::placementTransitionChanged, m_notchDashboard.get(),
            [this] { m_notchDashboard->setPortalTransition(m_placement->placementTransition()); });
    connect(m_access.get(), &AccessModel::companionFeaturesUnlockedChanged, m_overlayStageFeed.get(),
            &OverlayStageFeed::refresh);
    m_notchDashboard->setSuppressionTracker(m_suppressionTracker.get());
    CompanionSpeechPlaybackController::attachToSpeech(m_speechPlayback.get(), *m_companionSpeech);
    m_animationParts->neighbours().figure = m_companionFigure.get();
    m_animationParts->neighbours().commentary = m_companionCommentary.get();
    m_animationParts->neighbours().naming = m_companionName.get();
    m_companionSelection->setSwitchHooks(m_companionSwitch.get());
    m_desktopStage->neighbours().animationChoice = m_animationChoice.get();
    m_animationParts->neighbours().conversation = m_conversationFlags.get();
    m_desktopStage->setRenderClock(&m_stageRenderClock->renderClock());
    m_desktopStageState->setEmotion(m_companionScene->state().emotion);
    connect(m_companionScene.get(), &CompanionSceneModel::stateChanged, m_desktopStageState.get(),
            [this] { m_desktopStageState->setEmotion(m_companionScene->state().emotion); });
    m_chatServices->setHistoryKeychain(m_chatHistoryKeychain.get());
    m_account->setPorts({.menu = m_accountMenu.get(),
                         .chat = m_desktopChatHistory.get(),
                         .communityChat = m_communityChatAccount.get()});
    m_communityChatController->setPorts(
        {.page = m_communityChatMenu.get(), .companion = m_communityChatCompanion.get()});
    m_speechSynthesis->startWarmingRuntimeConfig();
    m_desktopStage->neighbours().orchestration = m_companionOrchestration.get();
    m_animationParts->neighbours().rest = m_companionRest.get();
    m_animationParts->neighbours().drag = m_desktopPickupHold.get();
    m_companionRest->setNotchActivities(m_animationParts->notch());
    m_companionOrchestration->setSpeech(m_speechController.get());
    m_companionOrchestration->setPlacement(m_placement.get());
    m_animationParts->neighbours().moments = m_presenceMoments.get();
    m_presenceMoments->setRestInterruption(m_reminderRestInterruption.get());
    m_animationParts->neighbours().speech = m_speechController.get();
    m_speechController->neighbours().surroundings = m_speechSurroundings.get();
    m_desktopStage->neighbours().speech = m_speechControl.get();
    m_stageRenderClock->setLiveActivity(m_desktopLiveTimeline.get());
    m_placement->setNeighbours({.screens = env.platform.screens.get(),
                                .random = &env.random,
                                .resolution = m_animationResolution.get(),
                                .animation = m_animationParts.get(),
                                .landing = m_desktopLanding.get(),
                                .responses = m_desktopResponses.get(),
                                .talkativeness = m_talkativeness.get(),
                                .chat = m_desktopChat.get(),
                                .nook = m_nook.get(),
                                .notchSurface = m_notchPlacement.get()});
    m_notchDashboard->setFacts(m_notchPlacement.get());
    m_companionSwitch->neighbours().notchGreeting = m_notchPlacement.get();
    m_desktopInteraction->setPorts({.host = m_chatTurnHost.get(),
                                    .autonomy = m_autonomyAnswers.get(),
                                    .engagement = m_chatTurnEngagement.get(),
                                    .context = m_chatTurnContext.get()});
    m_companionSelection->setTranscriptSource(m_desktopChatHistory.get());
    wireDesktopChatComposer(*m_desktopChatComposer,
                            DesktopChatComposerSources{.chat = *m_desktopChat,
                                                       .router = *m_desktopChatRouter,
                                                       .settings = *m_settings,
                                                       .community = *m_communityChat,
                                                       .access = *m_access,
                                                       .scene = *m_companionScene,
                                                       .session = m_chatSession.get()});
    m_desktopChatComposer->setInteraction(m_desktopChatRouting.get());
    m_voiceOutput->setGate(m_voiceOutputGate.get());
    m_desktopChatNookBridge->setRouter(m_desktopChatRouter.get());
    m_desktopChatNook->setNeighbour(m_desktopChatNookBridge.get());
    wireDesktopLocomotion(*m_desktopLocomotion,
                          DesktopLocomotionWiring{.stage = *m_desktopStage,
                                                  .scene = *m_companionScene,
                                                  .animation = *m_animationParts,
                                                  .figure = *m_companionFigure,
                                                  .companionSwitch = *m_companionSwitch,
                                                  .renderClock = *m_stageRenderClock,
                                                  .travelChooser = *m_desktopTravelChooser,
                                                  .responses = *m_desktopResponses,
                                                  .presenceMoments = m_presenceMoments.get(),
                                                  .talkativeness = m_talkativeness.get(),
                                                  .screens = env.platform.screens.get(),
                                                  .diagnostics = env.diagnostics});
    // The new user's needs load in the same turn as the profile switch.
    connect(m_access.get(), &AccessModel::userProfileChanged, m_driveStore.get(),
            [this] { m_driveStore->setStateUserKey(resolveV1StateUserKey(m_access->userProfile())); });
    m_autonomy->neighbours().drive = m_driveStore.get();
    m_autonomy->neighbours().holds = m_autonomyHolds.get();
    m_autonomy->neighbours().poses = m_autonomyPoses.get();
    m_animationParts->neighbours().autonomy = m_autonomyAnswers.get();
    m_autonomy->neighbours().locomotion = m_autonomyLocomotion.get();
    m_desktopContext->setPorts({.capture = m_contextCapture.get(),
                                .drive = m_driveStore.get(),
                                .stageMetrics = m_desktopLocomotion.get()});
    m_autonomy->neighbours().context = m_desktopContext.get();
    m_desktopLocomotion->setAutonomyFacts(m_locomotionAutonomyFacts.get());
    m_desktopLocomotion->setDrive(m_locomotionDrive.get());
    m_ambientCommentary->setFacts(m_ambientCommentaryFacts.get());
    m_desktopStage->neighbours().conditions = m_browserAwarenessPresentation.get();
    m_suppressionTracker->setPromotion(m_desktopContext.get());
    // The tracker outlives the monitor.
    connect(m_desktopContext.get(), &QObject::destroyed, m_suppressionTracker.get(),
            [tracker = m_suppressionTracker.get()] { tracker->setPromotion(nullptr); });
    connect(m_desktopContext.get(), &DesktopContextMonitor::browserAwarenessOutcomeChanged,
            m_overlayStageFeed.get(), &OverlayStageFeed::refresh);
    m_presenceMoments->setContextMemory(m_desktopContext.get());
    m_companionRest->setContextMemory(m_desktopContext.get());
    m_desktopTravelChooser->setContextMemory(m_desktopContext.get());
    m_companionSwap->neighbours().stage = m_companionSwapStage.get();
    m_companionActivation->neighbours().registrationGate = m_companionActivationGate.get();
    m_companionRemoval->neighbours() = {.chat = m_desktopChatHistory.get(),
                                        .stage = m_companionSwapStage.get()};
    m_companionSelection->setActivationBanner(m_companionActivationBanner.get());
    m_account->setCompanionSteps(m_accountCompanion.get());
    m_companionInspector->neighbours().registrationGate = m_companionActivationGate.get();
    wireSnapPerch({.perch = *m_desktopSnapPerch,
                   .landing = *m_desktopLanding,
                   .responses = *m_desktopResponses,
                   .accessibility = env.platform.accessibilityTree.get()});
    m_placement->setNeighbours([&] {
        auto n = m_placement->neighbours();
        n.perching = m_snapPerchSummons.get();
        n.gags = m_desktopGags.get();
        return n;
    }());
    m_devTestJump->setAutonomy(m_locomotionRequests.get());
    m_brainLocomotion->setAutonomy(m_locomotionRequests.get());
    m_brainLocomotion->setPerching(m_locomotionRequests.get());
    m_brainLocomotion->setActivityPerformer(m_locomotionRequests.get());
    m_brainLocomotion->setDiagnostics(env.diagnostics);
    m_conversationLocomotion->setAutonomy(m_locomotionRequests.get());
    m_conversationLocomotion->setActivityPerformer(m_locomotionRequests.get());
    m_conversationLocomotion->setInputIdle(env.platform.inputIdle.get());
    m_hobbyVenues->setAutonomy(m_locomotionRequests.get());
    m_hobbyVenues->setPerching(m_locomotionRequests.get());
    m_hobbyVenues->setDiagnostics(env.diagnostics);
    m_autonomy->neighbours().requests = m_locomotionRequests.get();
    m_settingsController->setPorts({.gate = m_settingsGate.get(), .menu = m_settingsMenu.get()});
    m_remoteFeatureFlags->setFollowUps(m_remoteFeatureFlagsBridge.get());
    m_bugReport->setFacts(m_bugReportFacts.get());
    {
        MenuRoutingPorts menuPorts = m_menu->ports();
        menuPorts.launchAtLogin = m_menuSettings.get();
        menuPorts.desktop = m_menuSettings.get();
        m_menu->setPorts(menuPorts);
        MenuSurfaceLifecyclePorts lifecyclePorts = m_menu->lifecycle()->ports();
        lifecyclePorts.launchAtLogin = m_menuSettings.get();
        m_menu->lifecycle()->setPorts(lifecyclePorts);
    }
    connect(
        m_companionStats.get(), &CompanionStatsModel::companionStatsChanged, m_companionScene.get(), [this] {
            const qint64 pets = m_companionStats->totalPets();
            m_companionScene->updateState([pets](CompanionRuntimeState& state) { state.petCount = pets; });
        });
    m_autonomy->neighbours().perching = m_autonomyPerching.get();
    m_autonomy->neighbours().perch = m_desktopSnapPerch.get();
    m_autonomyHolds->setSwap(m_companionSwap.get());
    wireSnapPerchLocomotion(*m_desktopLocomotion, *m_snapPerchMotion, *m_desktopSpatialCatalog,
                            *m_desktopArcTraversal, *m_desktopSnapPerch);
    m_companionSwap->neighbours().resets = m_companionSwapResets.get();
    m_accountCompanion->setStats(m_companionStats.get());
    m_inventoryFeeding->setPorts({.gate = m_settingsGate.get(), .companion = m_bugReportFacts.get()});
    m_speechCapture->setPorts({.desktop = m_speechCaptureDesktop.get()});
    m_chatTurnHost->setSpeechCapture(m_speechCapture.get());
    m_companionOrchestration->setSpeechCapture(m_speechCapture.get());
    m_desktopContext->setPorts([&] {
        auto ports = m_desktopContext->ports();
        ports.suppression = m_companionSuppressionHooks.get();
        return ports;
    }());
    m_desktopLocomotion->setStagePresenceFacts(m_companionSwapPresenceFacts.get());
    m_locomotionAutonomyFacts->setBrainLocomotion(m_brainLocomotion.get());
    m_autonomy->setActivityStage(m_activityStage.get());
    m_autonomy->neighbours().routines = m_activityRoutines.get();
    wireDesktopActivityRoutines({*m_autonomy, *m_desktopLocomotion, *m_desktopArcTraversal,
                                 *m_companionPlayback, *m_animationResolution, *m_animationParts,
                                 *m_presenceMoments, *m_companionRest, *m_ambientCommentary, *m_status});
    m_companionPlayback->setPettingPlayback(m_orbitalPatting.get());
    m_desktopInteraction->setCursorAttention(m_cursorAttention.get());
    m_cursorAttentionTracker->setReceivers(m_cursorSamples.get());
    m_chatTurnEngagement->setMotivationalNote(
        [interaction = m_desktopInteraction.get()](const QString& message) {
            return interaction->presentMotivationalNoteIfRequested(message);
        });
    wireDesktopChatPasteMonitor(*m_chatPasteMonitor, *m_desktopChatComposer);
    m_speechInput->setHost(m_speechInputHost.get());
    m_desktopInteraction->setSpeechInput(m_speechInput.get());
    m_chatTurnHost->setSpeechListeningStart(
        [interaction = m_desktopInteraction.get()](SpeechCaptureFocusSurface surface) {
            return interaction->startSpeechListening(surface);
        });
    m_desktopChatRouting->setSpeechCapture(m_speechCapture.get());
    wireDesktopChatComposerSpeech(*m_desktopChatComposer, *m_speechCapture);
    wireNotchPresence(NotchPresenceWiring{.autonomy = *m_autonomy,
                                          .bridge = *m_notchPresence,
                                          .companionPresence = *m_companionNotchPresence,
                                          .placement = *m_placement,
                                          .rest = *m_companionRest,
                                          .community = *m_communityChatController,
                                          .swap = *m_companionSwap,
                                          .removal = *m_companionRemoval,
                                          .reminders = *m_queuedRestReminders,
                                          .parts = {.placement = m_placement.get(),
                                                    .notch = m_animationParts->notch(),
                                                    .rest = m_companionRest.get(),
                                                    .playback = m_companionPlayback.get(),
                                                    .resolution = m_animationResolution.get(),
                                                    .speaker = m_speechController.get(),
                                                    .speechCapture = m_speechCapture.get(),
                                                    .locomotion = m_desktopLocomotion.get(),
                                                    .status = m_status.get(),
                                                    .settings = m_settings.get(),
                                                    .floats = m_progressionDisplay.get(),
                                                    .notchSurface = m_notchPlacement.get()}});
    m_speechController->neighbours().autonomy = m_speechAutonomy.get();
    m_ambientCommentaryFacts->setAutonomy(m_speechAutonomy.get());
    m_desktopInteraction->setTapPorts({.consumers = nullptr,
                                       .stage = m_desktopTapStage.get(),
                                       .poke = m_desktopTapStage.get(),
                                       .radial = m_desktopTapStage.get(),
                                       .menuPanel = nullptr,
                                       .resolution = m_animationResolution.get(),
                                       .random = &env.random});
    wireDesktopInteractionTaps(*m_desktopInteraction, *m_settings, *m_access, *m_companionScene);
    wireDesktopInteractionPointer({.interaction = *m_desktopInteraction,
                                   .platform = env.platform,
                                   .random = env.random,
                                   .reactions = m_animationParts->landings()},
                                  {.placement = m_placement.get(),
                                   .locomotion = m_desktopLocomotion.get(),
                                   .landing = m_desktopLanding.get(),
                                   .pickupHold = m_desktopPickupHold.get(),
                                   .perch = m_desktopSnapPerch.get(),
                                   .snapPreview = m_desktopSnapPreview.get(),
                                   .catalog = m_desktopSpatialCatalog.get(),
                                   .gags = m_desktopGags.get(),
                                   .reminderRest = m_reminderRestInterruption.get(),
                                   .reports = m_desktopDragReports.get(),
                                   .displays = m_desktopDragDisplays.get()});
    m_orbitalPatting->setPorts({.figureNormalizedBounds = [interaction = m_desktopInteraction.get()] {
        return interaction->desktopFigureNormalizedBounds();
    }});
    // [parts: wiring] hand-overs between parts built above, add yours above this line
}

} // namespace plumora

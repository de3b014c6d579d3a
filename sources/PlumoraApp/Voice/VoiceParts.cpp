#include "PlumoraApp/Voice/VoiceParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Browser/BrowserParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/VoiceStageLayerRows.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QDir>

#include <algorithm>

namespace plumora {

namespace {

constexpr double maximumBubbleWidth = 236;

// Fewer than three lines in the desktop bubble, laid out as the stage draws it.
RealtimeVoiceReplyText::BubbleFit desktopBubbleFit()
{
    // Made at the first reply: the font needs the running application.
    struct Layout
    {
        std::shared_ptr<const BubbleTextLayoutMeasurer> measurer;
        std::optional<BubbleSizingPolicy> policy;
    };
    auto layout = std::make_shared<Layout>();
    return [layout](const QString& text) {
        const BubbleSizingConstants constants = BubbleSizingConstants::desktop();
        if (!layout->measurer) {
            layout->measurer = BubbleTextLayoutMeasurer::desktopBubble();
            layout->policy.emplace(constants, BubbleTextLayoutMeasurer::shared(layout->measurer));
        }
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return true;
        const double width = layout->policy->idealBubbleWidth(trimmed, maximumBubbleWidth);
        const double contentWidth =
            std::max(width - constants.horizontalAllowance, constants.smallestContentWidth);
        return layout->measurer->measure(trimmed, contentWidth).lineCount < 3;
    };
}

} // namespace

VoiceParts::Needs
VoiceParts::Needs::from(const AppCommonParts& common, ChatParts& chatParts, CompanionParts& companionParts,
                        ProgressionParts& progressionParts, SpeechParts& speechParts, MenuParts& menuParts,
                        AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                        DesktopResponsesParts& desktopResponsesParts,
                        DesktopLocomotionParts& desktopLocomotionParts, GagsParts& gagsParts,
                        DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts,
                        SettingsPageParts& settingsPageParts, BrowserParts& browserParts,
                        const CompanionPromptIntegrations& integrations, VoicePushToTalk& pushToTalk)
{
    return Needs{.env = common.env,
                 .backendClients = common.backendClients,
                 .access = common.access,
                 .companionScene = common.companionScene,
                 .menu = *menuParts.menu,
                 .status = common.status,
                 .desktopChat = *companionParts.desktopChat,
                 .playback = *companionParts.companionPlayback,
                 .animationResolution = *companionParts.animationResolution,
                 .conversationBeats = *companionParts.animationParts->conversation(),
                 .speechState = *speechParts.companionSpeech,
                 .chatTurn = *chatTurnParts.turn,
                 .chatTurnRealtimeVoice = *chatTurnParts.turnRealtimeVoice,
                 .userState = common.userState,
                 .chatSession = chatParts.chatSession.get(),
                 .naming = chatTurnParts.chatNaming.get(),
                 .questContent = progressionParts.chatQuestContent.get(),
                 .shortTermMemory = &chatParts.chatServices->shortTermMemory(),
                 .progression = progressionParts.progression.get(),
                 .toolCatalog = chatParts.chatServices->toolCatalog(),
                 .missionRecorder = progressionParts.progression.get(),
                 .settings = common.settings,
                 .signIn = *accountParts.account,
                 .speechCapture = *speechParts.speechCapture,
                 .companionRest = *desktopResponsesParts.companionRest,
                 .desktopContext = *desktopAutonomyParts.desktopContext,
                 .stageState = *desktopStageParts.desktopStageState,
                 .talkativeness = *desktopResponsesParts.talkativeness,
                 .activities = *companionParts.animationParts->activities(),
                 .integrations = integrations,
                 .companionPrompt = *speechParts.systemPrompt,
                 .pushToTalk = pushToTalk,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .autonomy = *desktopAutonomyParts.autonomy,
                 .locomotion = *desktopLocomotionParts.desktopLocomotion,
                 .doruCall = *gagsParts.doruCall,
                 .doomscrollSwarm = *gagsParts.doomscrollSwarm,
                 .brainrotMusic = *gagsParts.brainrotMusic,
                 .settingsPage = *settingsPageParts.page,
                 .browserAgent = *browserParts.session};
}

VoiceParts::VoiceParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    authProvider = std::make_shared<SupabaseRealtimeVoiceAuthProvider>(
        needs.backendClients.client(BackendAdapter::realtimeVoice), env.diagnostics);
    descriptorBroker = std::make_unique<RealtimeVoiceDescriptorBroker>(RealtimeVoiceDescriptorBroker::Parts{
        .provider = authProvider, .clock = env.clock, .random = env.random});
    onboardingHandoff = std::make_unique<RealtimeVoiceOnboardingHandoff>();
    composeConversation(needs);
    composeWakeWord(needs);
    needs.settingsPage.wakeWord()->attach(wakeWord.get());
    if (controller)
        gagReactions = std::make_unique<RealtimeVoiceGagReactions>(
            RealtimeVoiceGagReactions::Parts{.voice = *controller,
                                             .doruCall = needs.doruCall,
                                             .doomscrollSwarm = needs.doomscrollSwarm,
                                             .brainrotMusic = needs.brainrotMusic,
                                             .companionScene = needs.companionScene,
                                             .desktopStage = needs.desktopStage,
                                             .locomotion = needs.locomotion});
    researchUpdates = std::make_unique<RealtimeVoiceResearchUpdates>(
        RealtimeVoiceResearchUpdates::Parts{.browserAgent = needs.browserAgent, .voice = controller.get()});
}

void VoiceParts::composeConversation(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    if (env.configuration.featureFlags.voiceAgent != PlumoraFeatureAvailability::enabled)
        return;
    prewarm = std::make_unique<RealtimeVoicePrewarm>(
        RealtimeVoicePrewarm::Parts{.broker = *descriptorBroker,
                                    .access = needs.access,
                                    .companionScene = needs.companionScene,
                                    .menu = needs.menu,
                                    .onboarding = *onboardingHandoff});
    turns =
        std::make_unique<RealtimeVoiceTurns>(RealtimeVoiceTurns::Needs{.clock = env.clock,
                                                                       .userState = needs.userState,
                                                                       .companionScene = needs.companionScene,
                                                                       .chat = needs.desktopChat,
                                                                       .turn = needs.chatTurn,
                                                                       .session = needs.chatSession,
                                                                       .naming = needs.naming,
                                                                       .questContent = needs.questContent,
                                                                       .diagnostics = env.diagnostics});
    if (!env.platform.audioCapture || !env.platform.audio || !env.platform.permissions)
        return;
    audio = std::make_unique<VoiceConversationAudioGraph>(
        VoiceConversationAudioGraph::Parts{.capture = *env.platform.audioCapture,
                                           .output = *env.platform.audio,
                                           .clock = env.clock,
                                           .diagnostics = env.diagnostics});
    controller = std::make_unique<RealtimeVoiceController>(RealtimeVoiceController::Needs{
        .broker = *descriptorBroker,
        .provider = authProvider,
        .prewarm = *prewarm,
        .access = needs.access,
        .companionScene = needs.companionScene,
        .status = needs.status,
        .chat = needs.desktopChat,
        .desktopStage = needs.desktopStage,
        .autonomy = needs.autonomy,
        .locomotion = needs.locomotion,
        .onboarding = *onboardingHandoff,
        .playback = needs.playback,
        .resolution = needs.animationResolution,
        .beats = needs.conversationBeats,
        .speechState = needs.speechState,
        .turns = *turns,
        .userState = needs.userState,
        .features = env.configuration.featureFlags,
        .permissions = *env.platform.permissions,
        .partnerPackIDs = env.configuration.runtimeConfig.partnerPackIDs.value_or(std::vector<QString>{}),
        .partnerVoiceID = env.configuration.runtimeConfig.partnerVoiceID,
        .progression = needs.progression,
        .chatSession = needs.chatSession,
        .shortTermMemory = needs.shortTermMemory,
        .integrations = needs.integrations,
        .companionPrompt = needs.companionPrompt,
        .talkativeness = needs.talkativeness,
        .activities = needs.activities,
        .analytics = env.analytics,
        .bubbleFits = desktopBubbleFit(),
        .session = {.audio = *audio,
                    .clock = env.clock,
                    .diagnostics = env.diagnostics,
                    .toolCatalog = needs.toolCatalog,
                    .missionRecorder = needs.missionRecorder,
                    .agentOverride =
                        RealtimeVoiceSessionService::agentOverrideFrom(env.configuration.runtimeConfig),
                    .secrets = env.platform.secrets.get()}});
    m_chatTurnVoiceJoined =
        std::make_unique<ChatTurnRealtimeVoiceRelay::Joined>(needs.chatTurnRealtimeVoice, *controller);
}

void VoiceParts::composeWakeWord(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    wakeWordSurroundings = std::make_unique<WakeWordAppSurroundings>(
        WakeWordAppSurroundings::Needs{.companionScene = needs.companionScene,
                                       .access = needs.access,
                                       .permissions = env.platform.permissions.get(),
                                       .speechCapture = needs.speechCapture,
                                       .realtime = controller.get(),
                                       .rest = needs.companionRest,
                                       .context = needs.desktopContext,
                                       .stage = needs.stageState});
    m_resources = PlumoraAppResourceBundle::locate(PlumoraAppResourceBundle::candidateFolders());
    keywordSpotting = std::make_unique<KeywordSpotterModule>(KeywordSpotterModule::defaultPath());
    wakeWordSpotters = std::make_unique<WakeWordSpotterFactory>(
        WakeWordSpotterFactory::Parts{.capture = env.platform.audioCapture.get(),
                                      .library = *keywordSpotting,
                                      .diagnostics = env.diagnostics});
    QObject::connect(wakeWordSpotters.get(), &WakeWordSpotterFactory::wakeWordHeard, wakeWordSpotters.get(),
                     [this] { answerWakeWord(); });
    wakeWord = std::make_unique<WakeWordListening>(
        WakeWordListening::Needs{.settings = needs.settings,
                                 .defaults = env.defaults,
                                 .status = needs.status,
                                 .signIn = needs.signIn,
                                 .surroundings = *wakeWordSurroundings,
                                 .services = *wakeWordSpotters,
                                 .diagnostics = env.diagnostics,
                                 .environment = env.processEnvironment,
                                 .home = QDir::homePath(),
                                 .resources = m_resources ? &*m_resources : nullptr});
    surface =
        std::make_unique<VoiceSessionSurface>(VoiceSessionSurface::Needs{.clock = env.clock,
                                                                         .realtime = controller.get(),
                                                                         .speechCapture = needs.speechCapture,
                                                                         .turn = needs.chatTurn,
                                                                         .chat = needs.desktopChat,
                                                                         .wakeWord = *wakeWord});
    WakeWordListening* listening = wakeWord.get();
    // Another companion: another threshold, maybe another wake word.
    QObject::connect(&needs.companionScene, &CompanionSceneModel::selectedPackChanged, listening,
                     [listening] {
                         Q_EMIT listening->thresholdChanged();
                         listening->scheduleWakeWordSync();
                     });
    // A conversation keeps the service but stops what is pending; its end lets listening resume.
    if (controller)
        QObject::connect(controller.get(), &RealtimeVoiceController::activeChanged, listening,
                         [listening, voice = controller.get()] {
                             if (voice->isActive())
                                 listening->stopWakeWordListening(false);
                             else
                                 listening->scheduleWakeWordSync();
                         });
    // Signing out lets the service go at once.
    QObject::connect(&needs.access, &AccessModel::companionFeaturesUnlockedChanged, listening,
                     [listening, &access = needs.access] {
                         if (access.companionFeaturesUnlocked())
                             listening->scheduleWakeWordSync();
                         else
                             listening->stopWakeWordListening(true);
                     });
    // Speech input starting or ending takes the microphone or gives it back.
    QObject::connect(&needs.speechCapture, &SpeechCaptureSession::desktopIsListeningChanged, listening,
                     &WakeWordListening::resyncWakeWordListening);
    QObject::connect(&needs.speechCapture, &SpeechCaptureSession::desktopContinuousListeningChanged,
                     listening, &WakeWordListening::resyncWakeWordListening);
    QObject::connect(&needs.desktopContext, &DesktopContextMonitor::browserAwarenessOutcomeChanged, listening,
                     &WakeWordListening::scheduleWakeWordSync);
    QObject::connect(&needs.settings, &AppSettingsModel::featureFlagsChanged, listening,
                     &WakeWordListening::scheduleWakeWordSync);
    QObject::connect(&needs.settings, &AppSettingsModel::permissionStatusesChanged, listening,
                     &WakeWordListening::scheduleWakeWordSync);
    // The notch, a queued reminder or rest, an onboarding: the stage re-evaluates on each. Only a
    // change of the window schedules, not every evaluation.
    QObject::connect(
        &needs.stageState, &DesktopCompanionStageState::evaluated, listening,
        [listening, surroundings = wakeWordSurroundings.get(), open = std::optional<bool>()]() mutable {
            const bool now = surroundings->listeningWindowOpen();
            if (open == now)
                return;
            open = now;
            listening->scheduleWakeWordSync();
        });
    showVoiceSessionOnStage(needs);
    chord = std::make_unique<VoiceChordToggle>(VoiceChordToggle::Needs{
        .clock = env.clock,
        .companionScene = needs.companionScene,
        .realtime = controller.get(),
        .surface = *surface,
        .speechCapture = needs.speechCapture,
        .pushToTalk = needs.pushToTalk,
        .partnerPackIDs = env.configuration.runtimeConfig.partnerPackIDs.value_or(std::vector<QString>{})});
    // The program starts with the user's stored switch.
    listening->scheduleWakeWordSync();
}

void VoiceParts::showVoiceSessionOnStage(const Needs& needs)
{
    DesktopCompanionStageState& stage = needs.stageState;
    const std::vector<QString> partners =
        needs.env.configuration.runtimeConfig.partnerPackIDs.value_or(std::vector<QString>{});
    std::optional<QUrl> trumpet;
    if (m_resources)
        trumpet = m_resources->url(QStringLiteral("VoiceTrumpet"), QStringLiteral("png"),
                                   QStringLiteral("VoiceTrumpet"));
    if (!trumpet && m_resources)
        trumpet = m_resources->url(QStringLiteral("VoiceTrumpet"), QStringLiteral("png"));
    overlay = std::make_unique<VoiceOverlayModel>(needs.env.clock, trumpet.value_or(QUrl()));
    QObject::connect(overlay.get(), &VoiceOverlayModel::voiceSessionSurfaceEndRequested, surface.get(),
                     &VoiceSessionSurface::end);
    if (RealtimeVoiceController* voice = controller.get())
        QObject::connect(overlay.get(), &VoiceOverlayModel::realtimeVoiceSessionEndRequested, voice,
                         &RealtimeVoiceController::end);
    stageLayers =
        std::make_unique<VoiceStageLayers>(VoiceStageLayers::Parts{.voice = *overlay, .stage = stage});
    VoiceStageLayerRows::add(stage.layers(), *stageLayers);
    // What the stage does while a conversation runs: a realtime one holds the companion, and the
    // head bubble hangs from the trumpet while it stands in.
    const auto show = [&stage, &scene = needs.companionScene, partners, surface = surface.get(),
                       voice = controller.get(), layers = stageLayers.get()] {
        const bool realtime = voice && voice->isActive();
        const CompanionPack* pack = scene.selectedPack();
        layers->setSession({.realtimeActive = realtime,
                            .speechCaptureActive = surface->speechCaptureVoiceSessionActive(),
                            .packUsesTrumpet = pack && std::find(partners.begin(), partners.end(),
                                                                 pack->id().toLower()) != partners.end()});
        DesktopStageFacts facts = stage.facts();
        facts.liveConversationHoldsCompanion = realtime;
        facts.headBubbleHangsFromCorner = layers->trumpetStandsIn();
        stage.setFacts(facts);
    };
    QObject::connect(surface.get(), &VoiceSessionSurface::changed, &stage, show);
    QObject::connect(&needs.companionScene, &CompanionSceneModel::selectedPackChanged, &stage, show);
    const auto follow = [model = overlay.get(), surface = surface.get(), voice = controller.get(),
                         &capture = needs.speechCapture] {
        const bool realtime = voice && voice->isActive();
        model->setFlags({.surfaceActive = surface->active(),
                         .surfaceConnected = surface->voiceSessionSurfaceConnected(),
                         .realtimeActive = realtime,
                         .realtimeConnected = realtime && voice->isConnected(),
                         .listening = realtime && voice->isListening()});
        model->setInputLevel(realtime ? voice->inputLevel() : capture.desktopSpeechInputLevel());
    };
    QObject::connect(surface.get(), &VoiceSessionSurface::changed, overlay.get(), follow);
    QObject::connect(&needs.speechCapture, &SpeechCaptureSession::desktopSpeechInputLevelChanged,
                     overlay.get(), follow);
    if (controller) {
        QObject::connect(controller.get(), &RealtimeVoiceController::listeningChanged, overlay.get(), follow);
        QObject::connect(controller.get(), &RealtimeVoiceController::inputLevelChanged, overlay.get(),
                         follow);
    }
    follow();
    show();
}

void VoiceParts::answerWakeWord()
{
    // The name said while a conversation already runs is part of it.
    if (!chord || (controller && controller->isActive()) || (surface && surface->active()))
        return;
    chord->toggle();
}

VoiceParts::~VoiceParts() = default;

} // namespace plumora

#pragma once

// A desktop chat turn end to end: the real controller, chat model, stage, session and encrypted
// history on a virtual clock, the real conversation service against the loopback backend, the
// real gates and user (access, account, user state, placement, overlay, prompt) of a signed-in
// user in front of a visible companion, and recording fakes for the parts a turn reaches through
// its ports.

#include "ChatTurnFakes.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountChatStepsRelay.h"
#include "PlumoraApp/Account/AccountCompanionPickerRelay.h"
#include "PlumoraApp/Account/AccountCompanionStepsRelay.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountOnboardingStepsRelay.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/ChatStreamTestSupport.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/MacAgentToolCatalogRelay.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/NotchPresenceControlRelay.h"
#include "PlumoraApp/Desktop/Placement/PlacementGiftDeliveriesRelay.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSourceRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Progression/ChatQuestContentDetection.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/UnpaidRewards.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Speech/CompanionPromptIntegrationsRelay.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/ContextReferencePointsRelay.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateService.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/BackendChatStreamScript.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TemporaryHome.h"

namespace plumora::testing {

class CountingMemory final : public PlumoraMemoryServicing
{
public:
    QCoro::Task<bool> submitBatchIfNeeded(qint64, std::vector<PersistedChatMessage>, int, QString,
                                          QString) override
    {
        ++batches;
        co_return false;
    }
    void cancelPendingWrites() override { ++cancels; }
    int batches = 0;
    int cancels = 0;
};

class CountingSummary final : public PlumoraShortTermMemoryServicing
{
public:
    QCoro::Task<> summarizeIfNeeded(std::vector<PersistedChatMessage>, int, QString, QString) override
    {
        ++summaries;
        co_return;
    }
    std::optional<QString> currentSummary(const QString&, const QString&) const override
    {
        return std::nullopt;
    }
    int summaries = 0;
};

class DesktopChatTurnTest : public BackendTest
{
protected:
    static inline const QString user = QStringLiteral("user-1");
    static inline const QString companion = QStringLiteral("vavad");

    using ChatClient = std::function<std::shared_ptr<BackendClient>(QNetworkAccessManager&, Clock&)>;

    DesktopChatTurnTest()
        : DesktopChatTurnTest([this](QNetworkAccessManager&, Clock&) { return signedInClient(); })
    {
    }
    // The turns go out through the client `chatClient` makes on the test's network and clock; by
    // default the loopback backend's signed-in one. It runs while this fixture is being built, so
    // a derived fixture hands in what it needs of itself, not its own `this`.
    explicit DesktopChatTurnTest(const ChatClient& chatClient) : client(chatClient(network, clock))
    {
        catalog.schemas = {FakeToolCatalog::tool(QStringLiteral("calendar_read"))};
        userState.setSelectedPackID(companion);
        selectVavad();
        waitForTaskResult(session.loadMessages(user, companion));
    }

    void selectVavad() { scene.setSelectedPack(desktopTestPack(companion, QStringLiteral("Vavad"))); }
    void signOut()
    {
        const PlumoraUserProfile guest;
        access.setUserProfile(guest);
        access.setAppAccessState(AccessModel::resolveAppAccessState(guest, false));
    }
    void setFlags(const std::function<void(PlumoraFeatureFlags&)>& change)
    {
        PlumoraFeatureFlags flags = settings.featureFlags();
        change(flags);
        settings.setFeatureFlags(flags);
    }

    // Types `text` into the composer and sends it; returns once the reply task runs.
    void submit(const QString& text)
    {
        chat.setDesktopChatDraft(text);
        waitForTask(controller.submitDesktopChat(std::nullopt));
    }
    bool waitForReplyEnd()
    {
        return waitUntil([&] { return !chat.desktopConversationPending(); });
    }

    QStringList bubbleTexts() const
    {
        QStringList texts;
        for (const DesktopChatBubble& bubble : chat.desktopChatBubbles())
            texts << bubble.text;
        return texts;
    }
    std::vector<DesktopChatBubble::Role> bubbleRoles() const
    {
        std::vector<DesktopChatBubble::Role> roles;
        for (const DesktopChatBubble& bubble : chat.desktopChatBubbles())
            roles.push_back(bubble.role);
        return roles;
    }
    QString preview() const { return chat.replyPreviewText(); }
    // The events the turn recorded under "chat", by message.
    std::vector<RecordedDiagnostic> chatEvents(const QString& message) const
    {
        std::vector<RecordedDiagnostic> found;
        for (const RecordedDiagnostic& event : sink.events) {
            if (event.category == QLatin1String("chat") && event.message == message)
                found.push_back(event);
        }
        return found;
    }
    // The stored conversation, read back through a fresh store as after a restart.
    std::vector<PersistedChatMessage> storedLines()
    {
        waitForTask(session.flushPendingAppends());
        ChatHistoryKeychain freshKeychain({.secrets = secrets});
        LocalCompanionChatStore fresh(
            {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
             .keychain = freshKeychain,
             .clock = clock});
        return waitForTaskResult(fresh.loadMessages(user, companion, std::nullopt));
    }

    TemporaryHome home;
    RecordingReportSink sink;
    PlumoraDiagnosticsStore diagnostics{home.paths(), &sink};
    FakeToolCatalog catalog;
    // The conversation's tools, joined to `catalog` as the tools subsystem would; a test resets
    // the join to run without tools.
    MacAgentToolCatalogRelay tools;
    std::optional<MacAgentToolCatalogRelay::Joined> catalogJoined{std::in_place, tools, catalog};
    std::shared_ptr<BackendClient> client;
    PlumoraFeatureFlags conversationFlags = screenQuestionsOff();
    SystemUserCalendar calendar;
    CompanionConversationService service{{.client = client,
                                          .clock = clock,
                                          .calendar = calendar,
                                          .featureFlags = conversationFlags,
                                          .toolCatalog = tools}};

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppSettingsModel settings{{.defaults = *defaults}};
    AppStatusModel status{nullptr};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay, .settings = &settings}};
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};

    SimSecretStore secrets;
    std::shared_ptr<ChatHistoryDisk> disk =
        std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport());
    ChatHistoryKeychain keychain{{.secrets = secrets}};
    LocalCompanionChatStore store{{.disk = disk, .keychain = keychain, .clock = clock}};
    CompanionChatSessionController session{
        {.store = store, .cloudStore = nullptr, .clock = clock, .diagnostics = &diagnostics}};
    CountingMemory memory;
    CountingSummary summary;

    SeededRandomSource random{7};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = random}};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
    CompanionAnimationParts animation{{.scene = scene,
                                       .playback = playback,
                                       .resolution = resolution,
                                       .chat = chat,
                                       .clock = clock,
                                       .random = random,
                                       .diagnostics = nullptr},
                                      nullptr};
    CompanionSpeechStateModel speechState;
    // Nothing joins: the speech part gets the answers of a desktop without its neighbours.
    CompanionSpeechPlacementRelay speechPlacement;
    CompanionThoughtSpeechGenerationRelay thoughtGeneration;
    CompanionSpeechAutonomyRelay speechAutonomy;
    CompanionSpeechController speech{{.clock = clock,
                                      .scene = scene,
                                      .playback = playback,
                                      .resolution = resolution,
                                      .animation = animation,
                                      .state = speechState,
                                      .settings = settings,
                                      .chat = chat,
                                      .placement = speechPlacement,
                                      .thoughts = thoughtGeneration,
                                      .autonomy = speechAutonomy}};
    CompanionIdentityStore identity{*defaults};
    AccessModel access{PlumoraUserProfile{.id = user, .isAuthenticated = true}, false, clock.now()};
    ShopStateModel shop;
    NookPresentationModel nook{{.clock = clock, .overlay = overlayRelay}};
    CommunityChatStateModel communityChat{{.access = access, .settings = settings}};
    MenuRoutingRelays menuRelays;
    MenuRoutingModel menu{{.clock = clock,
                           .defaults = *defaults,
                           .access = access,
                           .settings = settings,
                           .shop = shop,
                           .nook = nook,
                           .communityChat = communityChat,
                           .overlay = overlayRelay,
                           .relays = menuRelays}};
    // No backend: the community chat never connects; no page, companion or notch is joined.
    CommunityChatRelays communityRelays;
    CommunityChatController communityChatController{{.clock = clock,
                                                     .random = random,
                                                     .state = communityChat,
                                                     .access = access,
                                                     .settings = settings,
                                                     .status = status,
                                                     .relays = communityRelays}};
    // Never asked: the gate is off here.
    PlumoraAppAccessGateService accessGate{{.baseURL = std::nullopt, .clock = clock}};
    AccountCompanionStepsRelay noCompanionSteps;
    AccountOnboardingStepsRelay noOnboardingSteps;
    AccountCompanionPickerRelay noPicker;
    AccountChatStepsRelay noChatSteps;
    AccountModel account{{.clock = clock,
                          .access = access,
                          .status = status,
                          .menu = menu,
                          .communityChat = communityChatController,
                          .communityChatState = communityChat,
                          .appAccessGate = accessGate,
                          .overlay = overlayRelay,
                          .companion = noCompanionSteps,
                          .onboarding = noOnboardingSteps,
                          .companionPicker = noPicker,
                          .chat = noChatSteps,
                          .configuration = {}}};
    UserStateModel userState{{.clock = clock, .defaults = *defaults, .initialStateUserKey = user}};
    UnpaidProgression unpaidProgression{clock, random, userState, settings};
    ProgressionModel& progression = unpaidProgression.progression;
    DesktopFigureSettling settling{{stage, scene, playback, resolution}};
    // Records the thoughts, throws and rest transitions a turn starts; none is driven here.
    Journal performanceJournal;
    FakePerformances performances{performanceJournal};
    // The figure counts as shown whatever the scene holds, so a turn without a pack gets past
    // the visibility gate.
    FakeConditions conditions;
    // No autonomy joins: the parts get the answers of a desktop without it.
    DesktopAutonomyRelay autonomy;
    DesktopAutonomyRequests autonomyRequests;
    DesktopResponseController responses{{stage, scene, chat, playback, status, *animation.conversation(),
                                         settling, performances, autonomy, conditions}};
    DesktopLandingController landing{{stage, scene, chat, playback, responses, status, random,
                                      *animation.landings(), *animation.conversation(), settling,
                                      performances, performances, autonomy, autonomyRequests}};
    WordOfDayLanguageSourceRelay wordOfDayLanguage;
    TalkativenessModel talkativeness{
        {stage, scene, chat, responses, status, *defaults, speech, account, wordOfDayLanguage}};
    PlacementGiftDeliveriesRelay giftDeliveries;
    // No autonomy joins: a move asks for the crown through the requests.
    NotchPresenceControlRelay notchPresence;
    PlacementModel placement{{.stage = stage,
                              .scene = scene,
                              .playback = playback,
                              .status = status,
                              .defaults = *defaults,
                              .random = random,
                              .resolution = resolution,
                              .animation = animation,
                              .landing = landing,
                              .responses = responses,
                              .talkativeness = talkativeness,
                              .chat = chat,
                              .nook = nook,
                              .speech = speech,
                              .speechControl = speech,
                              .registration = account,
                              .settling = settling,
                              .settings = settings,
                              .listening = performances,
                              .rest = performances,
                              .autonomyRequests = autonomyRequests,
                              .notchPresence = notchPresence,
                              .giftDeliveries = giftDeliveries}};
    RenderClockTestStage renderStage;
    RenderClock renderClock{{.clock = clock, .stage = renderStage}};
    DesktopOverlayPlacement overlay{{.stage = stage,
                                     .renderClock = renderClock,
                                     .placement = placement,
                                     .scene = scene,
                                     .nook = nook,
                                     .settings = settings,
                                     .settling = settling,
                                     .conditions = conditions,
                                     .autonomyRequests = autonomyRequests}};
    CompanionAvailabilityPolicy availability;
    DesktopInteractionGuard guard{
        {.conditions = conditions, .overlay = overlay, .availability = availability, .status = status}};
    // Nothing joined: no remembered contexts, no integrations line.
    ContextReferencePointsRelay promptContext;
    CompanionPromptIntegrationsRelay promptIntegrations;
    CompanionSystemPromptSource prompt{{.clock = clock,
                                        .access = access,
                                        .settings = settings,
                                        .scene = scene,
                                        .identity = identity,
                                        .speech = speech,
                                        .activities = *animation.activities(),
                                        .desktopContext = promptContext,
                                        .integrations = promptIntegrations}};
    PlumoraFeatureFlags features;

    FakeChatTurnHost host;
    FakeChatTurnAutonomy turnAutonomy;
    FakeChatTurnListening listening;
    // Unjoined unless a test joins its own.
    ChatTurnQuestKnockRelay turnQuestKnock;
    ChatTurnRealtimeVoiceRelay turnRealtimeVoice;
    ChatTurnOnboardingSeedRelay turnOnboardingSeed;
    ChatTurnIntegrationsRelay turnIntegrations;
    // Not set up: it ignores every capture unless a test sets it up.
    AnalyticsServiceDouble analyticsBackend;
    PostHogAnalyticsService analytics{
        AnalyticsSettings{QStringLiteral("phc_project"), analyticsBackend.host() + "/"}, network, clock,
        TelemetryScrubber(TelemetryScrubber::Identity{"/home/wren", "wren"})};
    CompanionChatNaming naming{{.host = progression, .identity = identity, .clock = clock}};
    ChatQuestContentDetection questContent{{.progression = progression,
                                            .userState = userState,
                                            .settings = settings,
                                            .dance = *animation.dance()}};
    DesktopChatTurnController controller{{.clock = clock,
                                          .chat = chat,
                                          .stage = stage,
                                          .status = status,
                                          .settings = settings,
                                          .scene = scene,
                                          .guard = guard,
                                          .access = access,
                                          .account = account,
                                          .placement = placement,
                                          .userState = userState,
                                          .progression = progression,
                                          .naming = naming,
                                          .questContent = questContent,
                                          .prompt = prompt,
                                          .overlay = overlay,
                                          .features = features,
                                          .session = &session,
                                          .conversation = &service,
                                          .memory = &memory,
                                          .shortTermMemory = &summary,
                                          .diagnostics = &diagnostics,
                                          .analytics = &analytics,
                                          .autonomy = turnAutonomy,
                                          .questKnock = turnQuestKnock,
                                          .realtimeVoice = turnRealtimeVoice,
                                          .onboardingSeed = turnOnboardingSeed,
                                          .integrations = turnIntegrations,
                                          .listening = listening,
                                          .capture = host,
                                          .speaker = host,
                                          .beats = host,
                                          .speakingPose = host,
                                          .chatReactions = host,
                                          .activityWindDown = host}};
};

} // namespace plumora::testing

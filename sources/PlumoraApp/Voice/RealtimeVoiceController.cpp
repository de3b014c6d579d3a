#include "PlumoraApp/Voice/RealtimeVoiceController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"
#include "PlumoraApp/Voice/RealtimeVoicePrompt.h"
#include "PlumoraApp/Voice/RealtimeVoiceReplyText.h"
#include "PlumoraApp/Voice/RealtimeVoiceTurns.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"
#include "PlumoraServices/Voice/ElevenLabsAgentMessages.h"
#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

const QString voiceCategory = QStringLiteral("voice");

} // namespace

RealtimeVoiceController::RealtimeVoiceController(Needs needs, QObject* parent)
    : QObject(parent), m_needs(std::move(needs)),
      m_watchdog({.clock = m_needs.session.clock, .conversation = *this}, this),
      m_bubbles({.clock = m_needs.session.clock,
                 .chat = m_needs.chat,
                 .fits = m_needs.bubbleFits,
                 .conversation = *this},
                this),
      m_mouth({.clock = m_needs.session.clock,
               .scene = m_needs.companionScene,
               .playback = m_needs.playback,
               .resolution = m_needs.resolution,
               .beats = m_needs.beats,
               .speechState = m_needs.speechState,
               .conversation = *this},
              this),
      m_startTask(m_needs.session.clock, this, QStringLiteral("realtime voice start"))
{
    // A conversation belongs to the account and the companion that started it.
    connect(&m_needs.access, &AccessModel::userProfileChanged, this, [this] {
        if (m_active && !m_needs.access.isAuthenticated())
            end();
    });
    connect(&m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, this, [this] {
        if (m_active && m_needs.prewarm.companionID() != m_companionID)
            end();
    });
    // The companion going up into the notch leaves the conversation.
    connect(&m_needs.companionScene, &CompanionSceneModel::stateChanged, this,
            [this, placement = m_needs.companionScene.activePlacement()]() mutable {
                const CompanionPlacement now = m_needs.companionScene.activePlacement();
                const bool movedToNotch = placement != now && now == CompanionPlacement::notch;
                placement = now;
                if (m_active && movedToNotch)
                    end();
            });
    connect(&m_needs.companionScene, &CompanionSceneModel::companionPlaybackChanged, this,
            &RealtimeVoiceController::followCompanionActivity);
    connect(this, &RealtimeVoiceController::connectedChanged, this,
            &RealtimeVoiceController::followCompanionActivity);
}

RealtimeVoiceController::~RealtimeVoiceController()
{
    if (m_service)
        m_service->end(QStringLiteral("session_ended"));
}

namespace {

bool listsPartner(const std::vector<QString>& partners, const QString& companionID)
{
    return std::find(partners.begin(), partners.end(), companionID.toLower()) != partners.end();
}

} // namespace

bool RealtimeVoiceController::isPartnerPack(const QString& companionID) const
{
    return listsPartner(m_needs.partnerPackIDs, companionID);
}

bool RealtimeVoiceController::packSupportsRealtimeVoice(const CompanionPack* pack,
                                                        const std::vector<QString>& partnerPackIDs)
{
    if (!pack)
        return false;
    if (listsPartner(partnerPackIDs, pack->id()))
        return true;
    if (!pack->service())
        return false;
    const std::optional<QString> voiceID = pack->service()->realtimeVoiceID();
    return voiceID && !voiceID->trimmed().isEmpty();
}

bool RealtimeVoiceController::selectedPackSupportsRealtimeVoice() const
{
    return packSupportsRealtimeVoice(m_needs.companionScene.selectedPack(), m_needs.partnerPackIDs);
}

void RealtimeVoiceController::toggle()
{
    if (m_active) {
        end();
        return;
    }
    if (m_needs.permissions.status(PlumoraPrivacyPermission::microphone) == SystemPermissionStatus::denied) {
        handleMicUnavailable();
        return;
    }
    if (const CompanionPack* pack = m_needs.companionScene.selectedPack())
        start(pack->id());
}

bool RealtimeVoiceController::tellConnectedConversation(const QString& text)
{
    if (!m_active || !m_connected || !m_service)
        return false;
    // A conversation whose session is already gone takes nothing, and nothing else says it.
    m_service->sendContextualUpdate(text);
    return true;
}

void RealtimeVoiceController::handleMicUnavailable()
{
    Q_EMIT microphoneUnavailable();
    m_needs.status.setStatusMessage(QString::fromLatin1(cannotHearYou));
    m_needs.chat.appendDesktopChatBubble(DesktopChatBubble::Role::companion,
                                         QString::fromLatin1(cannotHearYou));
    if (m_active || m_service)
        endSoon();
}

void RealtimeVoiceController::start(const QString& companionID)
{
    // Refused in this order, without a word to the user (the feature is off where this controller
    // is not built at all); the journal keeps why, since a press that starts nothing looks
    // the same whatever the cause.
    const auto refuse = [this](const char* reason) {
        journal(PlumoraDiagnosticsLogLevel::info, QStringLiteral("realtime_voice_start_refused"),
                {{QStringLiteral("reason"), QString::fromLatin1(reason)}});
    };
    if (!selectedPackSupportsRealtimeVoice())
        return refuse("pack_without_voice");
    if (m_active || m_service)
        return refuse(m_active ? "already_active" : "session_still_closing");
    const CompanionPack* pack = m_needs.companionScene.selectedPack();
    if (pack->id() != companionID)
        return refuse("companion_changed");
    // The local agent answers signed-in callers only.
    if (!m_needs.access.isAuthenticated())
        return refuse("signed_out");

    StartRequest request{.generation = 0,
                         .companionID = companionID,
                         .displayName = pack->displayName(),
                         .usesOnboardingPrompt = m_needs.onboarding.standing().usesOnboardingPrompt};
    updatePromptDebug(request, QStringLiteral("start requested"), std::nullopt);
    setActive(true);
    setConnected(false);
    m_startedAt.reset();
    m_toolsInFlight = 0;
    m_companionID = companionID;
    m_needs.turns.beginConversation();
    m_mouth.resetMouthAnimationName();
    m_bubbles.cancelFallback();
    m_bubbles.forgetLastAudio();
    m_bubbles.reset();
    m_needs.desktopStage.setDesktopPresenceMessage(std::nullopt);
    m_needs.chat.setDesktopReplyPreviewMessage(std::nullopt);
    m_needs.speechState.stopCompanionSpeechPlayback(true);
    prepareFigure();
    if (m_needs.features.quests == PlumoraFeatureAvailability::enabled && m_needs.progression)
        m_needs.progression->recordMissionEvent(
            PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::voiceListeningStarted));

    request.generation = m_starts.advance();
    m_startTask.start([this, request](TaskContext) -> QCoro::Task<> {
        QCoro::Task<> starting = runStart(request);
        co_await std::move(starting);
    });
}

QCoro::Task<> RealtimeVoiceController::runStart(StartRequest request)
{
    Clock& clock = m_needs.session.clock;
    QPointer<RealtimeVoiceController> self(this);
    std::shared_ptr<RealtimeVoiceAuthProvider> provider = m_needs.provider;

    QCoro::Task<bool> asking = m_needs.permissions.requestAccess(PlumoraPrivacyPermission::microphone, true);
    const bool microphoneAllowed = co_await std::move(asking);
    if (!self || !m_starts.isCurrent(request.generation))
        co_return;
    if (!microphoneAllowed) {
        handleMicUnavailable();
        co_return;
    }
    const QDateTime tapAt = clock.now();

    QDateTime mark = clock.now();
    QCoro::Task<RealtimeVoiceDescriptorBroker::ConsumeResult> consuming =
        m_needs.broker.consume(request.companionID, request.usesOnboardingPrompt);
    RealtimeVoiceDescriptorBroker::ConsumeResult held = co_await std::move(consuming);
    if (!self)
        co_return;
    QString source = QStringLiteral("prewarmed");
    std::optional<RealtimeVoiceStartDescriptor> descriptor = std::move(held.descriptor);
    std::optional<QString> failure;
    if (!descriptor) {
        source = QStringLiteral("serial_fetch_") + RealtimeVoiceDescriptorBroker::missName(held.miss);
        // Only the mint counts as the descriptor's time on this road.
        mark = clock.now();
        try {
            QCoro::Task<RealtimeVoiceStartDescriptor> minting =
                provider->makeStartDescriptor(request.companionID, request.usesOnboardingPrompt);
            descriptor = co_await std::move(minting);
        } catch (const RealtimeVoiceAuthError& error) {
            failure = error.errorDescription();
        } catch (const std::exception&) {
        }
        if (!self)
            co_return;
    }
    if (!m_starts.isCurrent(request.generation))
        co_return;
    if (!descriptor) {
        failStart(request, failure);
        co_return;
    }
    const ElevenLabsAgentVoiceSession::ConnectTiming timing{
        .tapAt = tapAt, .descriptorMs = mark.msecsTo(clock.now()), .descriptorSource = source};
    launch(std::move(*descriptor), request, timing);
}

void RealtimeVoiceController::failStart(const StartRequest& request, const std::optional<QString>& message)
{
    Q_UNUSED(request);
    clearSessionState(m_connected);
    const bool named = message && !message->isEmpty();
    m_needs.status.setStatusMessage(named ? *message : QString::fromLatin1(genericStartFailure));
    if (named)
        m_needs.chat.appendDesktopChatBubble(DesktopChatBubble::Role::companion, *message);
}

QString RealtimeVoiceController::assemblePrompt(const RealtimeVoiceStartDescriptor& descriptor,
                                                const StartRequest& request,
                                                std::vector<CompanionChatTurn>& recentTurns) const
{
    RealtimeVoicePrompt::Inputs inputs;
    // The local backend mints no base prompt: the companion then speaks as it chats.
    inputs.basePrompt = descriptor.basePrompt;
    if (!inputs.basePrompt || inputs.basePrompt->trimmed().isEmpty())
        inputs.basePrompt = m_needs.companionPrompt.companionVoiceBasePrompt();
    inputs.displayName = request.displayName;
    // The question is the onboarding prompt's, and goes with its first conversation either way.
    inputs.usesOnboardingPrompt = request.usesOnboardingPrompt;
    if (request.usesOnboardingPrompt)
        inputs.handoffQuestion = m_needs.onboarding.takeQuestion();
    if (m_needs.chatSession)
        inputs.recentTurns = RealtimeVoicePrompt::recentTurns(m_needs.chatSession->canonicalMessages());
    if (const std::optional<QString>& userKey = m_needs.userState.stateUserKey();
        userKey && m_needs.shortTermMemory)
        inputs.memorySummary = m_needs.shortTermMemory->currentSummary(*userKey, request.companionID);
    for (const std::optional<QString>& line : {m_needs.integrations.composioIntegrationsPromptLine(),
                                               m_needs.talkativeness.wordOfDayLanguagePromptLine(),
                                               m_needs.activities.companionCurrentActivityPromptLine()})
        if (line)
            inputs.contextLines.append(*line);
    recentTurns = inputs.recentTurns;
    const RealtimeVoicePrompt::Assembled assembled = RealtimeVoicePrompt::assemble(inputs);
    if (assembled.basePromptMissing)
        journal(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("voice_base_prompt_missing"), {});
    return assembled.prompt;
}

void RealtimeVoiceController::launch(RealtimeVoiceStartDescriptor descriptor, const StartRequest& request,
                                     ElevenLabsAgentVoiceSession::ConnectTiming timing)
{
    std::vector<CompanionChatTurn> recentTurns;
    CompanionAgentProfile profile;
    profile.systemPrompt = assemblePrompt(descriptor, request, recentTurns);
    m_activityLine.started(m_needs.activities.companionCurrentActivityPromptLine());
    if (isPartnerPack(request.companionID)) {
        if (m_needs.partnerVoiceID && !m_needs.partnerVoiceID->trimmed().isEmpty())
            profile.voiceID = m_needs.partnerVoiceID->trimmed();
    } else if (const CompanionPack* pack = m_needs.companionScene.selectedPack();
               pack && pack->id() == request.companionID && pack->service()) {
        profile.voiceID = pack->service()->realtimeVoiceID();
    }
    MacAgentToolExecutionContext context{.companionID = request.companionID,
                                         .systemPrompt = profile.systemPrompt.value_or(QString()),
                                         .history = std::move(recentTurns),
                                         .memoryEnabled =
                                             m_needs.features.memory == PlumoraFeatureAvailability::enabled};
    updatePromptDebug(request, QStringLiteral("sent to provider"), profile);
    m_service = std::make_unique<RealtimeVoiceSessionService>(std::move(descriptor), std::move(profile),
                                                              std::move(context), timing, m_needs.session);
    QPointer<RealtimeVoiceController> self(this);
    m_service->setEventHandler([self, request](const RealtimeVoiceSessionEvent& event) {
        if (self)
            self->handleEvent(event, request.companionID, request.displayName);
    });
    m_needs.status.setStatusMessage(QString());
    if (m_needs.analytics)
        m_needs.analytics->captureVoiceSessionStarted(request.companionID, QStringLiteral("realtime"));
    m_service->start();
}

void RealtimeVoiceController::updatePromptDebug(const StartRequest& request, const QString& stage,
                                                const std::optional<CompanionAgentProfile>& profile)
{
    const CompanionPack* pack = m_needs.companionScene.selectedPack();
    m_needs.onboarding.setPromptDebugSummary(
        RealtimeVoicePrompt::debugSummary({.usesOnboardingPrompt = request.usesOnboardingPrompt,
                                           .stage = stage,
                                           .completedFlag = m_needs.onboarding.standing().completedFlag,
                                           .selectedMatches = pack && pack->id() == request.companionID,
                                           .profile = profile}));
}

void RealtimeVoiceController::prepareFigure()
{
    // In the notch nothing walks.
    if (m_needs.companionScene.activePlacement() != CompanionPlacement::desktop)
        return;
    if (!m_needs.autonomy.reviewedActivities().holdDesktopRestingPoseForConversationIfNeeded())
        m_needs.locomotion.pauseDesktopMovement(false, true, false);
}

void RealtimeVoiceController::handleEvent(const RealtimeVoiceSessionEvent& event, const QString& companionID,
                                          const QString& displayName)
{
    Q_EMIT sessionEvent(event);
    using Event = RealtimeVoiceSessionEvent;
    if (const auto* status = std::get_if<Event::Status>(&event.value)) {
        handleStatus(status->status, companionID, displayName);
    } else if (const auto* user = std::get_if<Event::UserTranscript>(&event.value)) {
        m_needs.turns.appendTurn(user->text, false, user->turnIndex);
        if (!m_speaking)
            updateConversationBeat(CompanionConversationState::thinking, std::nullopt);
        markActivity();
    } else if (const auto* agent = std::get_if<Event::AgentResponse>(&event.value)) {
        const QString text = RealtimeVoiceReplyText::normalizedWhitespace(
            CompanionDisplayTagStripper::strippingDisplayTags(agent->text));
        m_needs.turns.appendTurn(text, true, agent->turnIndex);
        m_bubbles.scheduleFallback(text);
        setSpeaking(true);
        if (const std::optional<ReviewedBriskoDesktopActivityDescriptor> activity =
                m_needs.activities.currentDesktopPhasedActivityDescriptor();
            activity && m_needs.activities.desktopActivityWindsDownForConversationReply(*activity))
            m_needs.autonomy.reviewedActivities().windDownDesktopPhasedActivityForConversationIfNeeded();
        updateConversationBeat(CompanionConversationStates::conversationTalkingState(QString(), text), text);
        markActivity();
    } else if (const auto* alignment = std::get_if<Event::Alignment>(&event.value)) {
        m_mouth.schedule(alignment->alignment, alignment->startsAt);
        m_bubbles.showAudio(alignment->alignment, alignment->startsAt);
        markActivity();
    } else if (const auto* level = std::get_if<Event::MicLevel>(&event.value)) {
        setInputLevel(double(level->level));
        if (double(level->level) >= speechActivityLevel)
            markActivity();
    } else if (const auto* tools = std::get_if<Event::ToolActivityChanged>(&event.value)) {
        if (tools->inFlight) {
            ++m_toolsInFlight;
        } else {
            m_toolsInFlight = std::max(0, m_toolsInFlight - 1);
            if (m_toolsInFlight == 0)
                markActivity();
        }
    } else if (std::holds_alternative<Event::AgentTurnEnded>(event.value)) {
        setSpeaking(false);
        m_bubbles.dropQueuedWords();
        updateConversationBeat(CompanionConversationState::listening, std::nullopt);
        markActivity();
    }
}

void RealtimeVoiceController::handleStatus(const ElevenLabsAgentVoiceSession::Status& status,
                                           const QString& companionID, const QString& displayName)
{
    using Kind = ElevenLabsAgentVoiceSession::Status::Kind;
    switch (status.kind) {
    case Kind::idle:
        return;
    case Kind::connecting:
        m_needs.status.setStatusMessage(QStringLiteral("Connecting to ") + displayName +
                                        QStringLiteral("..."));
        return;
    case Kind::listening:
        if (!m_connected) {
            setConnected(true);
            m_startedAt = m_needs.session.clock.now();
            m_watchdog.start(m_starts.current());
        }
        setListening(true);
        m_needs.status.setStatusMessage(QString());
        updateConversationBeat(CompanionConversationState::listening, std::nullopt);
        return;
    case Kind::failed:
        m_needs.chat.appendDesktopChatBubble(DesktopChatBubble::Role::companion,
                                             QString::fromLatin1(cannotHearYou));
        m_needs.status.setStatusMessage(QString::fromLatin1(sessionFailed));
        // The error may quote the signed address; its query is the credential.
        journal(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("realtime_voice_failed"),
                {{QStringLiteral("companion_id"), companionID},
                 {QStringLiteral("error"),
                  ElevenLabsAgentWire::withoutAddressQueries(status.text.value_or(QString()))}});
        endSoon();
        return;
    case Kind::ended:
        journal(PlumoraDiagnosticsLogLevel::info, QStringLiteral("realtime_voice_ended"),
                {{QStringLiteral("companion_id"), companionID},
                 {QStringLiteral("reason"), status.text.value_or(QStringLiteral("nil"))}});
        endSoon();
        return;
    }
}

void RealtimeVoiceController::endSoon()
{
    // The service is the one reporting: it is ended once its report has returned.
    QMetaObject::invokeMethod(this, &RealtimeVoiceController::end, Qt::QueuedConnection);
}

CompanionConversationState RealtimeVoiceController::shownConversationState(CompanionConversationState state,
                                                                           bool partnerPack)
{
    const bool calmTalking = state == CompanionConversationState::talkingHappy ||
                             state == CompanionConversationState::talkingNeutral ||
                             state == CompanionConversationState::talkingSad;
    return partnerPack && calmTalking ? CompanionConversationState::listening : state;
}

void RealtimeVoiceController::updateConversationBeat(CompanionConversationState state,
                                                     const std::optional<QString>& cueText)
{
    CompanionConversationBeats& beats = m_needs.beats;
    // A gag that holds the figure keeps it.
    if (beats.conversationBaseIsExternallyOwned())
        return;
    const CompanionPack* pack = m_needs.companionScene.selectedPack();
    state = shownConversationState(state, pack && isPartnerPack(pack->id()));
    if (!m_active)
        return;
    if (beats.conversationBeatState() == state)
        return;
    if (state == CompanionConversationState::listening || state == CompanionConversationState::thinking)
        m_needs.speechState.setActiveSpeechMouthAnimationName(QString());
    beats.startConversationOverlayBeat(state, cueText);
}

void RealtimeVoiceController::end()
{
    if (!m_active && !m_service)
        return;
    m_starts.advance();
    m_startTask.cancel();
    m_watchdog.cancel();
    std::unique_ptr<RealtimeVoiceSessionService> service = std::move(m_service);
    clearSessionState(m_connected);
    if (service) {
        service->end(QStringLiteral("session_ended"));
        // It may be the one reporting: it goes once the report has returned.
        service.release()->deleteLater();
    }
    m_needs.turns.flushPendingTurns();
    if (CompanionChatSessionController* chat = m_needs.chatSession)
        startTask(m_needs.session.clock, chat, QStringLiteral("realtime voice turns flush"),
                  [chat](TaskContext) -> QCoro::Task<> {
                      QCoro::Task<> flushing = chat->flushPendingAppends();
                      co_await std::move(flushing);
                  });
    m_needs.prewarm.prewarmIfSignedIn();
}

void RealtimeVoiceController::clearSessionState(bool endedStartedSession)
{
    const std::optional<QDateTime> startedAt = m_startedAt;
    setActive(false);
    setConnected(false);
    m_startedAt.reset();
    m_watchdog.cancel();
    m_toolsInFlight = 0;
    setListening(false);
    setSpeaking(false);
    setInputLevel(0);
    m_bubbles.cancelFallback();
    m_bubbles.forgetLastAudio();
    m_bubbles.reset();
    m_mouth.clear();
    m_needs.beats.stopConversationOverlayBeat();
    // An in-place activity that tolerated the conversation goes on.
    if (m_needs.autonomy.gates().inPlaceActivityConversationToleranceDepth() <= 0)
        m_needs.autonomy.reviewedActivities().windDownDesktopPhasedActivityForConversationIfNeeded();
    m_needs.speechState.setActiveSpeechMouthAnimationName(QString());
    if (endedStartedSession && startedAt)
        creditConversation(*startedAt);
    Q_EMIT sessionEnded(m_companionID, endedStartedSession);
}

qint64 RealtimeVoiceController::creditedSeconds(qint64 milliseconds)
{
    return std::llround(double(milliseconds) / 1000.0);
}

void RealtimeVoiceController::creditConversation(const QDateTime& startedAt)
{
    const qint64 seconds = creditedSeconds(startedAt.msecsTo(m_needs.session.clock.now()));
    if (seconds < 1 || !m_needs.progression)
        return;
    m_needs.progression->applyCareActionToActiveCompanion(PlumoraCareAction::voiceConversationSession);
    if (m_needs.features.quests == PlumoraFeatureAvailability::enabled)
        m_needs.progression->recordMissionEvent(PlumoraMissionEvent::voiceConversation(seconds));
}

void RealtimeVoiceController::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void RealtimeVoiceController::followCompanionActivity()
{
    if (!m_active || !m_connected)
        return;
    if (const std::optional<QString> told =
            m_activityLine.update(m_needs.activities.companionCurrentActivityPromptLine()))
        tellConnectedConversation(*told);
}

void RealtimeVoiceController::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    Q_EMIT connectedChanged();
}

void RealtimeVoiceController::setListening(bool listening)
{
    if (m_listening == listening)
        return;
    m_listening = listening;
    Q_EMIT listeningChanged();
}

void RealtimeVoiceController::setSpeaking(bool speaking)
{
    if (m_speaking == speaking)
        return;
    m_speaking = speaking;
    Q_EMIT speakingChanged();
}

void RealtimeVoiceController::setInputLevel(double level)
{
    if (m_inputLevel == level)
        return;
    m_inputLevel = level;
    Q_EMIT inputLevelChanged();
}

void RealtimeVoiceController::journal(PlumoraDiagnosticsLogLevel level, const QString& message,
                                      DiagnosticsMetadata metadata) const
{
    if (PlumoraDiagnosticsStore* diagnostics = m_needs.session.diagnostics)
        diagnostics->record(level, voiceCategory, message,
                            metadata.empty() ? std::nullopt : std::optional(std::move(metadata)));
}

} // namespace plumora

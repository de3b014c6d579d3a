#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/CompanionChatNaming.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyTurn.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnMessages.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ChatQuestContentDetection.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

ChatTurnListening::~ChatTurnListening() = default;
ChatTurnQuestKnock::~ChatTurnQuestKnock() = default;
ChatTurnRealtimeVoice::~ChatTurnRealtimeVoice() = default;
ChatTurnOnboardingSeed::~ChatTurnOnboardingSeed() = default;
ChatTurnIntegrations::~ChatTurnIntegrations() = default;

ChatTurnNoteCard::~ChatTurnNoteCard() = default;

DesktopChatTurnController::DesktopChatTurnController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_context({.clock = parts.clock,
                                                  .chat = parts.chat,
                                                  .stage = parts.stage,
                                                  .status = parts.status,
                                                  .settings = parts.settings,
                                                  .scene = parts.scene,
                                                  .userState = parts.userState,
                                                  .autonomy = parts.autonomy,
                                                  .questKnock = parts.questKnock,
                                                  .realtimeVoice = parts.realtimeVoice,
                                                  .onboardingSeed = parts.onboardingSeed,
                                                  .integrations = parts.integrations,
                                                  .listening = parts.listening,
                                                  .capture = parts.capture,
                                                  .speaker = parts.speaker,
                                                  .session = parts.session,
                                                  .diagnostics = parts.diagnostics,
                                                  .beats = parts.beats}),
      m_toolActivity(parts.conversation, this),
      m_transcript(
          {.chat = parts.chat, .scene = parts.scene, .userState = parts.userState, .session = parts.session},
          this),
      m_replyPreview({.clock = parts.clock, .chat = parts.chat}, this),
      m_replySpeech({.clock = parts.clock,
                     .scene = parts.scene,
                     .preview = m_replyPreview,
                     .speaker = parts.speaker,
                     .beats = parts.beats,
                     .speakingPose = parts.speakingPose},
                    this),
      m_thinking({.clock = parts.clock, .chat = parts.chat, .beats = parts.beats}, this),
      m_motivationalNote({.clock = parts.clock,
                          .settings = parts.settings,
                          .chat = parts.chat,
                          .scene = parts.scene,
                          .speech = m_replySpeech,
                          .speakingPose = parts.speakingPose,
                          .noteCard = parts.noteCard},
                         this),
      m_completion({.context = m_context,
                    .transcript = m_transcript,
                    .preview = m_replyPreview,
                    .speech = m_replySpeech,
                    .thinking = m_thinking,
                    .toolActivity = m_toolActivity,
                    .chatReactions = parts.chatReactions,
                    .activityWindDown = parts.activityWindDown,
                    .memory = parts.memory,
                    .shortTermMemory = parts.shortTermMemory},
                   this),
      m_reply({.context = m_context,
               .conversation = parts.conversation,
               .transcript = m_transcript,
               .preview = m_replyPreview,
               .speech = m_replySpeech,
               .thinking = m_thinking,
               .toolActivity = m_toolActivity,
               .completion = m_completion},
              this)
{
}

DesktopChatTurnController::~DesktopChatTurnController() = default;

// The companion side of the desktop chat's routing.

QString DesktopChatTurnController::companionName() const
{
    return m_parts.chat.companionName();
}

QList<DesktopChatBubble> DesktopChatTurnController::desktopChatBubbles() const
{
    const auto& bubbles = m_parts.chat.desktopChatBubbles();
    return QList<DesktopChatBubble>(bubbles.begin(), bubbles.end());
}

QString DesktopChatTurnController::desktopChatDraft() const
{
    return m_parts.chat.desktopChatDraft();
}

bool DesktopChatTurnController::desktopConversationPending() const
{
    return m_parts.chat.desktopConversationPending();
}

bool DesktopChatTurnController::realtimeVoiceSessionActive() const
{
    return m_context.realtimeVoice().realtimeVoiceSessionActive();
}

bool DesktopChatTurnController::isChatSessionSendEnabled() const
{
    // Without the history's secrets there is no session to block a send: lines are only shown.
    return !m_parts.session || m_parts.session->isSendEnabled();
}

QCoro::Task<> DesktopChatTurnController::submitDesktopChat()
{
    return submitDesktopChat(std::nullopt);
}

// One message of the user becomes one turn. Every step that ends the submission early leaves
// the composer as it was; the composer is emptied only once the message is recorded.
QCoro::Task<> DesktopChatTurnController::submitDesktopChat(std::optional<QString> capturedMessage)
{
    QPointer<DesktopChatTurnController> self(this);
    DesktopChatModel& chat = m_parts.chat;

    m_reply.forgetStopRequest();
    const bool voiceTurn = m_voiceSessionCapture != VoiceSessionCapture::off;

    if (!m_parts.guard.requireVisibleCompanionInteraction())
        co_return;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            QStringLiteral("Create an account to chat with %1.").arg(companionName()), true, false);
        co_return;
    }
    if (m_parts.placement.interruptReminderSleepIfNeeded(false))
        co_return;
    if (!passesSessionGate()) {
        co_await bringListeningInLineWithBlockedSession();
        co_return;
    }

    SpeechCaptureControl& capture = m_context.capture();
    const bool continuousListening = capture.desktopContinuousListening();
    const SpeechCaptureFocusSurface focusSurface =
        capture.activeSpeechCaptureFocusSurface().value_or(SpeechCaptureFocusSurface::overlay);

    const QString message = capturedMessage.value_or(chat.desktopChatDraft()).trimmed();
    std::vector<DesktopChatAttachment> attachments;
    if (m_context.chatAttachmentsEnabled())
        attachments = chat.desktopChatAttachments();
    const QString requestText = DesktopChatTurnMessages::requestMessage(message, attachments);
    const QString visibleText = DesktopChatTurnMessages::visibleMessage(message, attachments);

    m_context.autonomy().suspendNotchPresenceIfNeeded();
    m_context.speaker().stopCompanionSpeechPlayback(true);
    if (capture.desktopIsListening()) {
        co_await capture.stopSpeechCapture(true, true);
        if (!self)
            co_return;
    }

    if (requestText.isEmpty()) {
        if (continuousListening && capture.desktopContinuousListening())
            co_await m_context.startListening(focusSurface);
        co_return;
    }
    if (chat.desktopConversationPending())
        co_return;

    // From here to the screen capture nothing waits, so no other submission can slip in.
    chat.clearDesktopReplyPreview(true);
    chat.setDesktopConversationPending(true);
    if (!voiceTurn) {
        chat.setDesktopChatComposerVoiceOrigin(continuousListening);
        chat.setDesktopChatExpanded(true);
    }
    m_parts.stage.clearCursorAttention();
    if (!continuousListening) {
        m_context.holdInteractionFor(18);
        m_context.autonomy().settleDesktopAutonomyMovementIfNeeded();
    }
    m_context.setPresenceMessage(std::nullopt);
    m_context.setStatusMessage(QStringLiteral("%1 is thinking...").arg(companionName()));

    m_transcript.recordUserMessage(visibleText);
    applyEngagement(message);
    chat.setDesktopChatDraft(QString());
    chat.clearDesktopChatAttachments();
    m_context.autonomy().holdDesktopRestingPoseForConversationIfNeeded();

    if (m_motivationalNote.presentIfRequested(message)) {
        chat.setDesktopConversationPending(false);
        m_context.setStatusMessage(QString());
        m_thinking.clearMark();
        co_return;
    }
    m_thinking.schedule();

    auto turn = std::make_shared<DesktopChatReplyTurn>();
    turn->requestID = QUuid::createUuid();
    turn->history = preparedHistory();
    turn->requestGeneration = chat.conversationStateGeneration();
    turn->requestSessionToken = m_parts.session ? m_parts.session->activeSessionToken() : std::nullopt;
    turn->requestPackID = m_context.selectedPackID();
    turn->systemPrompt = m_parts.prompt.companionConversationSystemPrompt();
    turn->requestCompanionID = turn->requestPackID.value_or(QLatin1String(fallbackCompanionID));
    turn->attachments = std::move(attachments);
    turn->userMessage = requestText;
    turn->isChatFreeTurn = voiceTurn;
    turn->speechEnabled = continuousListening;
    turn->speechFocusSurface = focusSurface;
    turn->message = message;
    chat.setActiveConversation(chat.activeConversationTask(), turn->requestID);

    if (m_parts.screen) {
        std::optional<ScreenContextPayload> screen = co_await captureScreenContextIfNeeded(message);
        if (!self)
            co_return;
        // A capture overtaken by another turn, a companion switch or a hidden overlay is dropped;
        // the reply still starts and finds out for itself whether it is stale.
        const bool stillCurrent =
            chat.activeConversationRequestID() == std::optional<QUuid>(turn->requestID) &&
            chat.conversationStateGeneration() == turn->requestGeneration &&
            m_context.selectedPackID() == turn->requestPackID && m_parts.overlay.overlayShouldBeVisible();
        if (screen && stillCurrent)
            turn->screenContext = std::move(screen);
    }
    m_reply.start(std::move(turn));
}

QCoro::Task<std::optional<ScreenContextPayload>>
DesktopChatTurnController::captureScreenContextIfNeeded(QString message)
{
    if (!m_parts.screen)
        co_return std::nullopt;
    co_return co_await m_parts.screen->captureScreenContextIfNeeded(
        std::move(message), m_parts.features.screenAwareQA == PlumoraFeatureAvailability::enabled);
}

bool DesktopChatTurnController::passesSessionGate()
{
    CompanionChatSessionController* session = m_parts.session;
    if (!session || session->isSendEnabled())
        return true;
    m_context.record(PlumoraDiagnosticsLogLevel::warning,
                     QStringLiteral("desktop_chat_send_blocked_session_not_ready"),
                     {{QStringLiteral("session_state"), session->sessionStateCode()}});
    return false;
}

QCoro::Task<> DesktopChatTurnController::bringListeningInLineWithBlockedSession()
{
    SpeechCaptureControl& capture = m_context.capture();
    if (!capture.desktopContinuousListening())
        co_return;
    capture.disableContinuousSpeechListening();
    if (capture.desktopIsListening())
        co_await capture.stopSpeechCapture(true, true);
}

void DesktopChatTurnController::applyEngagement(const QString& message)
{
    Q_EMIT userTextSubmitted(message);
    m_parts.naming.applyChatNamingDetection(message);
    m_parts.questContent.applyChatQuestContentDetection(message, m_parts.clock.now(),
                                                        QTimeZone::systemTimeZone());
    m_parts.progression.applyCareActionToActiveCompanion(PlumoraCareAction::meaningfulChat);
    m_parts.progression.recordMissionEvent(PlumoraMissionEvent::companionMessage(1));
    PostHogAnalyticsService* analytics = m_parts.analytics;
    if (!analytics)
        return;
    analytics->captureMessageSent(m_parts.userState.activeProgressionCompanionID(),
                                  int(ChatTextCharacters::boundaries(message).size() - 1));
}

std::vector<CompanionChatTurn> DesktopChatTurnController::preparedHistory() const
{
    const std::vector<CompanionChatTurn>& recent = m_transcript.conversationHistory();
    const std::size_t count = std::min(recent.size(), DesktopChatTranscript::historyWindow);
    std::vector<CompanionChatTurn> history(recent.end() - std::ptrdiff_t(count), recent.end());
    // The onboarding's hand-off asked the user something; the model sees that it did.
    const std::optional<QString> seed = m_context.onboardingSeed().seededChatPrompt();
    if (seed && !seed->isEmpty() &&
        std::none_of(history.begin(), history.end(), [&](const CompanionChatTurn& turn) {
            return turn.role == QLatin1String("assistant") && turn.content == *seed;
        }))
        history.insert(history.begin(),
                       CompanionChatTurn{.role = QStringLiteral("assistant"), .content = *seed});
    return history;
}

} // namespace plumora

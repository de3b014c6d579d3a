#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/ChatProjections.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/CompanionChatNaming.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyTurn.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnMessages.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ChatQuestContentDetection.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

// One message of the user becomes one turn. Every step that ends the submission early leaves
// the composer as it was; the composer is emptied only once the message is recorded.
QCoro::Task<> DesktopChatTurnController::submitDesktopChat(std::optional<QString> capturedMessage)
{
    QPointer<DesktopChatTurnController> self(this);
    DesktopChatModel& chat = m_parts.chat;
    ChatTurnHost* host = m_ports.host;

    m_userStopRequested = false;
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

    const bool continuousListening = host && host->desktopContinuousListening();
    const SpeechCaptureFocusSurface focusSurface =
        (host ? host->activeSpeechCaptureFocusSurface() : std::nullopt)
            .value_or(SpeechCaptureFocusSurface::overlay);

    const QString message = capturedMessage.value_or(chat.desktopChatDraft()).trimmed();
    std::vector<DesktopChatAttachment> attachments;
    if (chatAttachmentsEnabled())
        attachments = chat.desktopChatAttachments();
    const QString requestText = DesktopChatTurnMessages::requestMessage(message, attachments);
    const QString visibleText = DesktopChatTurnMessages::visibleMessage(message, attachments);

    if (m_ports.autonomy)
        m_ports.autonomy->suspendNotchPresenceIfNeeded();
    if (host) {
        host->stopCompanionSpeechPlayback(true);
        if (host->desktopIsListening()) {
            co_await host->stopSpeechCapture(true, true);
            if (!self)
                co_return;
        }
    }

    if (requestText.isEmpty()) {
        if (continuousListening && host && host->desktopContinuousListening())
            co_await startListening(focusSurface);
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
        holdInteractionFor(18);
        if (m_ports.autonomy)
            m_ports.autonomy->settleDesktopAutonomyMovementIfNeeded();
    }
    setPresenceMessage(std::nullopt);
    setStatusMessage(QStringLiteral("%1 is thinking...").arg(companionName()));

    m_transcript.recordUserMessage(visibleText);
    applyEngagement(message);
    chat.setDesktopChatDraft(QString());
    chat.clearDesktopChatAttachments();
    if (m_ports.autonomy)
        m_ports.autonomy->holdDesktopRestingPoseForConversationIfNeeded();

    if (m_motivationalNote.presentIfRequested(message)) {
        chat.setDesktopConversationPending(false);
        setStatusMessage(QString());
        m_thinking.clearMark();
        co_return;
    }
    m_thinking.schedule();

    auto turn = std::make_shared<DesktopChatReplyTurn>();
    turn->requestID = QUuid::createUuid();
    turn->history = preparedHistory();
    turn->requestGeneration = chat.conversationStateGeneration();
    turn->requestSessionToken = m_parts.session ? m_parts.session->activeSessionToken() : std::nullopt;
    turn->requestPackID = selectedPackID();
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
            selectedPackID() == turn->requestPackID && m_parts.overlay.overlayShouldBeVisible();
        if (screen && stillCurrent)
            turn->screenContext = std::move(screen);
    }
    startReply(std::move(turn));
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
    record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("desktop_chat_send_blocked_session_not_ready"),
           {{QStringLiteral("session_state"), session->sessionStateCode()}});
    return false;
}

QCoro::Task<> DesktopChatTurnController::bringListeningInLineWithBlockedSession()
{
    ChatTurnHost* host = m_ports.host;
    if (!host || !host->desktopContinuousListening())
        co_return;
    host->disableContinuousSpeechListening();
    if (host->desktopIsListening())
        co_await host->stopSpeechCapture(true, true);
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
    const std::optional<QString> seed =
        m_onboardingSeed ? m_onboardingSeed->seededChatPrompt() : std::nullopt;
    if (seed && !seed->isEmpty() &&
        std::none_of(history.begin(), history.end(), [&](const CompanionChatTurn& turn) {
            return turn.role == QLatin1String("assistant") && turn.content == *seed;
        }))
        history.insert(history.begin(),
                       CompanionChatTurn{.role = QStringLiteral("assistant"), .content = *seed});
    return history;
}

} // namespace plumora

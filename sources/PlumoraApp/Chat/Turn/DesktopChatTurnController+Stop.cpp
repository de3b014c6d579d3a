#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"

#include "PlumoraApp/Chat/ChatProjections.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyTurn.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

void DesktopChatTurnController::stopDesktopChatGeneration()
{
    DesktopChatModel& chat = m_parts.chat;
    if (!chat.desktopConversationPending())
        return;
    m_userStopRequested = true;
    if (m_ports.host)
        m_ports.host->stopCompanionSpeechPlayback(true);
    chat.activeConversationTask().cancel();
    // The task waits on the stream: ending the stream hands the turn over to the clean-up.
    if (const std::shared_ptr<DesktopChatReplyTurn> reply = m_activeReply.lock(); reply && reply->events)
        reply->events->cancel();
}

QCoro::Task<> DesktopChatTurnController::performUserStopCleanup(const DesktopChatReplyTurn& turn)
{
    DesktopChatModel& chat = m_parts.chat;
    m_userStopRequested = false;
    commitDesktopChatSegment(turn.segmentText, turn.requestID, turn.requestGeneration,
                             turn.requestSessionToken);
    chat.setActiveConversation({}, std::nullopt);
    chat.setDesktopConversationPending(false);
    setPresenceMessage(std::nullopt);
    // A new generation also disarms a scheduled archive of the preview.
    setReplyPreviewMessage(std::nullopt);
    setDesktopChatToolActivity(std::nullopt);
    setThinkingAnimationStartedAt(std::nullopt);
    if (m_ports.host)
        m_ports.host->stopThinkingConversationBeat();
    windDownPhasedActivityForConversation();
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_user_stopped"),
           {{QStringLiteral("companion_id"), turn.requestCompanionID},
            {QStringLiteral("token_count"), QString::number(turn.tokenCount)}});
    co_await restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
}

std::optional<QString>
DesktopChatTurnController::commitDesktopChatSegment(const QString& text, const QUuid&, std::uint64_t,
                                                    const std::optional<QUuid>& requestSessionToken)
{
    const std::optional<QString> display = sanitizedChatDisplayText(text);
    if (!display)
        return std::nullopt;
    commitLine(*display, QStringLiteral("assistant"), requestSessionToken, true);
    return display;
}

void DesktopChatTurnController::commitDesktopChatToolNote(const QString& note, const QUuid&, std::uint64_t,
                                                          const std::optional<QUuid>& requestSessionToken)
{
    commitLine(note, QStringLiteral("tool_note"), requestSessionToken, false);
}

void DesktopChatTurnController::commitLine(const QString& content, const QString& role,
                                           const std::optional<QUuid>& sessionToken,
                                           bool fallbackEntersHistory)
{
    const std::optional<QString> userKey = stateUserKey();
    const std::optional<QString> packID = selectedPackID();
    if (userKey && packID && sessionToken && m_parts.session) {
        // A session that no longer carries the token (another companion or user) takes nothing.
        if (std::optional<ChatProjections> projections =
                m_parts.session->appendCanonicalMessage(content, role, *userKey, *packID, *sessionToken))
            applyProjections(std::move(*projections));
        return;
    }
    if (fallbackEntersHistory) {
        std::vector<CompanionChatTurn> history = m_conversationHistory;
        history.push_back(CompanionChatTurn{role, content});
        if (history.size() > historyWindow)
            history.erase(history.begin(), history.end() - std::ptrdiff_t(historyWindow));
        setConversationHistory(std::move(history));
    }
    m_parts.chat.appendDesktopChatBubble(fallbackEntersHistory ? DesktopChatBubble::Role::companion
                                                               : DesktopChatBubble::Role::toolNote,
                                         content);
}

} // namespace plumora

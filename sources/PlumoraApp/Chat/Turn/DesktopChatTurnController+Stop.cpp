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
    m_transcript.commitSegment(turn.segmentText, turn.requestSessionToken);
    chat.setActiveConversation({}, std::nullopt);
    chat.setDesktopConversationPending(false);
    setPresenceMessage(std::nullopt);
    // A new generation also disarms a scheduled archive of the preview.
    m_replyPreview.setMessage(std::nullopt);
    setDesktopChatToolActivity(std::nullopt);
    m_thinking.clearMark();
    if (m_ports.host)
        m_ports.host->stopThinkingConversationBeat();
    windDownPhasedActivityForConversation();
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_user_stopped"),
           {{QStringLiteral("companion_id"), turn.requestCompanionID},
            {QStringLiteral("token_count"), QString::number(turn.tokenCount)}});
    co_await restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
}

} // namespace plumora

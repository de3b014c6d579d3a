#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyTurn.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnMessages.h"

#include <QPointer>

namespace plumora {

namespace {

bool isCancellation(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

void DesktopChatTurnController::windDownPhasedActivityForConversation()
{
    DesktopAutonomyController* autonomy = m_ports.autonomy;
    if (autonomy && autonomy->inPlaceActivityConversationToleranceDepth() < 1)
        autonomy->windDownDesktopPhasedActivityForConversationIfNeeded();
}

// A reply that failed before any text arrived (or arrived empty).
QCoro::Task<> DesktopChatTurnController::handleDesktopChatStreamError(std::exception_ptr error,
                                                                      const DesktopChatReplyTurn& turn)
{
    QPointer<DesktopChatTurnController> self(this);
    DesktopChatModel& chat = m_parts.chat;
    ChatTurnHost* host = m_ports.host;
    const DiagnosticsMetadata companion{{QStringLiteral("companion_id"), turn.requestCompanionID}};

    if (isCancellation(error)) {
        setDesktopChatToolActivity(std::nullopt);
        co_await restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
        if (!self)
            co_return;
        DiagnosticsMetadata metadata = companion;
        metadata[QStringLiteral("error_category")] = QStringLiteral("cancelled");
        record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_submit_failed"), metadata);
        co_return;
    }

    windDownPhasedActivityForConversation();
    if (turn.isChatFreeTurn) {
        handleChatFreeReplyFailure(error, turn.requestCompanionID);
        if (turn.speechEnabled && host && host->desktopContinuousListening())
            co_await startListening(turn.speechFocusSurface);
        co_return;
    }

    const DesktopChatTurnMessages::FailurePresentation shown =
        DesktopChatTurnMessages::failurePresentation(error, m_parts.clock.now(), QLocale());
    const bool continuousListening = host && host->desktopContinuousListening();
    chat.setActiveConversation(chat.activeConversationTask(), std::nullopt);
    chat.setDesktopConversationPending(false);
    setPresenceMessage(std::nullopt);
    setDesktopChatToolActivity(std::nullopt);

    if (shown.surface == DesktopChatTurnMessages::FailurePresentation::Surface::statusBubble)
        chat.appendDesktopChatBubble(DesktopChatBubble::Role::status, shown.text);
    else
        m_replyPreview.show(shown.text, seconds(5));
    setStatusMessage(shown.statusLine);
    if (shown.restoresComposer) {
        chat.setDesktopChatDraft(turn.message);
        chat.setDesktopChatAttachments(chatAttachmentsEnabled() ? turn.attachments
                                                                : std::vector<DesktopChatAttachment>());
    }
    holdInteractionFor(6);

    DiagnosticsMetadata metadata = companion;
    metadata[QStringLiteral("error_category")] = shown.errorCategory;
    if (shown.errorDescription)
        metadata[QStringLiteral("error_description")] = *shown.errorDescription;
    record(shown.isError ? PlumoraDiagnosticsLogLevel::error : PlumoraDiagnosticsLogLevel::info,
           QStringLiteral("chat_submit_failed"), metadata);

    if (turn.speechEnabled && continuousListening)
        co_await startListening(turn.speechFocusSurface);
}

void DesktopChatTurnController::handleChatFreeReplyFailure(const std::exception_ptr& error,
                                                           const QString& companionID)
{
    DesktopChatModel& chat = m_parts.chat;
    chat.setActiveConversation(chat.activeConversationTask(), std::nullopt);
    chat.setDesktopConversationPending(false);
    setDesktopChatToolActivity(std::nullopt);
    const DesktopChatTurnMessages::ChatFreeFailure failure =
        DesktopChatTurnMessages::chatFreeFailure(error, m_parts.clock.now(), QLocale());
    setPresenceMessage(failure.line);
    setStatusMessage(failure.line);
    holdInteractionFor(6);
    record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat_free_voice_reply_failed"),
           {{QStringLiteral("error_category"), failure.errorCategory},
            {QStringLiteral("companion_id"), companionID}});
}

} // namespace plumora

#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Chat/ChatBeatSegmenter.h"
#include "PlumoraApp/Chat/ChatFreeSentenceSegmenter.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyTurn.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnMessages.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

namespace plumora {

namespace {

QString elapsedMilliseconds(Duration elapsed)
{
    return QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::vector<ChatImageAttachment> imageAttachments(const std::vector<DesktopChatAttachment>& attachments)
{
    std::vector<ChatImageAttachment> images;
    for (const DesktopChatAttachment& attachment : attachments) {
        if (attachment.imageData && attachment.mediaType)
            images.push_back({QString::fromLatin1(attachment.imageData->toBase64()), *attachment.mediaType});
    }
    return images;
}

} // namespace

void DesktopChatTurnController::startReply(std::shared_ptr<DesktopChatReplyTurn> turn)
{
    DesktopChatModel& chat = m_parts.chat;
    // A turn overtaken while its screen picture was taken would only cancel the turn that
    // overtook it, and its request would be thrown away unread: it is not sent.
    if (chat.activeConversationRequestID() != std::optional<QUuid>(turn->requestID))
        return;
    chat.activeConversationTask().cancel();
    if (const std::shared_ptr<DesktopChatReplyTurn> previous = m_activeReply.lock();
        previous && previous->events)
        previous->events->cancel();
    m_activeReply = turn;
    TaskHandle task = startTask(m_parts.clock, this, QStringLiteral("desktop chat reply"),
                                [this, turn](TaskContext context) { return runReply(context, turn); });
    chat.setActiveConversation(task, turn->requestID);
}

bool DesktopChatTurnController::turnIsCurrent(const DesktopChatReplyTurn& turn) const
{
    return m_parts.chat.activeConversationRequestID() == std::optional<QUuid>(turn.requestID) &&
           m_parts.chat.conversationStateGeneration() == turn.requestGeneration &&
           selectedPackID() == turn.requestPackID;
}

QCoro::Task<> DesktopChatTurnController::runReply(TaskContext, std::shared_ptr<DesktopChatReplyTurn> turn)
{
    QPointer<DesktopChatTurnController> self(this);
    const std::optional<QUuid> sessionToken = turn->requestSessionToken;
    turn->beatQueue =
        std::make_unique<ChatBeatStaggerQueue>(m_parts.clock, [self, sessionToken](const QString& beat) {
            if (self)
                self->m_transcript.commitSegment(beat, sessionToken);
        });
    turn->streamStartedAt = m_parts.clock.monotonicNow();

    std::exception_ptr error;
    if (!m_parts.conversation) {
        error = std::make_exception_ptr(CompanionConversationServiceError::missingAuthenticatedSession());
    } else {
        const PlumoraFeatureFlags& flags = m_parts.settings.featureFlags();
        CompanionChatTurnRequest request;
        request.companionID = turn->requestCompanionID;
        if (!turn->systemPrompt.isEmpty())
            request.systemPrompt = turn->systemPrompt;
        request.history = turn->history;
        if (!request.history.empty())
            request.history.pop_back();
        request.userMessage = turn->userMessage;
        request.memoryEnabled = flags.memory == PlumoraFeatureAvailability::enabled;
        request.screenContext = turn->screenContext;
        request.clientToolsEnabled = true;
        request.checkIn = false;
        request.attachments = imageAttachments(turn->attachments);
        if (flags.browserAgent != PlumoraFeatureAvailability::enabled)
            request.excludedToolNames = {QStringLiteral("browse_web")};
        if (m_integrations)
            request.composioToolNames = m_integrations->allowedComposioToolNames();
        turn->events = m_parts.conversation->streamCompanionMessage(std::move(request));

        try {
            while (true) {
                std::optional<CompanionStreamEvent> event = co_await turn->events->next();
                if (!self)
                    co_return;
                if (!event)
                    break;
                if (!turnIsCurrent(*turn)) {
                    setDesktopChatToolActivity(std::nullopt);
                    break;
                }
                switch (event->kind) {
                case CompanionStreamEvent::Kind::token:
                    co_await handleToken(turn, event->text);
                    if (!self)
                        co_return;
                    break;
                case CompanionStreamEvent::Kind::toolStarted:
                    handleToolStarted(*turn, event->text);
                    break;
                case CompanionStreamEvent::Kind::toolFinished:
                    handleToolFinished(*turn, event->text, event->success);
                    break;
                }
            }
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (!self)
        co_return;
    co_await finishReply(turn, error);
}

QCoro::Task<> DesktopChatTurnController::handleToken(std::shared_ptr<DesktopChatReplyTurn> shared,
                                                     QString text)
{
    DesktopChatReplyTurn& turn = *shared;
    DesktopChatModel& chat = m_parts.chat;
    turn.accumulatedText += text;
    turn.segmentText += text;
    ++turn.tokenCount;
    if (!turn.firstTokenSeen) {
        m_thinking.stop();
        chat.setDesktopReplyPreviewBubbleID(QUuid::createUuid());
        record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_first_token"),
               {{QStringLiteral("companion_id"), turn.requestCompanionID},
                {QStringLiteral("latency_ms"),
                 elapsedMilliseconds(m_parts.clock.monotonicNow() - turn.streamStartedAt)}});
    }

    while (turn.releasedBeatCount < maximumReleasedBeats) {
        const std::optional<ChatBeatSegmenter::Beat> beat =
            ChatBeatSegmenter::firstCompleteBeat(turn.segmentText);
        if (!beat)
            break;
        if (const std::optional<QString> display = DesktopChatTranscript::sanitizedDisplayText(beat->beat)) {
            if (!turn.releasedDisplayText.isEmpty())
                turn.releasedDisplayText += QStringLiteral("\n\n");
            turn.releasedDisplayText += *display;
            turn.beatQueue->enqueue(beat->beat);
            ++turn.releasedBeatCount;
        }
        turn.segmentText = beat->remainder;
    }
    m_replyPreview.setMessage(CompanionDisplayTagStripper::strippingDisplayTags(turn.segmentText));

    if (turn.isChatFreeTurn && !turn.earlySpeechStarted && !turn.earlySpeech->hasStartedFirstClip) {
        co_await m_replySpeech.speakFirstSentenceEarly(shared);
    }
    turn.firstTokenSeen = true;
}

const MacAgentToolCatalog* DesktopChatTurnController::toolCatalog() const
{
    return m_parts.conversation ? m_parts.conversation->toolCatalog() : nullptr;
}

void DesktopChatTurnController::handleToolStarted(DesktopChatReplyTurn& turn, const QString& name)
{
    turn.beatQueue->flush();
    m_transcript.commitSegment(turn.segmentText, turn.requestSessionToken);
    turn.segmentText.clear();
    m_replyPreview.setMessage(std::nullopt);
    const MacAgentToolCatalog* catalog = toolCatalog();
    setDesktopChatToolActivity(catalog ? catalog->progressLabel(name) : name);
    turn.releasedDisplayText.clear();
}

void DesktopChatTurnController::handleToolFinished(DesktopChatReplyTurn& turn, const QString& name,
                                                   bool succeeded)
{
    setDesktopChatToolActivity(std::nullopt);
    const MacAgentToolCatalog* catalog = toolCatalog();
    const QString note = !catalog    ? name
                         : succeeded ? catalog->completedLabel(name)
                                     : catalog->failedLabel(name);
    m_transcript.commitToolNote(note, turn.requestSessionToken);
}

// Exactly one ending: the user's stop, the completion, a failure or a partial reply; a turn
// that a newer conversation overtook ends silently.
QCoro::Task<> DesktopChatTurnController::finishReply(std::shared_ptr<DesktopChatReplyTurn> turn,
                                                     std::exception_ptr error)
{
    DesktopChatModel& chat = m_parts.chat;
    const bool current = turnIsCurrent(*turn);
    if (!error) {
        if (current || m_userStopRequested)
            turn->beatQueue->flush();
        else
            turn->beatQueue->discard();
        if (m_userStopRequested) {
            m_userStopRequested = false;
            if (chat.activeConversationRequestID() == std::optional<QUuid>(turn->requestID))
                co_await performUserStopCleanup(*turn);
            co_return;
        }
        if (!turn->accumulatedText.isEmpty()) {
            // A reply that lost its conversation must not take over the preview, the history or
            // the stop handle of the one that replaced it.
            if (current)
                co_await completeReply(turn);
            co_return;
        }
        error = std::make_exception_ptr(CompanionConversationServiceError::invalidResponse());
    }

    m_thinking.stop();
    if (m_ports.host)
        m_ports.host->stopThinkingConversationBeat();
    if (chat.activeConversationRequestID() != std::optional<QUuid>(turn->requestID))
        co_return;
    chat.setActiveConversation({}, turn->requestID);
    turn->beatQueue->flush();
    if (m_userStopRequested) {
        co_await performUserStopCleanup(*turn);
        co_return;
    }
    if (turn->accumulatedText.isEmpty()) {
        co_await handleDesktopChatStreamError(error, *turn);
        co_return;
    }
    if (current)
        co_await finishPartialReply(*turn, error);
}

QCoro::Task<> DesktopChatTurnController::finishPartialReply(DesktopChatReplyTurn& turn,
                                                            const std::exception_ptr& error)
{
    QPointer<DesktopChatTurnController> self(this);
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_partial_error"),
           {{QStringLiteral("companion_id"), turn.requestCompanionID},
            {QStringLiteral("token_count"), QString::number(turn.tokenCount)},
            {QStringLiteral("accumulated_length"),
             QString::number(ChatTextCharacters::boundaries(turn.accumulatedText).size() - 1)},
            {QStringLiteral("error_category"), DesktopChatTurnMessages::errorTypeName(error)}});
    if (const std::optional<QString> cleaned =
            DesktopChatTranscript::sanitizedDisplayText(turn.segmentText)) {
        m_transcript.commitSegment(turn.segmentText, turn.requestSessionToken);
        m_replyPreview.show(*cleaned, seconds(8));
    }
    m_parts.chat.appendDesktopChatBubble(DesktopChatBubble::Role::status,
                                         QStringLiteral("Response interrupted. Showing what arrived."));
    if (m_ports.autonomy)
        m_ports.autonomy->windDownDesktopPhasedActivityForConversationIfNeeded();
    m_parts.chat.setDesktopConversationPending(false);
    setPresenceMessage(std::nullopt);
    setDesktopChatToolActivity(std::nullopt);
    m_parts.chat.setActiveConversation({}, std::nullopt);
    co_await restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
}

} // namespace plumora

#include "PlumoraApp/Desktop/Chat/DesktopChatReply.h"

#include "PlumoraApp/Chat/ChatBeatSegmenter.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionReplyBeats.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyCompletion.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyPreview.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplySpeech.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyTurn.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatThinkingDelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatToolActivity.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTranscript.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnContext.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnMessages.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"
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

DesktopChatReply::DesktopChatReply(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    connect(&m_parts.context.chat(), &DesktopChatModel::desktopConversationPendingChanged, this,
            &DesktopChatReply::cancelStreamIfAbandoned);
}

DesktopChatReply::~DesktopChatReply() = default;

void DesktopChatReply::cancelStreamIfAbandoned()
{
    const std::shared_ptr<DesktopChatReplyTurn> reply = m_activeReply.lock();
    if (!reply || !reply->events)
        return;
    if (m_parts.context.chat().activeConversationRequestID() != std::optional<QUuid>(reply->requestID))
        reply->events->cancel();
}

void DesktopChatReply::start(std::shared_ptr<DesktopChatReplyTurn> turn)
{
    DesktopChatModel& chat = m_parts.context.chat();
    // A turn overtaken while its screen picture was taken would only cancel the turn that
    // overtook it, and its request would be thrown away unread: it is not sent.
    if (chat.activeConversationRequestID() != std::optional<QUuid>(turn->requestID))
        return;
    chat.activeConversationTask().cancel();
    if (const std::shared_ptr<DesktopChatReplyTurn> previous = m_activeReply.lock();
        previous && previous->events)
        previous->events->cancel();
    m_activeReply = turn;
    TaskHandle task = startTask(m_parts.context.clock(), this, QStringLiteral("desktop chat reply"),
                                [this, turn](TaskContext context) { return run(context, turn); });
    chat.setActiveConversation(task, turn->requestID);
}

QCoro::Task<> DesktopChatReply::run(TaskContext, std::shared_ptr<DesktopChatReplyTurn> turn)
{
    QPointer<DesktopChatReply> self(this);
    const std::optional<QUuid> sessionToken = turn->requestSessionToken;
    turn->beatQueue = std::make_unique<ChatBeatStaggerQueue>(m_parts.context.clock());
    QObject::connect(
        turn->beatQueue.get(), &ChatBeatStaggerQueue::beatReleased, this,
        [this, sessionToken](const QString& beat) { m_parts.transcript.commitSegment(beat, sessionToken); });
    turn->streamStartedAt = m_parts.context.clock().monotonicNow();

    std::exception_ptr error;
    if (!m_parts.conversation) {
        error = std::make_exception_ptr(CompanionConversationServiceError::missingAuthenticatedSession());
    } else {
        const PlumoraFeatureFlags& flags = m_parts.context.settings().featureFlags();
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
        request.composioToolNames = m_parts.context.integrations().allowedComposioToolNames();
        turn->events = m_parts.conversation->streamCompanionMessage(std::move(request));

        try {
            while (true) {
                std::optional<CompanionStreamEvent> event = co_await turn->events->next();
                if (!self)
                    co_return;
                if (!event)
                    break;
                if (!m_parts.context.turnIsCurrent(*turn)) {
                    m_parts.toolActivity.clear();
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
    co_await finish(turn, error);
}

QCoro::Task<> DesktopChatReply::handleToken(std::shared_ptr<DesktopChatReplyTurn> shared, QString text)
{
    DesktopChatReplyTurn& turn = *shared;
    DesktopChatModel& chat = m_parts.context.chat();
    turn.accumulatedText += text;
    turn.segmentText += text;
    ++turn.tokenCount;
    if (!turn.firstTokenSeen) {
        m_parts.thinking.stop();
        chat.setDesktopReplyPreviewBubbleID(QUuid::createUuid());
        m_parts.context.record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_first_token"),
            {{QStringLiteral("companion_id"), turn.requestCompanionID},
             {QStringLiteral("latency_ms"),
              elapsedMilliseconds(m_parts.context.clock().monotonicNow() - turn.streamStartedAt)}});
    }

    while (turn.releasedBeatCount < DesktopChatReplyTurn::maximumReleasedBeats) {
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
    m_parts.preview.setMessage(CompanionDisplayTagStripper::strippingDisplayTags(turn.segmentText));

    if (turn.isChatFreeTurn && !turn.earlySpeechStarted && !turn.earlySpeech->hasStartedFirstClip) {
        co_await m_parts.speech.speakFirstSentenceEarly(shared);
    }
    turn.firstTokenSeen = true;
}

void DesktopChatReply::handleToolStarted(DesktopChatReplyTurn& turn, const QString& name)
{
    turn.beatQueue->flush();
    m_parts.transcript.commitSegment(turn.segmentText, turn.requestSessionToken);
    turn.segmentText.clear();
    m_parts.preview.setMessage(std::nullopt);
    m_parts.toolActivity.toolStarted(name);
    turn.releasedDisplayText.clear();
}

void DesktopChatReply::handleToolFinished(DesktopChatReplyTurn& turn, const QString& name, bool succeeded)
{
    const QString note = m_parts.toolActivity.toolFinished(name, succeeded);
    // The person's journal says which tool failed, as the chip under the reply does.
    m_parts.context.record(
        succeeded ? PlumoraDiagnosticsLogLevel::info : PlumoraDiagnosticsLogLevel::warning,
        QStringLiteral("chat_tool_finished"),
        {{QStringLiteral("tool"), name},
         {QStringLiteral("succeeded"), succeeded ? QStringLiteral("true") : QStringLiteral("false")},
         {QStringLiteral("note"), note}});
    m_parts.transcript.commitToolNote(note, turn.requestSessionToken);
}

// Exactly one ending: the user's stop, the completion, a failure or a partial reply; a turn
// that a newer conversation overtook ends silently.
QCoro::Task<> DesktopChatReply::finish(std::shared_ptr<DesktopChatReplyTurn> turn, std::exception_ptr error)
{
    DesktopChatModel& chat = m_parts.context.chat();
    const bool current = m_parts.context.turnIsCurrent(*turn);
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
                co_await m_parts.completion.complete(turn);
            co_return;
        }
        error = std::make_exception_ptr(CompanionConversationServiceError::invalidResponse());
    }

    m_parts.thinking.stop();
    m_parts.context.beats().stopThinkingConversationBeat();
    if (chat.activeConversationRequestID() != std::optional<QUuid>(turn->requestID))
        co_return;
    chat.setActiveConversation({}, turn->requestID);
    turn->beatQueue->flush();
    if (m_userStopRequested) {
        co_await performUserStopCleanup(*turn);
        co_return;
    }
    if (turn->accumulatedText.isEmpty()) {
        co_await handleStreamError(error, *turn);
        co_return;
    }
    if (current)
        co_await finishPartialReply(*turn, error);
}

QCoro::Task<> DesktopChatReply::finishPartialReply(DesktopChatReplyTurn& turn,
                                                   const std::exception_ptr& error)
{
    QPointer<DesktopChatReply> self(this);
    m_parts.context.record(
        PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_partial_error"),
        {{QStringLiteral("companion_id"), turn.requestCompanionID},
         {QStringLiteral("token_count"), QString::number(turn.tokenCount)},
         {QStringLiteral("accumulated_length"),
          QString::number(ChatTextCharacters::boundaries(turn.accumulatedText).size() - 1)},
         {QStringLiteral("error_category"), DesktopChatTurnMessages::errorTypeName(error)}});
    if (const std::optional<QString> cleaned =
            DesktopChatTranscript::sanitizedDisplayText(turn.segmentText)) {
        m_parts.transcript.commitSegment(turn.segmentText, turn.requestSessionToken);
        m_parts.preview.show(*cleaned, seconds(8));
    }
    m_parts.context.chat().appendDesktopChatBubble(
        DesktopChatBubble::Role::status, QStringLiteral("Response interrupted. Showing what arrived."));
    m_parts.context.autonomy().windDownDesktopPhasedActivityForConversationIfNeeded();
    m_parts.context.chat().setDesktopConversationPending(false);
    m_parts.context.setPresenceMessage(std::nullopt);
    m_parts.toolActivity.clear();
    m_parts.context.chat().setActiveConversation({}, std::nullopt);
    co_await m_parts.context.restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
}

void DesktopChatReply::stop()
{
    DesktopChatModel& chat = m_parts.context.chat();
    if (!chat.desktopConversationPending())
        return;
    m_userStopRequested = true;
    m_parts.context.speaker().stopCompanionSpeechPlayback(true);
    chat.activeConversationTask().cancel();
    // The task waits on the stream: ending the stream hands the turn over to the clean-up.
    if (const std::shared_ptr<DesktopChatReplyTurn> reply = m_activeReply.lock(); reply && reply->events)
        reply->events->cancel();
}

QCoro::Task<> DesktopChatReply::performUserStopCleanup(const DesktopChatReplyTurn& turn)
{
    DesktopChatModel& chat = m_parts.context.chat();
    m_userStopRequested = false;
    m_parts.transcript.commitSegment(turn.segmentText, turn.requestSessionToken);
    chat.setActiveConversation({}, std::nullopt);
    chat.setDesktopConversationPending(false);
    m_parts.context.setPresenceMessage(std::nullopt);
    // A new generation also disarms a scheduled archive of the preview.
    m_parts.preview.setMessage(std::nullopt);
    m_parts.toolActivity.clear();
    m_parts.thinking.clearMark();
    m_parts.context.beats().stopThinkingConversationBeat();
    windDownPhasedActivityForConversation();
    m_parts.context.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_user_stopped"),
                           {{QStringLiteral("companion_id"), turn.requestCompanionID},
                            {QStringLiteral("token_count"), QString::number(turn.tokenCount)}});
    co_await m_parts.context.restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
}

void DesktopChatReply::windDownPhasedActivityForConversation()
{
    ChatTurnAutonomy& autonomy = m_parts.context.autonomy();
    if (autonomy.inPlaceActivityConversationToleranceDepth() < 1)
        autonomy.windDownDesktopPhasedActivityForConversationIfNeeded();
}

// A reply that failed before any text arrived (or arrived empty).
QCoro::Task<> DesktopChatReply::handleStreamError(std::exception_ptr error, const DesktopChatReplyTurn& turn)
{
    QPointer<DesktopChatReply> self(this);
    DesktopChatModel& chat = m_parts.context.chat();
    const DiagnosticsMetadata companion{{QStringLiteral("companion_id"), turn.requestCompanionID}};

    if (isTaskCancellation(error)) {
        m_parts.toolActivity.clear();
        co_await m_parts.context.restartListeningIfStillOn(turn.speechEnabled, turn.speechFocusSurface);
        if (!self)
            co_return;
        DiagnosticsMetadata metadata = companion;
        metadata[QStringLiteral("error_category")] = QStringLiteral("cancelled");
        m_parts.context.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_submit_failed"),
                               metadata);
        co_return;
    }

    windDownPhasedActivityForConversation();
    if (turn.isChatFreeTurn) {
        handleChatFreeReplyFailure(error, turn.requestCompanionID);
        if (turn.speechEnabled && m_parts.context.capture().desktopContinuousListening())
            co_await m_parts.context.startListening(turn.speechFocusSurface);
        co_return;
    }

    const DesktopChatTurnMessages::FailurePresentation shown =
        DesktopChatTurnMessages::failurePresentation(error, m_parts.context.clock().now(), QLocale());
    const bool continuousListening = m_parts.context.capture().desktopContinuousListening();
    chat.setActiveConversation(chat.activeConversationTask(), std::nullopt);
    chat.setDesktopConversationPending(false);
    m_parts.context.setPresenceMessage(std::nullopt);
    m_parts.toolActivity.clear();

    if (shown.surface == DesktopChatTurnMessages::FailurePresentation::Surface::statusBubble)
        chat.appendDesktopChatBubble(DesktopChatBubble::Role::status, shown.text);
    else
        m_parts.preview.show(shown.text, seconds(5));
    m_parts.context.setStatusMessage(shown.statusLine);
    if (shown.restoresComposer) {
        chat.setDesktopChatDraft(turn.message);
        chat.setDesktopChatAttachments(m_parts.context.chatAttachmentsEnabled()
                                           ? turn.attachments
                                           : std::vector<DesktopChatAttachment>());
    }
    m_parts.context.holdInteractionFor(6);

    DiagnosticsMetadata metadata = companion;
    metadata[QStringLiteral("error_category")] = shown.errorCategory;
    if (shown.errorDescription)
        metadata[QStringLiteral("error_description")] = *shown.errorDescription;
    m_parts.context.record(shown.isError ? PlumoraDiagnosticsLogLevel::error
                                         : PlumoraDiagnosticsLogLevel::info,
                           QStringLiteral("chat_submit_failed"), metadata);

    if (turn.speechEnabled && continuousListening)
        co_await m_parts.context.startListening(turn.speechFocusSurface);
}

void DesktopChatReply::handleChatFreeReplyFailure(const std::exception_ptr& error, const QString& companionID)
{
    DesktopChatModel& chat = m_parts.context.chat();
    chat.setActiveConversation(chat.activeConversationTask(), std::nullopt);
    chat.setDesktopConversationPending(false);
    m_parts.toolActivity.clear();
    const DesktopChatTurnMessages::ChatFreeFailure failure =
        DesktopChatTurnMessages::chatFreeFailure(error, m_parts.context.clock().now(), QLocale());
    m_parts.context.setPresenceMessage(failure.line);
    m_parts.context.setStatusMessage(failure.line);
    m_parts.context.holdInteractionFor(6);
    m_parts.context.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat_free_voice_reply_failed"),
                           {{QStringLiteral("error_category"), failure.errorCategory},
                            {QStringLiteral("companion_id"), companionID}});
}

} // namespace plumora

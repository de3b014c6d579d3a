#include "PlumoraApp/Desktop/Chat/DesktopChatReplyCompletion.h"

#include "PlumoraApp/Chat/ChatFreeSentenceSegmenter.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionActivityWindDown.h"
#include "PlumoraApp/Companion/CompanionChatReactionChoice.h"
#include "PlumoraApp/Companion/CompanionReplyBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/ChatSpeechBeatSplitter.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyPreview.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplySpeech.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyTurn.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatThinkingDelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatToolActivity.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTranscript.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnContext.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

namespace plumora {

namespace {

// The reply after its first sentence, trimmed; empty when the reply has no first sentence.
QString textAfterFirstSentence(const QString& reply)
{
    const std::optional<qsizetype> boundary = ChatFreeSentenceSegmenter::firstSentenceBoundaryIndex(reply);
    return boundary ? reply.mid(*boundary).trimmed() : QString();
}

} // namespace

DesktopChatReplyCompletion::DesktopChatReplyCompletion(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void DesktopChatReplyCompletion::startDetachedTask(const QString& name, std::function<QCoro::Task<>()> body)
{
    startTask(m_parts.context.clock(), this, name, [body = std::move(body)](TaskContext) { return body(); });
}

// The end of a reply that produced text and was neither stopped nor broken.
QCoro::Task<> DesktopChatReplyCompletion::complete(std::shared_ptr<DesktopChatReplyTurn> turn)
{
    QPointer<DesktopChatReplyCompletion> self(this);
    DesktopChatModel& chat = m_parts.context.chat();
    chat.setActiveConversation({}, std::nullopt);
    m_parts.toolActivity.clear();
    m_parts.context.record(
        PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_complete"),
        {{QStringLiteral("companion_id"), turn->requestCompanionID},
         {QStringLiteral("token_count"), QString::number(turn->tokenCount)},
         {QStringLiteral("total_duration_ms"),
          QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(
                              m_parts.context.clock().monotonicNow() - turn->streamStartedAt)
                              .count())},
         {QStringLiteral("response_length"),
          QString::number(ChatTextCharacters::boundaries(turn->accumulatedText).size() - 1)}});

    const auto profile = CompanionResponseGuard::speechProfile(m_parts.context.scene().selectedPack());
    const QString finalText = CompanionResponseGuard::sanitize(turn->accumulatedText, profile).text;
    const QString tailText = DesktopChatTranscript::displayText(turn->segmentText);
    QString shownText = tailText;
    if (tailText.isEmpty())
        shownText = turn->releasedDisplayText;
    else if (!turn->releasedDisplayText.isEmpty())
        shownText = turn->releasedDisplayText + QStringLiteral("\n\n") + tailText;

    recordReplyTail(*turn, tailText);
    chat.setDesktopConversationPending(false);
    m_parts.context.setPresenceMessage(std::nullopt);

    const std::vector<QString> beats =
        turn->isChatFreeTurn
            ? std::vector<QString>()
            : ChatSpeechBeatSplitter::beats(finalText, DesktopChatReplyTurn::maximumReleasedBeats);
    const QString previewText =
        beats.size() >= 2 ? CompanionDisplayTagStripper::strippingDisplayTags(beats.front()) : shownText;
    if (!previewText.isEmpty()) {
        // The streaming tail is replaced, not archived: its text is in the transcript already.
        m_parts.preview.setMessage(previewText);
        m_parts.preview.show(previewText, std::nullopt);
    }
    if (!shownText.isEmpty())
        m_parts.context.setStatusMessage(shownText);
    m_parts.context.holdInteractionFor(8);
    m_parts.thinking.clearMark();
    CompanionReplyBeats& figureBeats = m_parts.context.beats();
    figureBeats.stopThinkingConversationBeat();
    if (m_parts.activityWindDown.currentActivityWindsDownForConversationReply())
        m_parts.context.autonomy().windDownDesktopPhasedActivityForConversationIfNeeded();

    const CompanionConversationState state =
        CompanionConversationStates::conversationTalkingState(turn->userMessage, finalText);
    const CompanionAnimationPlayback reaction =
        m_parts.chatReactions.chatReactionPlayback(turn->userMessage, finalText);
    m_parts.context.scene().updateState(
        [&](CompanionRuntimeState& runtime) { runtime.lastEmote = reaction.emote; });
    if (!figureBeats.conversationBaseIsExternallyOwned())
        m_parts.context.stage().setDesktopResponseAnimationExpiresAt(std::nullopt);

    const bool restartListening =
        turn->speechEnabled && m_parts.context.capture().desktopContinuousListening();
    std::function<void()> finished = makeReplyFinishedAction(restartListening, turn->speechFocusSurface);

    if (turn->earlySpeechStarted) {
        EarlySpeechCoordinator& coordinator = *turn->earlySpeech;
        const QString remainder = textAfterFirstSentence(finalText);
        if (remainder.isEmpty()) {
            if (coordinator.submitRemainder(std::nullopt))
                finished();
            else
                coordinator.pendingFinish = finished;
            co_return;
        }
        if (!coordinator.submitRemainder(
                EarlySpeechCoordinator::RemainderPayload{remainder, reaction, state, finished}))
            co_return;
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> speaking = m_parts.speech.speak(remainder, turn->requestGeneration,
                                                          turn->requestPackID, reaction, state, finished);
        if (!co_await std::move(speaking) && self)
            finished();
        co_return;
    }
    if (beats.size() < 2) {
        const bool playing = co_await m_parts.speech.speak(finalText, turn->requestGeneration,
                                                           turn->requestPackID, reaction, state, finished);
        if (!self || playing)
            co_return;
        figureBeats.startSilentDesktopConversationTalkingBeat(finalText, state, false);
        finished();
        co_return;
    }
    co_await m_parts.speech.speakBeatChain(beats, finalText, turn->requestGeneration, turn->requestPackID,
                                           reaction, state, finished);
}

void DesktopChatReplyCompletion::recordReplyTail(const DesktopChatReplyTurn& turn, const QString& tailText)
{
    const std::optional<QString> userKey = m_parts.context.stateUserKey();
    const std::optional<QString> packID = m_parts.context.selectedPackID();
    CompanionChatSessionController* session = m_parts.context.session();
    if (!(userKey && packID && turn.requestSessionToken && session)) {
        if (!tailText.isEmpty())
            m_parts.transcript.commitLine(tailText, QStringLiteral("assistant"), std::nullopt, true);
        return;
    }
    if (!tailText.isEmpty()) {
        if (std::optional<ChatProjections> projections = session->appendCanonicalMessage(
                tailText, QStringLiteral("assistant"), *userKey, *packID, *turn.requestSessionToken))
            m_parts.transcript.applyProjections(std::move(*projections));
    }
    // Memory upkeep runs beside the conversation; nothing waits for it. Both the long-term batch
    // and the rolling summary send the conversation out, so both follow the memory setting.
    if (!m_parts.context.memoryEnabled())
        return;
    QPointer<CompanionChatSessionController> sessionGuard(session);
    if (PlumoraMemoryServicing* memory = m_parts.memory) {
        const qint64 snapshot = session->nextLocalSequence() - 1;
        std::vector<PersistedChatMessage> messages = session->canonicalMessages();
        startDetachedTask(QStringLiteral("chat memory batch"),
                          [memory, snapshot, messages = std::move(messages), key = *userKey,
                           companion = *packID]() -> QCoro::Task<> {
                              co_await memory->submitBatchIfNeeded(snapshot, messages, 20, key, companion);
                          });
    }
    if (PlumoraShortTermMemoryServicing* summary = m_parts.shortTermMemory) {
        startDetachedTask(QStringLiteral("chat summary"),
                          [summary, sessionGuard, key = *userKey, companion = *packID]() -> QCoro::Task<> {
                              if (!sessionGuard)
                                  co_return;
                              co_await summary->summarizeIfNeeded(sessionGuard->canonicalMessages(), 20, key,
                                                                  companion);
                          });
    }
}

std::function<void()> DesktopChatReplyCompletion::makeReplyFinishedAction(bool restartListening,
                                                                          SpeechCaptureFocusSurface surface)
{
    QPointer<DesktopChatReplyCompletion> self(this);
    return [self, restartListening, surface] {
        if (!self)
            return;
        ChatTurnQuestKnock& knock = self->m_parts.context.questKnock();
        // The knock's bubble takes the place of the reply's preview.
        if (knock.canPresentToday())
            self->m_parts.context.chat().clearDesktopReplyPreview(false);
        knock.noteInteraction();
        self->m_parts.preview.scheduleArchive(seconds(5), false);
        if (!restartListening)
            return;
        self->startDetachedTask(QStringLiteral("chat listening restart"), [self, surface]() -> QCoro::Task<> {
            if (!self)
                co_return;
            if (self->m_parts.context.capture().desktopContinuousListening() &&
                !self->m_parts.context.chat().desktopConversationPending())
                co_await self->m_parts.context.startListening(surface);
        });
    };
}

} // namespace plumora

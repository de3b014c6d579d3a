#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Chat/ChatFreeSentenceSegmenter.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Chat/Turn/ChatSpeechBeatSplitter.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyTurn.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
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

// The end of a reply that produced text and was neither stopped nor broken.
QCoro::Task<> DesktopChatTurnController::completeReply(std::shared_ptr<DesktopChatReplyTurn> turn)
{
    QPointer<DesktopChatTurnController> self(this);
    DesktopChatModel& chat = m_parts.chat;
    chat.setActiveConversation({}, std::nullopt);
    setDesktopChatToolActivity(std::nullopt);
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat_stream_complete"),
           {{QStringLiteral("companion_id"), turn->requestCompanionID},
            {QStringLiteral("token_count"), QString::number(turn->tokenCount)},
            {QStringLiteral("total_duration_ms"),
             QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 m_parts.clock.monotonicNow() - turn->streamStartedAt)
                                 .count())},
            {QStringLiteral("response_length"),
             QString::number(ChatTextCharacters::boundaries(turn->accumulatedText).size() - 1)}});

    const auto profile = CompanionResponseGuard::speechProfile(m_parts.scene.selectedPack());
    const QString finalText = CompanionResponseGuard::sanitize(turn->accumulatedText, profile).text;
    const QString tailText = DesktopChatTranscript::displayText(turn->segmentText);
    QString shownText = tailText;
    if (tailText.isEmpty())
        shownText = turn->releasedDisplayText;
    else if (!turn->releasedDisplayText.isEmpty())
        shownText = turn->releasedDisplayText + QStringLiteral("\n\n") + tailText;

    recordReplyTail(*turn, tailText);
    chat.setDesktopConversationPending(false);
    setPresenceMessage(std::nullopt);

    const std::vector<QString> beats = turn->isChatFreeTurn
                                           ? std::vector<QString>()
                                           : ChatSpeechBeatSplitter::beats(finalText, maximumReleasedBeats);
    const QString previewText =
        beats.size() >= 2 ? CompanionDisplayTagStripper::strippingDisplayTags(beats.front()) : shownText;
    if (!previewText.isEmpty()) {
        // The streaming tail is replaced, not archived: its text is in the transcript already.
        m_replyPreview.setMessage(previewText);
        m_replyPreview.show(previewText, std::nullopt);
    }
    if (!shownText.isEmpty())
        setStatusMessage(shownText);
    holdInteractionFor(8);
    m_thinking.clearMark();
    ChatTurnHost* host = m_ports.host;
    if (host) {
        host->stopThinkingConversationBeat();
        if (host->currentActivityWindsDownForConversationReply() && m_ports.autonomy)
            m_ports.autonomy->windDownDesktopPhasedActivityForConversationIfNeeded();
    }

    const CompanionConversationState state =
        CompanionConversationStates::conversationTalkingState(turn->userMessage, finalText);
    const CompanionAnimationPlayback reaction =
        host ? host->chatReactionPlayback(turn->userMessage, finalText) : CompanionAnimationPlayback{};
    if (host)
        m_parts.scene.updateState(
            [&](CompanionRuntimeState& runtime) { runtime.lastEmote = reaction.emote; });
    if (!host || !host->conversationBaseIsExternallyOwned())
        m_parts.stage.setDesktopResponseAnimationExpiresAt(std::nullopt);

    const bool restartListening = turn->speechEnabled && host && host->desktopContinuousListening();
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
        if (!co_await m_replySpeech.speak(remainder, turn->requestGeneration, turn->requestPackID, reaction,
                                          state, finished) &&
            self)
            finished();
        co_return;
    }
    if (beats.size() < 2) {
        const bool playing = co_await m_replySpeech.speak(finalText, turn->requestGeneration,
                                                          turn->requestPackID, reaction, state, finished);
        if (!self || playing)
            co_return;
        if (host)
            host->startSilentDesktopConversationTalkingBeat(finalText, state);
        finished();
        co_return;
    }
    co_await m_replySpeech.speakBeatChain(beats, finalText, turn->requestGeneration, turn->requestPackID,
                                          reaction, state, finished);
}

void DesktopChatTurnController::recordReplyTail(const DesktopChatReplyTurn& turn, const QString& tailText)
{
    const std::optional<QString> userKey = stateUserKey();
    const std::optional<QString> packID = selectedPackID();
    CompanionChatSessionController* session = m_parts.session;
    if (!(userKey && packID && turn.requestSessionToken && session)) {
        if (!tailText.isEmpty())
            m_transcript.commitLine(tailText, QStringLiteral("assistant"), std::nullopt, true);
        return;
    }
    if (!tailText.isEmpty()) {
        if (std::optional<ChatProjections> projections = session->appendCanonicalMessage(
                tailText, QStringLiteral("assistant"), *userKey, *packID, *turn.requestSessionToken))
            m_transcript.applyProjections(std::move(*projections));
    }
    // Memory upkeep runs beside the conversation; nothing waits for it. Both the long-term batch
    // and the rolling summary send the conversation out, so both follow the memory setting.
    if (!memoryEnabled())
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

std::function<void()> DesktopChatTurnController::makeReplyFinishedAction(bool restartListening,
                                                                         SpeechCaptureFocusSurface surface)
{
    QPointer<DesktopChatTurnController> self(this);
    return [self, restartListening, surface] {
        if (!self)
            return;
        if (ChatTurnQuestKnock* knock = self->m_ports.questKnock) {
            // The knock's bubble takes the place of the reply's preview.
            if (knock->canPresentToday())
                self->m_parts.chat.clearDesktopReplyPreview(false);
            knock->noteInteraction();
        }
        self->m_replyPreview.scheduleArchive(seconds(5), false);
        if (!restartListening)
            return;
        self->startDetachedTask(QStringLiteral("chat listening restart"), [self, surface]() -> QCoro::Task<> {
            if (!self || !self->m_ports.host)
                co_return;
            ChatTurnHost* host = self->m_ports.host;
            if (host->desktopContinuousListening() && !self->m_parts.chat.desktopConversationPending())
                co_await self->startListening(surface);
        });
    };
}

} // namespace plumora

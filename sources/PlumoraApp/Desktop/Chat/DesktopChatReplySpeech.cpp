#include "PlumoraApp/Desktop/Chat/DesktopChatReplySpeech.h"

#include "PlumoraApp/Chat/ChatFreeSentenceSegmenter.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Companion/CompanionReplyBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionSpeakingPose.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyPreview.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyTurn.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraAppSupport/Task.h"

#include <QPointer>

namespace plumora {

DesktopChatReplySpeech::DesktopChatReplySpeech(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

QCoro::Task<bool> DesktopChatReplySpeech::speak(QString text, std::uint64_t generation,
                                                std::optional<QString> packID,
                                                CompanionAnimationPlayback basePlayback,
                                                CompanionConversationState state,
                                                std::function<void()> onFinished)
{
    co_return co_await m_parts.speaker.speakDesktopConversationReply(
        std::move(text), generation, std::move(packID), std::move(basePlayback), state,
        std::move(onFinished));
}

void DesktopChatReplySpeech::startSpeechTask(const QString& name, std::function<QCoro::Task<>()> body)
{
    startTask(m_parts.clock, this, name, [body = std::move(body)](TaskContext) { return body(); });
}

QCoro::Task<> DesktopChatReplySpeech::speakBeatChain(std::vector<QString> beats, QString fullResponse,
                                                     std::uint64_t generation, std::optional<QString> packID,
                                                     CompanionAnimationPlayback basePlayback,
                                                     CompanionConversationState state,
                                                     std::function<void()> onAllFinished)
{
    if (beats.empty()) {
        onAllFinished();
        co_return;
    }
    auto shared = std::make_shared<const std::vector<QString>>(std::move(beats));
    co_await speakBeatChainClip(shared, 0, std::move(fullResponse), generation, std::move(packID),
                                std::move(basePlayback), state, std::move(onAllFinished));
}

QCoro::Task<> DesktopChatReplySpeech::speakBeatChainClip(
    std::shared_ptr<const std::vector<QString>> beats, std::size_t index, QString fullResponse,
    std::uint64_t generation, std::optional<QString> packID, CompanionAnimationPlayback basePlayback,
    CompanionConversationState state, std::function<void()> onAllFinished)
{
    QPointer<DesktopChatReplySpeech> self(this);
    const bool isLast = index + 1 == beats->size();
    // A std::function before the co_await: GCC 12 mishandles temporaries made for the
    // arguments of a co_await call.
    std::function<void()> next = [self, beats, index, isLast, fullResponse, generation, packID, basePlayback,
                                  state, onAllFinished] {
        if (!self)
            return;
        if (isLast) {
            onAllFinished();
            return;
        }
        self->startSpeechTask(QStringLiteral("chat beat chain"),
                              [self, beats, index, fullResponse, generation, packID, basePlayback, state,
                               onAllFinished]() -> QCoro::Task<> {
                                  if (!self)
                                      co_return;
                                  co_await self->speakBeatChainClip(beats, index + 1, fullResponse,
                                                                    generation, packID, basePlayback, state,
                                                                    onAllFinished);
                              });
    };
    const bool playing =
        co_await speak(beats->at(index), generation, packID, basePlayback, state, std::move(next));
    if (!self)
        co_return;
    if (playing) {
        const QString shown = CompanionDisplayTagStripper::strippingDisplayTags(beats->at(index));
        if (!shown.isEmpty())
            m_parts.preview.setMessage(shown);
        co_return;
    }
    if (index == 0) {
        const QString shown = CompanionDisplayTagStripper::strippingDisplayTags(fullResponse);
        if (!shown.isEmpty())
            m_parts.preview.setMessage(shown);
        m_parts.beats.startSilentDesktopConversationTalkingBeat(fullResponse, state, false);
    }
    onAllFinished();
}

QCoro::Task<> DesktopChatReplySpeech::speakFirstSentenceEarly(std::shared_ptr<DesktopChatReplyTurn> turn)
{
    const std::optional<qsizetype> boundary =
        ChatFreeSentenceSegmenter::firstSentenceBoundaryIndex(turn->accumulatedText);
    if (!boundary)
        co_return;
    const auto profile = CompanionResponseGuard::speechProfile(m_parts.scene.selectedPack());
    const QString sentence =
        CompanionResponseGuard::sanitize(turn->accumulatedText.left(*boundary), profile).text;
    if (sentence.isEmpty())
        co_return;
    turn->earlySpeech->hasStartedFirstClip = true;
    QPointer<DesktopChatReplySpeech> self(this);
    const std::shared_ptr<EarlySpeechCoordinator> coordinator = turn->earlySpeech;
    const std::uint64_t generation = turn->requestGeneration;
    const std::optional<QString> packID = turn->requestPackID;
    std::function<void()> firstClipFinished = [self, coordinator, generation, packID] {
        if (!self)
            return;
        std::optional<EarlySpeechCoordinator::RemainderPayload> payload = coordinator->firstClipFinished();
        if (!payload)
            return;
        self->startSpeechTask(QStringLiteral("chat remainder speech"),
                              [self, payload = std::move(*payload), generation, packID]() -> QCoro::Task<> {
                                  if (!self)
                                      co_return;
                                  const bool playing = co_await self->speak(
                                      payload.text, generation, packID, payload.basePlayback,
                                      payload.conversationState, payload.onFinished);
                                  if (!playing && payload.onFinished)
                                      payload.onFinished();
                              });
    };
    const CompanionConversationState state =
        CompanionConversationStates::conversationTalkingState(turn->userMessage, sentence);
    // Named before the co_await, as the callback above: GCC 12 mishandles temporaries made for
    // the arguments of a co_await call.
    CompanionAnimationPlayback speaking = m_parts.speakingPose.speakingPlayback();
    const bool playing = co_await speak(sentence, generation, packID, std::move(speaking), state,
                                        std::move(firstClipFinished));
    if (!self)
        co_return;
    if (playing)
        turn->earlySpeechStarted = true;
    else
        turn->earlySpeech->hasStartedFirstClip = false;
}

} // namespace plumora

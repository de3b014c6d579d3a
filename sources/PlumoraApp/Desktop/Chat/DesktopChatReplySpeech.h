#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class CompanionReplyBeats;
class CompanionSpeakingPose;
class CompanionReplySpeaker;
class Clock;
class CompanionSceneModel;
class DesktopChatReplyPreview;
struct DesktopChatReplyTurn;

// How a reply is said aloud: one line at a time through the host, a long reply as a chain of
// beats each shown in the preview while it plays, and a voice turn's first sentence while the
// rest still streams. The chain's later beats run on tasks of this part, so none outlives the
// turn. Main thread.
class DesktopChatReplySpeech : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        // The pack's speech profile the first sentence is cut to.
        const CompanionSceneModel& scene;
        DesktopChatReplyPreview& preview;
        CompanionReplySpeaker& speaker;
        // The silent talking beat of a reply that is not said.
        CompanionReplyBeats& beats;
        // The pose the early first sentence is said over.
        CompanionSpeakingPose& speakingPose;
    };

    explicit DesktopChatReplySpeech(Parts parts, QObject* parent = nullptr);

    // True when the line plays: `onFinished` runs when it ends. False when nothing plays (a gate
    // closed); `onFinished` never runs then.
    QCoro::Task<bool> speak(QString text, std::uint64_t generation, std::optional<QString> packID,
                            CompanionAnimationPlayback basePlayback, CompanionConversationState state,
                            std::function<void()> onFinished);
    // Says `beats` one after the other, each shown in the preview while it plays; when the first
    // cannot be said the whole reply shows and the figure talks silently. `onAllFinished` runs
    // once, after the last beat or as soon as one is not said.
    QCoro::Task<> speakBeatChain(std::vector<QString> beats, QString fullResponse, std::uint64_t generation,
                                 std::optional<QString> packID, CompanionAnimationPlayback basePlayback,
                                 CompanionConversationState state, std::function<void()> onAllFinished);
    // A voice turn's first complete sentence, said while the reply still streams; the rest follows
    // through the turn's early speech once the first clip ends.
    QCoro::Task<> speakFirstSentenceEarly(std::shared_ptr<DesktopChatReplyTurn> turn);

private:
    QCoro::Task<> speakBeatChainClip(std::shared_ptr<const std::vector<QString>> beats, std::size_t index,
                                     QString fullResponse, std::uint64_t generation,
                                     std::optional<QString> packID, CompanionAnimationPlayback basePlayback,
                                     CompanionConversationState state, std::function<void()> onAllFinished);
    void startSpeechTask(const QString& name, std::function<QCoro::Task<>()> body);

    Parts m_parts;
};

} // namespace plumora

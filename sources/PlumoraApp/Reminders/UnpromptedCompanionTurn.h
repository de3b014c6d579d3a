#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class CompanionReplySpeaker;
class Clock;
class CompanionChatSessionController;
class CompanionSceneModel;
class CompanionSpeakingPose;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopStageModel;
class InputIdleSource;
class UserStateModel;

// Who a companion turn nobody asked for belongs to, fixed when it starts.
struct UnpromptedTurnRequest
{
    QString companionID;
    QString userKey;
    QUuid sessionToken;
    QUuid requestID;
    std::uint64_t requestGeneration = 0;
    std::optional<QString> requestPackID;
};

// How the reply stream of such a turn ended.
struct UnpromptedTurnReply
{
    // Another conversation took the interlock over, or the user changed: the turn stops without
    // a trace (the interlock is given back only in the second case).
    bool superseded = false;
    // The reply as it is spoken and as it is shown; empty when nothing remained after cleaning.
    QString spoken;
    QString shown;
    // The stream's failure, if it failed.
    std::exception_ptr error;
};

// A companion line nobody asked for (a due reminder, a check-in), taken as a conversation turn
// of its own: it holds the desktop chat's conversation interlock while its reply streams, stops
// reading at the first event after another conversation, the user or the companion changed,
// and delivers the finished line as the desktop chat does (stored, shown over the figure,
// spoken, archived into the transcript). Main thread.
class UnpromptedCompanionTurn : public QObject
{
    Q_OBJECT

public:
    // The user must have touched the keyboard or pointer less than this long ago.
    static constexpr double inputIdleLimitSeconds = 300;
    static constexpr std::size_t historyLength = 6;
    static constexpr double interactionHoldSeconds = 8;
    static constexpr double previewArchiveDelaySeconds = 5;

    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        // The reply preview over the figure and the conversation history the model is sent.
        DesktopChatTurnController& turn;
        // The companion's speech, and the pose it is said over.
        CompanionReplySpeaker& speaker;
        CompanionSpeakingPose& speakingPose;
        const UserStateModel& userState;
        InputIdleSource& inputIdle;
        // None without the chat history's secrets: no unprompted turn starts then.
        CompanionChatSessionController* session = nullptr;
        // None without a backend: no unprompted turn starts then.
        CompanionConversationService* conversation = nullptr;
    };

    explicit UnpromptedCompanionTurn(Parts parts, QObject* parent = nullptr);
    ~UnpromptedCompanionTurn() override;

    // The companion may speak up now: on the desktop, no voice session, the chat session ready
    // and the user at the computer.
    bool deliveryGuardsClear() const;
    bool onDesktop() const;
    bool voiceIdle() const;
    bool chatSessionReady() const;
    double secondsSinceLastInput() const;
    bool conversationPending() const;

    // The request of a turn starting now; none without a selected pack, a signed-in user or an
    // open chat session (nothing is taken then).
    std::optional<UnpromptedTurnRequest> prepare() const;
    // The interlock: the conversation is pending and the request is the active one.
    void takeInterlock(const UnpromptedTurnRequest& request);
    void setActiveTask(const UnpromptedTurnRequest& request, TaskHandle task);
    void releaseInterlock();
    // The request is still the active one (another conversation has not taken over).
    bool ownsInterlock(const UnpromptedTurnRequest& request) const;
    // The request, its conversation state, its companion and its user are all still current.
    bool isCurrent(const UnpromptedTurnRequest& request) const;
    // The signed-in user is still the one the request was made for.
    bool sameUser(const UnpromptedTurnRequest& request) const;

    // The last six lines of the chat, oldest first, user and companion lines only.
    std::vector<CompanionChatTurn> recentHistory() const;
    // The turn as the chat model is asked for it: no system prompt, memory and tools off,
    // marked as a turn the companion started.
    static CompanionChatTurnRequest checkInRequest(const UnpromptedTurnRequest& request, QString userMessage,
                                                   std::vector<CompanionChatTurn> history);

    // Streams the reply of `turnRequest` and cleans it. A cancellation of the task `context`
    // belongs to ends the stream at once, as a failure while the request is still current.
    QCoro::Task<UnpromptedTurnReply> streamReply(TaskContext context, UnpromptedTurnRequest request,
                                                 CompanionChatTurnRequest turnRequest);

    // Shows, stores and speaks the line; gives the interlock back first. False when the chat
    // session refused to store it (it is shown and spoken all the same).
    QCoro::Task<bool> deliver(UnpromptedTurnRequest request, QString shown, QString spoken);

    // Archives the reply preview into the transcript at once while it still shows `shown`.
    void archivePreviewIfShowing(const QString& shown);

    // "cancelled" for a cancellation, else the error's type.
    static QString errorKind(const std::exception_ptr& error);
    // The client's own description of the failure: never the prompt or the reply.
    static QString errorDescription(const std::exception_ptr& error);

private:
    void cancelAbandonedStream();

    Parts m_parts;
    // The stream being read, ended once its request is no longer the active one.
    std::weak_ptr<CompanionStreamEvents> m_activeStream;
    std::optional<QUuid> m_activeStreamRequest;
};

} // namespace plumora

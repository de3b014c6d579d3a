#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>

namespace plumora {

class CompanionConversationService;
class DesktopChatReplyCompletion;
class DesktopChatReplyPreview;
class DesktopChatReplySpeech;
class DesktopChatThinkingDelay;
class DesktopChatToolActivity;
class DesktopChatTranscript;
class DesktopChatTurnContext;
struct DesktopChatReplyTurn;

// The reply task of a desktop chat turn: streams the answer into the transcript beat by beat,
// shows running tools, and ends in exactly one of completion, the user's stop, a failure line or
// a partial reply; a reply that a newer conversation overtook ends silently. Keeps the running
// reply, so a stop or a conversation ended from outside ends the stream it waits on. Main thread.
class DesktopChatReply : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        DesktopChatTurnContext& context;
        // None: every reply fails as not signed in.
        CompanionConversationService* conversation = nullptr;
        DesktopChatTranscript& transcript;
        DesktopChatReplyPreview& preview;
        DesktopChatReplySpeech& speech;
        DesktopChatThinkingDelay& thinking;
        DesktopChatToolActivity& toolActivity;
        DesktopChatReplyCompletion& completion;
    };

    explicit DesktopChatReply(Parts parts, QObject* parent = nullptr);
    ~DesktopChatReply() override;

    // Starts the reply task for `turn`, unless another turn overtook it while it was prepared.
    void start(std::shared_ptr<DesktopChatReplyTurn> turn);
    // Stops the pending reply: what arrived is kept, the rest is dropped.
    void stop();
    // A stop was asked for and the reply has not wound down yet.
    bool stopRequested() const { return m_userStopRequested; }
    // A new message forgets a stop that found no reply to end.
    void forgetStopRequest() { m_userStopRequested = false; }

private:
    QCoro::Task<> run(TaskContext context, std::shared_ptr<DesktopChatReplyTurn> turn);
    QCoro::Task<> handleToken(std::shared_ptr<DesktopChatReplyTurn> turn, QString text);
    void handleToolStarted(DesktopChatReplyTurn& turn, const QString& name);
    void handleToolFinished(DesktopChatReplyTurn& turn, const QString& name, bool succeeded);
    QCoro::Task<> finish(std::shared_ptr<DesktopChatReplyTurn> turn, std::exception_ptr error);
    QCoro::Task<> finishPartialReply(DesktopChatReplyTurn& turn, const std::exception_ptr& error);
    QCoro::Task<> performUserStopCleanup(const DesktopChatReplyTurn& turn);

    // A reply that failed before any text arrived (or arrived empty).
    QCoro::Task<> handleStreamError(std::exception_ptr error, const DesktopChatReplyTurn& turn);
    void handleChatFreeReplyFailure(const std::exception_ptr& error, const QString& companionID);
    void windDownPhasedActivityForConversation();

    // A reply ended from outside (a companion switch, a sign-out) cancels its task; the stream it
    // waits on is ended with it, so the task winds down at once.
    void cancelStreamIfAbandoned();

    Parts m_parts;
    bool m_userStopRequested = false;
    // The running reply, for cancelling its stream when its task is cancelled from outside.
    std::weak_ptr<DesktopChatReplyTurn> m_activeReply;
};

} // namespace plumora

#include "PlumoraApp/Reminders/UnpromptedCompanionTurn.h"

#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionSpeakingPose.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"
#include "PlumoraServices/Backend/BackendError.h"

#include <QMetaObject>
#include <QPointer>

#include <coroutine>

namespace plumora {

namespace {

// Resumes the coroutine from the event loop, once the call that woke it has returned.
class AfterTheCurrentCall
{
public:
    explicit AfterTheCurrentCall(QObject* context) : m_context(context) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        QMetaObject::invokeMethod(
            m_context, [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}

private:
    QObject* m_context;
};

} // namespace

UnpromptedCompanionTurn::UnpromptedCompanionTurn(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    // A conversation that ends or replaces this one stops the stream it left behind, so its
    // reader wakes at once instead of at the reply's next piece.
    connect(&m_parts.chat, &DesktopChatModel::desktopConversationPendingChanged, this,
            &UnpromptedCompanionTurn::cancelAbandonedStream);
}

UnpromptedCompanionTurn::~UnpromptedCompanionTurn() = default;

bool UnpromptedCompanionTurn::onDesktop() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop;
}

bool UnpromptedCompanionTurn::voiceIdle() const
{
    return !m_parts.turn.realtimeVoiceSessionActive();
}

bool UnpromptedCompanionTurn::chatSessionReady() const
{
    return m_parts.session && m_parts.session->isSendEnabled();
}

double UnpromptedCompanionTurn::secondsSinceLastInput() const
{
    return m_parts.inputIdle.secondsSinceLastInput();
}

bool UnpromptedCompanionTurn::conversationPending() const
{
    return m_parts.chat.desktopConversationPending();
}

bool UnpromptedCompanionTurn::deliveryGuardsClear() const
{
    return onDesktop() && voiceIdle() && chatSessionReady() &&
           secondsSinceLastInput() < inputIdleLimitSeconds;
}

std::optional<UnpromptedTurnRequest> UnpromptedCompanionTurn::prepare() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString>& userKey = m_parts.userState.stateUserKey();
    if (!pack || !userKey || !m_parts.session || !m_parts.conversation)
        return std::nullopt;
    const std::optional<QUuid>& token = m_parts.session->activeSessionToken();
    if (!token)
        return std::nullopt;
    return UnpromptedTurnRequest{.companionID = pack->manifest().id,
                                 .userKey = *userKey,
                                 .sessionToken = *token,
                                 .requestID = QUuid::createUuid(),
                                 .requestGeneration = m_parts.chat.conversationStateGeneration(),
                                 .requestPackID = pack->id()};
}

void UnpromptedCompanionTurn::takeInterlock(const UnpromptedTurnRequest& request)
{
    m_parts.chat.setDesktopConversationPending(true);
    m_parts.chat.setActiveConversation({}, request.requestID);
}

void UnpromptedCompanionTurn::setActiveTask(const UnpromptedTurnRequest& request, TaskHandle task)
{
    if (ownsInterlock(request))
        m_parts.chat.setActiveConversation(std::move(task), request.requestID);
}

void UnpromptedCompanionTurn::releaseInterlock()
{
    m_parts.chat.setActiveConversation({}, std::nullopt);
    m_parts.chat.setDesktopConversationPending(false);
}

bool UnpromptedCompanionTurn::ownsInterlock(const UnpromptedTurnRequest& request) const
{
    return m_parts.chat.activeConversationRequestID() == std::optional<QUuid>(request.requestID);
}

bool UnpromptedCompanionTurn::isCurrent(const UnpromptedTurnRequest& request) const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    return ownsInterlock(request) &&
           m_parts.chat.conversationStateGeneration() == request.requestGeneration &&
           packID == request.requestPackID && sameUser(request);
}

bool UnpromptedCompanionTurn::sameUser(const UnpromptedTurnRequest& request) const
{
    return m_parts.userState.stateUserKey() == std::optional<QString>(request.userKey);
}

std::vector<CompanionChatTurn> UnpromptedCompanionTurn::recentHistory() const
{
    std::vector<CompanionChatTurn> history;
    if (!m_parts.session)
        return history;
    const std::vector<PersistedChatMessage>& messages = m_parts.session->canonicalMessages();
    const std::size_t first = messages.size() > historyLength ? messages.size() - historyLength : 0;
    for (std::size_t index = first; index < messages.size(); ++index) {
        const PersistedChatMessage& message = messages[index];
        if (message.role == QLatin1String("user") || message.role == QLatin1String("assistant"))
            history.push_back({message.role, message.content});
    }
    return history;
}

CompanionChatTurnRequest UnpromptedCompanionTurn::checkInRequest(const UnpromptedTurnRequest& request,
                                                                 QString userMessage,
                                                                 std::vector<CompanionChatTurn> history)
{
    CompanionChatTurnRequest turn;
    turn.companionID = request.companionID;
    turn.history = std::move(history);
    turn.userMessage = std::move(userMessage);
    turn.memoryEnabled = false;
    // Nothing read from the screen or the chat may make the companion act in these turns.
    turn.clientToolsEnabled = false;
    turn.checkIn = true;
    return turn;
}

QCoro::Task<UnpromptedTurnReply> UnpromptedCompanionTurn::streamReply(TaskContext context,
                                                                      UnpromptedTurnRequest request,
                                                                      CompanionChatTurnRequest turnRequest)
{
    struct Reading
    {
        QString text;
        std::exception_ptr error;
    };
    QPointer<UnpromptedCompanionTurn> self(this);
    const std::shared_ptr<CompanionStreamEvents> events =
        m_parts.conversation->streamCompanionMessage(std::move(turnRequest));
    m_activeStream = events;
    m_activeStreamRequest = request.requestID;
    const auto reading = std::make_shared<Reading>();
    // The stream is read by a task of its own, so a cancellation of the request's task (which
    // wakes only its waits) ends the wait for the reply at once.
    const TaskHandle reader = startTask(m_parts.clock, this, QStringLiteral("unprompted reply stream"),
                                        [self, events, reading, request](TaskContext) -> QCoro::Task<> {
                                            try {
                                                while (true) {
                                                    std::optional<CompanionStreamEvent> event =
                                                        co_await events->next();
                                                    if (!self || !event || !self->isCurrent(request))
                                                        break;
                                                    if (event->kind == CompanionStreamEvent::Kind::token)
                                                        reading->text += event->text;
                                                }
                                            } catch (...) {
                                                reading->error = std::current_exception();
                                            }
                                        });
    UnpromptedTurnReply reply;
    bool cancelled = false;
    try {
        co_await context.join(reader);
    } catch (const TaskCancelled&) {
        reading->error = std::current_exception();
        cancelled = true;
    }
    events->cancel();
    if (cancelled && self) {
        // Whoever cancelled may be about to hand the interlock on (invalidating the conversation
        // cancels its task first): the request counts as superseded if it does.
        co_await AfterTheCurrentCall(this);
    }
    if (!self || !ownsInterlock(request)) {
        reply.superseded = true;
        co_return reply;
    }
    if (!sameUser(request)) {
        // Nothing of the previous user's turn reaches the next user.
        releaseInterlock();
        reply.superseded = true;
        co_return reply;
    }
    if (reading->error) {
        reply.error = reading->error;
        co_return reply;
    }
    const auto profile = CompanionResponseGuard::speechProfile(m_parts.scene.selectedPack());
    reply.spoken = CompanionResponseGuard::sanitize(reading->text, profile).text;
    // The space a tag leaves at either end is not part of the line.
    reply.shown = CompanionDisplayTagStripper::strippingDisplayTags(reply.spoken).trimmed();
    co_return reply;
}

QCoro::Task<bool> UnpromptedCompanionTurn::deliver(UnpromptedTurnRequest request, QString shown,
                                                   QString spoken)
{
    QPointer<UnpromptedCompanionTurn> self(this);
    releaseInterlock();

    bool stored = false;
    if (m_parts.session) {
        if (std::optional<ChatProjections> projections =
                m_parts.session->appendCanonicalMessage(shown, QStringLiteral("assistant"), request.userKey,
                                                        request.companionID, request.sessionToken)) {
            m_parts.turn.transcript().setConversationHistory(std::move(projections->modelHistory));
            m_parts.chat.setDesktopChatBubbles(std::move(projections->displayBubbles));
            stored = true;
        }
    }
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.turn.replyPreview().show(shown, std::nullopt);
    m_parts.stage.setDesktopInteractionHoldUntil(
        m_parts.clock.now().addMSecs(qint64(interactionHoldSeconds * 1000)));

    QPointer<DesktopChatTurnController> turn(&m_parts.turn);
    auto archive = [turn] {
        if (turn)
            turn->replyPreview().scheduleArchive(seconds(previewArchiveDelaySeconds), true);
    };
    const CompanionConversationState state =
        CompanionConversationStates::conversationTalkingState(QString(), spoken);
    // Named before the co_await: GCC 12 mishandles temporaries made for the arguments of a
    // co_await call.
    CompanionAnimationPlayback speaking = m_parts.speakingPose.speakingPlayback();
    std::function<void()> onPlaybackFinished = archive;
    const bool playing = co_await m_parts.speaker.speakDesktopConversationReply(
        spoken, request.requestGeneration, request.requestPackID, std::move(speaking), state,
        std::move(onPlaybackFinished));
    if (!self)
        co_return stored;
    if (!playing)
        archive();
    co_return stored;
}

void UnpromptedCompanionTurn::archivePreviewIfShowing(const QString& shown)
{
    if (m_parts.chat.desktopReplyPreviewMessage() == std::optional<QString>(shown))
        m_parts.turn.replyPreview().scheduleArchive(Duration::zero(), true);
}

QString UnpromptedCompanionTurn::errorKind(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        return QStringLiteral("cancelled");
    } catch (const CompanionConversationServiceError&) {
        return QStringLiteral("CompanionConversationServiceError");
    } catch (const BackendError&) {
        return QStringLiteral("BackendError");
    } catch (...) {
        return QStringLiteral("Error");
    }
}

QString UnpromptedCompanionTurn::errorDescription(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CompanionConversationServiceError& failure) {
        return failure.errorDescription();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void UnpromptedCompanionTurn::cancelAbandonedStream()
{
    const std::shared_ptr<CompanionStreamEvents> events = m_activeStream.lock();
    if (events && m_parts.chat.activeConversationRequestID() != m_activeStreamRequest)
        events->cancel();
}

} // namespace plumora

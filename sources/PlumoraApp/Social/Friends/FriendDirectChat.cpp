#include "PlumoraApp/Social/Friends/FriendDirectChat.h"

#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QCryptographicHash>
#include <QPointer>

namespace plumora {

namespace {
constexpr double kReplyDelaySeconds = 1.2;
using Sender = PlumoraMenuDirectChatMessage::Sender;
} // namespace

FriendDirectChat::FriendDirectChat(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_analyticsSalt(QUuid::createUuid().toRfc4122())
{
}

FriendDirectChat::~FriendDirectChat()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
}

QList<PlumoraMenuFriend> FriendDirectChat::menuFriends() const
{
    return m_parts.roster.menuFriends();
}

QList<PlumoraMenuDirectChatMessage> FriendDirectChat::friendMessageHistory(const QString& friendID) const
{
    return m_parts.transcripts.friendMessageHistory(friendID);
}

QString FriendDirectChat::friendChatDraft() const
{
    return m_parts.selection.friendChatDraft();
}

void FriendDirectChat::openFriendChat(const QString& friendID)
{
    const auto row = m_parts.roster.row(friendID);
    if (!row || row->availability == PlumoraMenuFriendAvailability::pending)
        return;
    m_parts.hydration.stopHostedFriendMessagePolling();
    m_parts.selection.setSelectedFriendChatID(friendID);
    m_parts.transcripts.reconcileFriendTranscriptState(friendID);
    m_parts.selection.bumpFocusToken();
    m_parts.status.setStatusMessage(QStringLiteral("Chatting with ") + row->displayName);
    if (row->hostedFriendshipID && row->hostedUserUUID)
        m_parts.hydration.startHostedFriendMessagePolling(friendID, *row->hostedFriendshipID,
                                                          *row->hostedUserUUID);
}

void FriendDirectChat::closeFriendChat()
{
    // The line said whom the person was chatting with; once the chat closes it would be untrue.
    if (const auto& openID = m_parts.selection.selectedFriendChatID())
        if (const auto row = m_parts.roster.row(*openID))
            m_parts.status.withdrawStatusMessage(QStringLiteral("Chatting with ") + row->displayName);
    m_parts.hydration.stopHostedFriendMessagePolling();
    m_parts.selection.clear();
}

QString FriendDirectChat::analyticsFriendID(const QString& friendID) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_analyticsSalt);
    hash.addData(friendID.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

void FriendDirectChat::keep(TaskHandle task)
{
    m_tasks.removeIf([](const TaskHandle& held) { return held.isFinished(); });
    if (task.isRunning())
        m_tasks.append(std::move(task));
}

void FriendDirectChat::sendFriendMessage(const QString& text, const QString& friendID)
{
    const auto row = m_parts.roster.row(friendID);
    if (!row)
        return;
    // The pending check comes first, so even an empty text to a pending friend explains itself.
    if (row->availability == PlumoraMenuFriendAvailability::pending) {
        m_parts.status.setStatusMessage(QStringLiteral("You can message ") + row->displayName +
                                        QStringLiteral(" once they accept"));
        return;
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Kept in the composer for the person to shorten; the backend would refuse it.
    if (PlumoraV1FriendsContract::messageLength(trimmed) > PlumoraV1FriendsContract::messageMaximumLength) {
        m_parts.status.setStatusMessage(PlumoraV1FriendsContract::messageTooLongMessage());
        return;
    }
    const PlumoraMenuDirectChatMessage optimistic{.id = QUuid::createUuid(),
                                                  .payload = PlumoraMenuDirectChatPayload::fromBody(trimmed),
                                                  .sentAt = m_parts.clock.now(),
                                                  .sender = Sender::currentUser};
    m_parts.transcripts.appendFriendMessage(optimistic, friendID);
    if (m_parts.selection.selectedFriendChatID() == friendID)
        m_parts.selection.setFriendChatDraft(QString());
    m_parts.status.setStatusMessage(QStringLiteral("Sent a message to ") + row->displayName);
    m_parts.missions.recordMissionEvent(PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::friendMessage));
    if (m_parts.analytics)
        m_parts.analytics->captureFriendMessageSent(analyticsFriendID(friendID));
    if (!row->hostedFriendshipID) {
        scheduleFriendReply(friendID, PlumoraMenuSocialSeedData::directReplySamples());
        return;
    }
    const quint64 user = m_parts.generation.counter.current();
    const QUuid friendshipID = *row->hostedFriendshipID;
    keep(startTask(m_parts.clock, this, QStringLiteral("friendMessageSend"),
                   [this, friendshipID, trimmed, id = optimistic.id, friendID, user](TaskContext context) {
                       return send(context, friendshipID, trimmed, id, friendID, user);
                   }));
}

QCoro::Task<> FriendDirectChat::send(TaskContext context, QUuid friendshipID, QString body, QUuid localID,
                                     QString friendID, quint64 user)
{
    QPointer<FriendDirectChat> alive(this);
    QUuid stored;
    std::exception_ptr failure;
    try {
        stored = co_await m_parts.service.sendFriendMessage(context, friendshipID, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        // The line stays under its local ID; a later fetch pairs it up if the backend kept it.
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("friends"),
                                        QStringLiteral("friend_message_send_failed"));
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Send message")));
        co_return;
    }
    m_parts.transcripts.replaceFriendMessageID(localID, stored, friendID);
}

void FriendDirectChat::scheduleFriendReply(const QString& friendID, const QStringList& samples)
{
    const quint64 user = m_parts.generation.counter.current();
    keep(startTask(m_parts.clock, this, QStringLiteral("friendReply"),
                   [this, friendID, samples, user](TaskContext context) {
                       return reply(context, friendID, samples, user);
                   }));
}

QCoro::Task<> FriendDirectChat::reply(TaskContext context, QString friendID, QStringList samples,
                                      quint64 user)
{
    QPointer<FriendDirectChat> alive(this);
    // A cancelled wait still answers: only a change of user or a departed friend stops it.
    co_await context.sleepTolerant(seconds(kReplyDelaySeconds));
    if (!alive || !m_parts.generation.counter.isCurrent(user) || !m_parts.roster.row(friendID))
        co_return;
    const QString text = samples.isEmpty()
                             ? QStringLiteral("Hey.")
                             : samples.at(qsizetype(m_parts.random.uniformInt(0, samples.size() - 1)));
    m_parts.transcripts.appendFriendMessage({.id = QUuid::createUuid(),
                                             .payload = PlumoraMenuDirectChatPayload::fromBody(text),
                                             .sentAt = m_parts.clock.now(),
                                             .sender = Sender::friendUser},
                                            friendID);
}

void FriendDirectChat::reset()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
    m_tasks.clear();
}

} // namespace plumora

#pragma once

#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>

namespace plumora {

class AppStatusModel;
class Clock;
class FriendChatSelection;
class FriendRoster;
class FriendThreadHydration;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class PostHogAnalyticsService;
class ProgressionModel;
class RandomSource;

// Direct chat with a friend: opening and closing it, and sending a text that shows at once and
// is confirmed by the backend (re-keyed to the stored message), or, for a local friend, answered
// by a sample reply 1.2 s later. This is the desktop chat's friends side too. Main thread.
class FriendDirectChat final : public QObject, public DesktopChatFriendsPort
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        PlumoraFriendsServicing& service;
        FriendRoster& roster;
        FriendTranscripts& transcripts;
        FriendChatSelection& selection;
        FriendThreadHydration& hydration;
        AppStatusModel& status;
        ProgressionModel& missions;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        PostHogAnalyticsService* analytics = nullptr;
    };
    explicit FriendDirectChat(const Parts& parts, QObject* parent = nullptr);
    ~FriendDirectChat() override;

    // DesktopChatFriendsPort
    QList<PlumoraMenuFriend> menuFriends() const override;
    QList<PlumoraMenuDirectChatMessage> friendMessageHistory(const QString& friendID) const override;
    QString friendChatDraft() const override;
    void openFriendChat(const QString& friendID) override;
    void sendFriendMessage(const QString& text, const QString& friendID) override;

    void closeFriendChat();
    // One of `samples` (uniformly; "Hey." for none) from the friend after 1.2 s, while the
    // friend is still on the roster.
    void scheduleFriendReply(const QString& friendID, const QStringList& samples);

    // What analytics learns of a friend: a hash of the row ID salted for this run.
    QString analyticsFriendID(const QString& friendID) const;

    // A new user: sends and replies still under way apply nothing.
    void reset();

private:
    QCoro::Task<> send(TaskContext context, QUuid friendshipID, QString body, QUuid localID, QString friendID,
                       quint64 user);
    QCoro::Task<> reply(TaskContext context, QString friendID, QStringList samples, quint64 user);
    void keep(TaskHandle task);

    Parts m_parts;
    const QByteArray m_analyticsSalt;
    QList<TaskHandle> m_tasks;
};

} // namespace plumora

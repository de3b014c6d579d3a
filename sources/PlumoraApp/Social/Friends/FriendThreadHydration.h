#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class FriendChatSelection;
class FriendHelpRequests;
class FriendRoster;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraFriendsServicing;

// Fills hosted friends' transcripts from the backend: the open chat in full when its polling
// starts and then from its cursor every polling interval after each fetch has finished, and
// after every roster snapshot each other friend's thread once, one at a time. Every applied
// fetch merges, moves the friend's fetch cursor forward and lets help requests surface. A guest
// never fetches. Main thread.
class FriendThreadHydration : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        PlumoraFriendsServicing& service;
        const FriendRoster& roster;
        FriendTranscripts& transcripts;
        const FriendChatSelection& selection;
        FriendHelpRequests& help;
        const FriendsUserGeneration& generation;
    };
    explicit FriendThreadHydration(const Parts& parts, QObject* parent = nullptr);
    ~FriendThreadHydration() override;

    // What one fetch is for.
    struct Target
    {
        QString friendID;
        QUuid friendshipID;
        QUuid friendUserID;
    };

    void startHostedFriendMessagePolling(const QString& friendID, const QUuid& friendshipID,
                                         const QUuid& friendUserID);
    void stopHostedFriendMessagePolling();
    // After a roster snapshot: the open chat starts over, the other threads are swept.
    void hydrateSelectedHostedFriendChatIfNeeded();
    void hydrateClosedHostedFriendThreadsIfNeeded(const std::vector<PlumoraHostedFriendship>& friendships);

    // The pause between polls; read when a polling loop starts.
    Duration friendMessagePollingInterval() const { return m_pollingInterval; }
    void setFriendMessagePollingInterval(Duration interval) { m_pollingInterval = interval; }
    const QHash<QString, QDateTime>& hostedFriendMessageCursorByFriendID() const { return m_cursors; }
    // The open chat's fetch is under way.
    bool openChatFetchRunning() const { return m_hydrationTask.isRunning(); }
    void keepOnly(const QSet<QString>& rosterIDs);

    // A new user: every task stops and no friend has a fetch cursor.
    void reset();

private:
    bool usesGuestFriendsPreview() const;
    void hydrateHostedFriendMessages(const Target& target, bool prefersDeltaFetch);
    QCoro::Task<> pollLoop(TaskContext context, Target target, Duration interval);
    QCoro::Task<> fetchOpenChat(TaskContext context, Target target, std::optional<QDateTime> since,
                                quint64 user);
    QCoro::Task<> sweep(TaskContext context, std::vector<Target> targets, quint64 user);
    void applyFetch(const Target& target, std::vector<PlumoraFriendMessage> messages, bool delta);
    bool rosterHolds(const Target& target, bool compareUser) const;

    Parts m_parts;
    Duration m_pollingInterval = seconds(2.0);
    QHash<QString, QDateTime> m_cursors;
    // Last: their tasks read the members above.
    SerialTask m_hydrationTask;
    SerialTask m_pollingTask;
    SerialTask m_closedThreadTask;
};

} // namespace plumora

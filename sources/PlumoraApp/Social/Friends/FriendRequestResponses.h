#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class Clock;
class FriendChatSelection;
class FriendRequests;
class FriendRoster;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class ProgressionModel;

// Answering and taking back friendships: accepting an inbound request, cancelling an outbound
// one or declining an inbound one, and removing a friend the add panel staged. Each changes the
// roster at once with its status; a refused accept or withdrawal puts the row back. An answer
// that arrives after the user changed, or after the reset cancelled it, touches nothing.
// Main thread.
class FriendRequestResponses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        AccountModel& account;
        PlumoraFriendsServicing& service;
        FriendRoster& roster;
        FriendTranscripts& transcripts;
        FriendChatSelection& selection;
        FriendRequests& requests;
        AppStatusModel& status;
        ProgressionModel& missions;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit FriendRequestResponses(const Parts& parts, QObject* parent = nullptr);
    ~FriendRequestResponses() override;

    // An inbound pending row becomes a friend; the backend confirms it.
    Q_INVOKABLE void acceptFriendRequest(const QString& friendID);
    // Cancels an outbound request or declines an inbound one.
    Q_INVOKABLE void cancelPendingFriendRequest(const QString& friendID);
    // Removes the friend the add panel staged.
    Q_INVOKABLE void confirmPendingFriendRemoval();
    // Puts a pending row back near `preferredIndex` unless its ID is on the roster again.
    void restorePendingFriend(const PlumoraMenuFriend& row, qsizetype preferredIndex);

    // A new user: answers under way apply nothing.
    void reset();

private:
    QCoro::Task<> accept(TaskContext context, QUuid requestID, QString friendID, qsizetype index,
                         PlumoraMenuFriend acceptedRow, PlumoraMenuFriend savedRow, quint64 user);
    QCoro::Task<> withdraw(TaskContext context, bool inbound, QUuid requestID, PlumoraMenuFriend savedRow,
                           qsizetype index, quint64 user);
    QCoro::Task<> remove(TaskContext context, QUuid friendshipID, quint64 user);
    void applyFriendRemovalLocally(const QString& removedID, const QString& removedDisplay);
    void closeChatOf(const QString& friendID);
    void settleMissions();
    void keep(TaskHandle task);

    Parts m_parts;
    // Every answer under way; the latest is the controller's one mutation slot.
    QList<TaskHandle> m_tasks;
};

} // namespace plumora

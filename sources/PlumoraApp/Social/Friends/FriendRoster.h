#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace plumora {

class AccessModel;
class Clock;
class FriendChatSelection;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;

// The roster of accepted friends (and, once loaded, pending requests) as the backend lists it,
// with presence and emoji cooldowns. A reload supersedes the one in flight; a snapshot keeps
// the pending rows first and the backend's order of friendships, then prunes the state of
// friends who left. Main thread.
class FriendRoster : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")
    // Friends that are not pending requests.
    Q_PROPERTY(int acceptedFriendCount READ acceptedFriendCountInt NOTIFY menuFriendsChanged)
    // A hosted roster has been applied since the last change of user.
    Q_PROPERTY(bool hasLoadedRoster READ hasLoadedRoster NOTIFY hasLoadedRosterChanged)

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        PlumoraFriendsServicing& service;
        FriendTranscripts& transcripts;
        FriendChatSelection& selection;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit FriendRoster(const Parts& parts, QObject* parent = nullptr);
    ~FriendRoster() override;

    const QList<PlumoraMenuFriend>& menuFriends() const { return m_menuFriends; }
    void setMenuFriends(const QList<PlumoraMenuFriend>& rows);
    // The first row with the ID.
    std::optional<PlumoraMenuFriend> row(const QString& friendID) const;
    bool hasLoadedRoster() const { return m_hasLoadedRoster; }
    void setHasLoadedRoster(bool loaded);
    qint64 acceptedFriendCount() const;
    int acceptedFriendCountInt() const { return int(acceptedFriendCount()); }
    const QHash<QString, QDateTime>& friendEmojiCooldowns() const { return m_emojiCooldowns; }
    // Until when emoji to the friend cool down; a send sets it, the backend's answer replaces it.
    void setFriendEmojiCooldown(const QString& friendID, const QDateTime& until);
    const QHash<QUuid, bool>& hostedFriendPresenceByUserUUID() const { return m_presence; }

    // Reloads the friendships of the signed-in user; nothing for a guest.
    void refreshFriendships();
    // The reload in flight, to wait for; empty before the first.
    const TaskHandle& friendshipRefreshTask() const { return m_friendshipRefreshTask.handle(); }
    void applyFriendshipsSnapshot(const std::vector<PlumoraHostedFriendship>& friendships);
    // Presence from the live runtime: the map, and every friend row (never a pending one) of
    // that user.
    void applyPresence(const QUuid& friendUserID, bool isOnline);
    void clearPresence();
    // Drops every friend's state whose row left the roster; closes a departed friend's chat.
    void reconcileFriendsTransientStateAfterRosterUpdate();

    // A new user's roster: `rows` (the samples for a guest), not loaded, no cooldowns, no
    // presence; the running reload is cancelled.
    void reset(const QList<PlumoraMenuFriend>& rows);

    // The row a listed friendship makes.
    PlumoraMenuFriend friendRow(const PlumoraHostedFriendship& friendship) const;

    // Short texts for a remaining cooldown in seconds: "1h 0m", "59m 59s", "45s"; the emoji
    // label never shows hours ("60m 0s").
    static QString friendGiftCooldownLabel(double remainingSeconds);
    static QString friendEmojiCooldownLabel(double remainingSeconds);

Q_SIGNALS:
    void menuFriendsChanged();
    // A send or the backend changed one friend's emoji cooldown.
    void friendEmojiCooldownsChanged();
    void hasLoadedRosterChanged();
    // A listing was applied; the runtime and hydration follow it.
    void friendshipsSnapshotApplied(const std::vector<PlumoraHostedFriendship>& friendships);
    // The roster's row IDs after a reconcile: per-friend state of other IDs goes.
    void rosterIDsReconciled(const QSet<QString>& rosterIDs);

private:
    QCoro::Task<> reload(TaskContext context, quint64 user);

    Parts m_parts;
    QList<PlumoraMenuFriend> m_menuFriends;
    bool m_hasLoadedRoster = false;
    QHash<QString, QDateTime> m_emojiCooldowns;
    QHash<QUuid, bool> m_presence;
    // Last: its task reads the members above.
    SerialTask m_friendshipRefreshTask;
};

} // namespace plumora

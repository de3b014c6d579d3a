#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AccessModel;
class AppStatusModel;
class Clock;
class CollectionSession;
class CompanionSceneModel;
class FriendRoster;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class RewardGrantQueue;
class UserDefaults;

// Help requests between friends, carried as marked direct messages: asking a friend, showing a
// friend's fresh request (at most 48 hours old) one at a time on the desktop card, answering it,
// and granting an accessory's friend help when a friend took on the user's own request for it.
// Each request and acceptance is handled once per user; both sets are stored per user. Main thread.
class FriendHelpRequests : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")
    // A request is on the desktop card.
    Q_PROPERTY(bool helpRequestPresented READ helpRequestPresented NOTIFY presentedHelpRequestChanged)
    // The card's one line: who asks for what.
    Q_PROPERTY(QString requestHeadline READ requestHeadline NOTIFY presentedHelpRequestChanged)
    Q_PROPERTY(QString dismissAccessibleName READ dismissAccessibleName NOTIFY presentedHelpRequestChanged)
    Q_PROPERTY(QString acceptAccessibleName READ acceptAccessibleName NOTIFY presentedHelpRequestChanged)

public:
    using MessageIDs = QSet<QUuid>;

    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        UserDefaults& defaults;
        PlumoraFriendsServicing& service;
        const FriendRoster& roster;
        FriendTranscripts& transcripts;
        AppStatusModel& status;
        const CompanionSceneModel& companionScene;
        const CollectionSession& collection;
        RewardGrantQueue& rewardGrants;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit FriendHelpRequests(const Parts& parts, QObject* parent = nullptr);
    ~FriendHelpRequests() override;

    const std::optional<PlumoraFriendHelpRequestPresentation>& presentedHelpRequest() const
    {
        return m_presented;
    }
    bool helpRequestPresented() const { return m_presented.has_value(); }
    const QList<PlumoraFriendHelpRequestPresentation>& pendingHelpRequests() const { return m_pending; }
    const MessageIDs& surfacedHelpRequestMessageIDs() const { return m_surfaced; }
    const MessageIDs& processedHelpAcceptanceMessageIDs() const { return m_processed; }

    // The card's headline for a request: "<name> needs your help to unlock <accessory>", or
    // "… this accessory" when the name is blank.
    static QString requestHeadline(const PlumoraFriendHelpRequestPresentation& request);
    QString requestHeadline() const;
    QString dismissAccessibleName() const;
    QString acceptAccessibleName() const;

    // Asks a roster friend (not a pending one) for help with the accessory; false when no request
    // was made (the friend is gone or pending, or the name is blank).
    bool sendHelpRequest(const QString& accessoryName, const QString& friendID);
    // The card's Accept: answers the friend, shows the next request.
    Q_INVOKABLE void acceptPresentedHelpRequest();
    // The card's Not now: shows the next request; the friend is not told.
    Q_INVOKABLE void dismissPresentedHelpRequest();
    // After a hydration of the friend's transcript.
    void surfaceInboundHelpRequestsIfNeeded(const QString& friendID);
    void surfaceInboundHelpAcceptancesIfNeeded(const QString& friendID);

    // A new user's state: nothing shown or queued, the user's stored sets.
    void reset(MessageIDs surfaced, MessageIDs processed);

    // The stored sets of `userKey`; empty without a key, an entry or readable data; strings
    // that are not UUIDs are skipped.
    static MessageIDs loadSurfacedHelpRequestMessageIDs(UserDefaults& defaults,
                                                        const std::optional<QString>& userKey);
    static MessageIDs loadProcessedHelpAcceptanceMessageIDs(UserDefaults& defaults,
                                                            const std::optional<QString>& userKey);

Q_SIGNALS:
    void presentedHelpRequestChanged();

private:
    void presentNextHelpRequestIfNeeded();
    void setPresented(const std::optional<PlumoraFriendHelpRequestPresentation>& request);
    void sendMarkedMessage(const QUuid& friendshipID, const QString& friendID,
                           const PlumoraMenuDirectChatMessage& message);
    QCoro::Task<> send(TaskContext context, QUuid friendshipID, QString friendID, QString body, QUuid localID,
                       quint64 user);
    bool userAskedFor(const QString& friendID, const QString& accessoryName, const QDateTime& before) const;
    void persist(const QString& key, const MessageIDs& ids) const;
    void record(bool warning, const QString& message,
                const std::optional<QString>& reason = std::nullopt) const;

    Parts m_parts;
    std::optional<PlumoraFriendHelpRequestPresentation> m_presented;
    QList<PlumoraFriendHelpRequestPresentation> m_pending;
    MessageIDs m_surfaced;
    MessageIDs m_processed;
    // Each send runs to its end; a new one does not cancel the older one. The reset cancels all.
    QList<TaskHandle> m_sends;
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class Clock;
class FriendRoster;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class PostHogAnalyticsService;
class ProgressionModel;
class UserDefaults;

// Making friends by public ID and keeping the pending requests in view: the add panel's action
// (send, refuse with a sentence, or stage the removal of a friend it names), the send and its
// answer as a row, the refresh of both request lists, and the banner and status line for inbound
// requests newer than the last one announced, whose time is kept per user. Main thread.
class FriendRequests : public QObject, public MenuSurfaceFriendsPort
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")
    Q_PROPERTY(
        bool friendsAddPanelPresented READ friendsAddPanelPresented NOTIFY friendsAddPanelPresentedChanged)
    Q_PROPERTY(QString friendUserIDDraft READ friendUserIDDraft WRITE setFriendUserIDDraft NOTIFY
                   friendUserIDDraftChanged)
    Q_PROPERTY(
        QString pendingFriendRemovalID READ pendingFriendRemovalIDText NOTIFY pendingFriendRemovalIDChanged)
    Q_PROPERTY(bool friendRequestInFlight READ friendRequestInFlight NOTIFY friendRequestInFlightChanged)
    Q_PROPERTY(QString friendRequestInboundBanner READ friendRequestInboundBannerText NOTIFY
                   friendRequestInboundBannerChanged)

public:
    struct Parts
    {
        Clock& clock;
        const AccessModel& access;
        AccountModel& account;
        UserDefaults& defaults;
        PlumoraFriendsServicing& service;
        FriendRoster& roster;
        AppStatusModel& status;
        ProgressionModel& missions;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        PostHogAnalyticsService* analytics = nullptr;
    };
    explicit FriendRequests(const Parts& parts, QObject* parent = nullptr);
    ~FriendRequests() override;

    bool friendsAddPanelPresented() const override { return m_friendsAddPanelPresented; }
    const QString& friendUserIDDraft() const { return m_friendUserIDDraft; }
    void setFriendUserIDDraft(const QString& draft);
    const std::optional<QString>& pendingFriendRemovalID() const { return m_pendingFriendRemovalID; }
    QString pendingFriendRemovalIDText() const { return m_pendingFriendRemovalID.value_or(QString()); }
    void setPendingFriendRemovalID(const std::optional<QString>& friendID);
    bool friendRequestInFlight() const { return m_friendRequestInFlight; }
    const std::optional<PlumoraFriendRequestError>& friendRequestLastError() const { return m_lastError; }
    // Editing the draft forgets the last refusal.
    void setFriendRequestLastError(const std::optional<PlumoraFriendRequestError>& error);
    const std::optional<QString>& friendRequestInboundBanner() const { return m_banner; }
    QString friendRequestInboundBannerText() const { return m_banner.value_or(QString()); }
    void setFriendRequestInboundBanner(const std::optional<QString>& banner);
    const std::map<QString, QDateTime>& acknowledgedFriendRequestTimestampByUserKey() const
    {
        return m_acknowledged;
    }
    // The stored acknowledged times, read once when the friends feature is built.
    void setAcknowledgedFriendRequestTimestamps(std::map<QString, QDateTime> acknowledged);

    Q_INVOKABLE void toggleFriendsAddPanel();
    Q_INVOKABLE void dismissFriendRequestInboundBanner();
    // The add panel's action button, and Return in its field.
    Q_INVOKABLE void queueFriendDraftAction() override;
    Q_INVOKABLE void cancelPendingFriendRemoval();
    // The first row the typed text names, by public ID or display name.
    std::optional<PlumoraMenuFriend> matchingMenuFriend(const QString& text) const;
    // Fetches both request lists of the signed-in user and rebuilds the pending rows.
    void refreshFriendRequests();
    // A refresh is under way.
    bool friendRequestsRefreshInFlight() const { return m_friendRequestRefreshTask.isRunning(); }
    const TaskHandle& friendRequestRefreshTask() const { return m_friendRequestRefreshTask.handle(); }
    // Drops the banner once no inbound request is left on the roster.
    void dismissFriendRequestBannerIfInboxCleared();

    // A new user: sends and refreshes under way apply nothing; no send in flight, no error, no
    // banner, no request announced. The acknowledged times stay.
    void reset();

Q_SIGNALS:
    void friendsAddPanelPresentedChanged();
    void friendUserIDDraftChanged();
    void pendingFriendRemovalIDChanged();
    void friendRequestInFlightChanged();
    void friendRequestLastErrorChanged();
    void friendRequestInboundBannerChanged();

private:
    void setFriendsAddPanelPresented(bool presented);
    void setFriendRequestInFlight(bool inFlight);
    void submitFriendRequestFromDraft(const QString& text);
    QCoro::Task<> send(TaskContext context, QString text, quint64 user);
    QCoro::Task<> refresh(TaskContext context, QString acknowledgedKey, quint64 user);
    void applyFriendRequestSendResult(const PlumoraFriendsSendResult& result,
                                      const PlumoraFriendsLookupResult& recipient);
    void applyFriendRequestSnapshot(const std::vector<PlumoraPendingFriendRequest>& inbound,
                                    const std::vector<PlumoraPendingFriendRequest>& outbound,
                                    const QString& acknowledgedKey);
    void announceNewInboundFriendRequests(const std::vector<PlumoraPendingFriendRequest>& inbound,
                                          const QString& acknowledgedKey);
    void persistAcknowledgedFriendRequestTimestamps();
    void settleMissions();
    static QString nowFriendsText(const QString& displayName);
    // The friendships now listed: a recipient of the request the status line announced is a
    // friend, and the line says so instead.
    void settleSentRequestNotice(const std::vector<PlumoraHostedFriendship>& friendships);

    Parts m_parts;
    bool m_friendsAddPanelPresented = false;
    QString m_friendUserIDDraft;
    std::optional<QString> m_pendingFriendRemovalID;
    bool m_friendRequestInFlight = false;
    std::optional<PlumoraFriendRequestError> m_lastError;
    std::optional<QString> m_banner;
    std::map<QString, QDateTime> m_acknowledged;
    // The status line's "Friend request sent to …", until that person is a friend.
    struct SentRequestNotice
    {
        QUuid recipientID;
        QString recipientName;
        QString text;
    };
    std::optional<SentRequestNotice> m_sentRequestNotice;
    // Last: their tasks read the members above.
    SerialTask m_friendRequestTask;
    SerialTask m_friendRequestRefreshTask;
};

// A pending row for a listed request.
PlumoraMenuFriend friendRow(const PlumoraPendingFriendRequest& request, PlumoraMenuFriendDirection direction);

} // namespace plumora

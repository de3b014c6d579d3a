#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class Clock;
class CompanionSceneModel;
class FriendRoster;
class FriendTranscripts;
struct FriendsUserGeneration;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class PostHogAnalyticsService;
class ProgressionModel;
class RandomSource;
class SentryService;

// The daily gift to a friend: the checks in order (sign-in gate, the friend, accepted, a send in
// flight, the cooldown), the backend's record of it, and what a sent gift does here (the roster's
// streak and cooldown, the transcript line, care, XP and the gift mission). A sample friend gets
// it locally with a canned thank-you. Main thread.
class FriendGiftSending : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the gifts composition")

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        const AccessModel& access;
        AccountModel& account;
        PlumoraFriendsServicing& service;
        FriendRoster& roster;
        FriendTranscripts& transcripts;
        AppStatusModel& status;
        const CompanionSceneModel& companionScene;
        ProgressionModel& progression;
        const FriendsUserGeneration& generation;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        SentryService* errorReporting = nullptr;
        PostHogAnalyticsService* analytics = nullptr;
    };
    explicit FriendGiftSending(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftSending() override;

    // The status line a recorded gift leaves: "Sent a gift to " and the name, nothing after.
    static QString giftSentStatusMessage(const QString& displayName);
    // How the refusal during a cooldown begins; the time left follows it.
    static QString giftCooldownStatusPrefix(const QString& displayName);

    Q_INVOKABLE void sendGiftToFriend(const QString& friendID);
    // A send the backend recorded, or a sample friend's: streak, cooldown (24 h without one),
    // the transcript line, the status, care, XP and the gift mission.
    void applySuccessfulGiftSendLocally(const QString& friendID, const QString& displayName,
                                        std::optional<qint64> giftStreak,
                                        std::optional<QDateTime> giftCooldownUntil);
    // Seconds before the next gift to the friend; 0 when none waits.
    double friendGiftCooldownRemaining(const QString& friendID, const QDateTime& now) const;
    const QSet<QString>& friendGiftInFlightIDs() const { return m_inFlight; }

    void reset();

Q_SIGNALS:
    void friendGiftInFlightIDsChanged();

private:
    QCoro::Task<> send(TaskContext context, QString friendID, QUuid friendship, QString companionID,
                       QString companionName, QString displayName, quint64 user);
    void scheduleReply(const QString& friendID);
    QCoro::Task<> reply(TaskContext context, QString friendID, quint64 user);
    void keep(TaskHandle task);
    QString analyticsFriendID(const QString& friendID) const;
    void setInFlight(const QString& friendID, bool inFlight);

    Parts m_parts;
    const QByteArray m_analyticsSalt;
    QSet<QString> m_inFlight;
    QList<TaskHandle> m_tasks;
};

} // namespace plumora

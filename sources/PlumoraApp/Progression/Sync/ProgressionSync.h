#pragma once

#include "PlumoraApp/Progression/Sync/ProgressionSyncAdoption.h"
#include "PlumoraApp/Progression/Sync/ProgressionSyncEngagement.h"
#include "PlumoraApp/Progression/Sync/ProgressionSyncLocalRecords.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class BootstrapCare;
class CollectionSession;
class EmberSession;
class PlumoraDiagnosticsStore;
class RewardGrantQueue;
class UserStateModel;

// The two-way synchronisation of the signed-in user's progression with the backend. At each
// sign-in it loads the backend's snapshot once and, piece by piece, adopts the newer side or
// pushes the local one; companion records and the mission ledger are taken whole, only the
// engagement ledger is merged. Every later local change is pushed once its burst has been quiet
// for 0.35 s. The stamps it compares live on the per-user state. Its parts read the local
// records, carry the engagement ledger and adopt remote records; the sync itself runs the load,
// the reconcile pass and the pushes.
//
// Main thread. A push, once sent, runs to its end even when whoever waits for it is cancelled:
// its answer still stamps the state (or is dropped for another user).
class ProgressionSync : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration pushDebounce = std::chrono::milliseconds(350);

    static inline const QString loadCategory = QStringLiteral("v1-sync-load");
    static inline const QString pushCompanionCategory = QStringLiteral("v1-sync-push-companion");
    static inline const QString pushAccountCategory = QStringLiteral("v1-sync-push-account");
    static inline const QString errorMessage = QStringLiteral("v1_progression_sync_error");

    // Everything outlives the part; `diagnostics` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraV1ProgressionSyncServing& service;
        UserStateModel& userState;
        // The feature availabilities decide which engagement ledgers come from live sessions.
        AppSettingsModel& settings;
        EmberSession& ember;
        CollectionSession& collection;
        RewardGrantQueue& grants;
        // Care decays up to now before the local state is compared.
        BootstrapCare& care;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ProgressionSync(const Parts& parts, QObject* parent = nullptr);
    ~ProgressionSync() override;

    // --- Load and reconcile

    void synchronizeV1ProgressionStateForCurrentProfile();
    void cancelV1ProgressionSyncTasks();
    QCoro::Task<> reconcileV1ProgressionSnapshot(TaskContext context,
                                                 PlumoraV1ProgressionSyncSnapshot snapshot, QString userKey);

    // --- Pushes

    // The per-user state's push requests, debounced: one companion's changed state, and the
    // account's.
    void scheduleCompanionV1StateSyncIfNeeded(const QString& companionID);
    void scheduleAccountV1StateSyncIfNeeded();
    QCoro::Task<> pushCompanionV1State(TaskContext context, QString userKey, QString companionID);
    QCoro::Task<> pushAccountV1State(TaskContext context, QString userKey);

    // --- What runs

    PlumoraV1ProgressionSyncServing& service() const { return m_service; }
    bool initialSyncRunning() const { return m_initialSync.isRunning(); }
    // The sign-in's load and reconcile for `userKey` have ended (a load that failed ends it too):
    // from then on a local change of that user's records is newer than the backend's for a reason.
    bool hasReconciled(const QString& userKey) const { return m_reconciledUserKey == userKey; }
    // The task keys of the debounced pushes waiting or running: "<user>|<companion>", "<user>".
    std::vector<QString> companionPushTaskKeys() const;
    std::vector<QString> accountPushTaskKeys() const;

Q_SIGNALS:
    void reconciled(const QString& userKey);

private:
    struct PushEntry
    {
        TaskHandle task;
        quint64 id = 0;
        // Past its quiet period: the push is on its way and no cancellation stops it.
        bool sending = false;
    };
    using PushTable = std::map<QString, PushEntry>;
    using PushBody = std::function<QCoro::Task<>(TaskContext)>;

    // Cancels the initial sync and every push; counts, per kind, the pushes still in their quiet
    // period (those that never reach the backend).
    DiagnosticsMetadata cancelTasks();

    // The state user key of the signed-in profile; none for a guest.
    std::optional<QString> currentKey() const;
    bool isStillCurrent(const QString& userKey) const;

    void schedulePush(PushTable& table, const QString& taskKey, const QString& userKey, PushBody push);
    // Runs `push` as a task of its own and waits for it; the waiter's cancellation leaves it running.
    QCoro::Task<> awaitPush(TaskContext context, PushBody push);
    QCoro::Task<> awaitCompanionPush(TaskContext context, QString userKey, QString companionID);
    QCoro::Task<> awaitAccountPush(TaskContext context, QString userKey);

    QCoro::Task<> runInitialSync(TaskContext context, QString userKey);
    QCoro::Task<> reconcileCompanions(TaskContext context, const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                      QString userKey);
    QCoro::Task<> reconcileAccount(TaskContext context, const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                   QString userKey);

    Clock& m_clock;
    PlumoraV1ProgressionSyncServing& m_service;
    UserStateModel& m_userState;
    BootstrapCare& m_care;
    PlumoraDiagnosticsStore* m_diagnostics;
    ProgressionSyncLocalRecords m_localRecords;
    ProgressionSyncEngagement m_engagement;
    ProgressionSyncAdoption m_adoption;

    TaskHandle m_initialSync;
    std::optional<QString> m_reconciledUserKey;
    PushTable m_companionPushes;
    PushTable m_accountPushes;
    // Pushes already sent; only the part's destruction ends them.
    std::vector<TaskHandle> m_sentPushes;
    quint64 m_nextPushID = 0;
};

} // namespace plumora

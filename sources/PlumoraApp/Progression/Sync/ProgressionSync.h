#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Progression/Sync/ProgressionSyncLocalState.h"
#include "PlumoraApp/UserState/ProgressionSyncRequests.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraEngagementLedgerState.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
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
// for 0.35 s. The stamps it compares live on the per-user state.
//
// Main thread. A push, once sent, runs to its end even when whoever waits for it is cancelled:
// its answer still stamps the state (or is dropped for another user).
class ProgressionSync : public QObject, public ProgressionSyncRequests, public AccountProgressionSyncSteps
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

    void synchronizeV1ProgressionStateForCurrentProfile() override;
    void cancelV1ProgressionSyncTasks() override;
    // Stamps local state that is meaningful but was never stamped with the current time, so
    // progress that predates the sync wins over older remote records.
    void ensureLocalV1SyncMetadata(const QString& userKey);
    QCoro::Task<> reconcileV1ProgressionSnapshot(TaskContext context,
                                                 PlumoraV1ProgressionSyncSnapshot snapshot, QString userKey);
    // Direct writes: they stamp the record's own time and ask for no push.
    void applyRemoteCompanionState(const PlumoraSyncedCompanionV1State& remote, const QString& userKey);
    void applyRemoteAccountState(const PlumoraSyncedAccountV1State& remote, const QString& userKey);

    // --- Local state as the sync sees it (reading stores nothing)

    // Every companion with a progression, care or inventory entry for the user, in text order.
    std::vector<QString> companionStateIDs(const QString& userKey) const;
    PlumoraLocalCompanionV1State localCompanionState(const QString& userKey,
                                                     const QString& companionID) const;
    PlumoraLocalAccountV1State localAccountState(const QString& userKey) const;

    // --- Pushes

    void scheduleCompanionV1StateSyncIfNeeded(const QString& companionID) override;
    void scheduleAccountV1StateSyncIfNeeded() override;
    QCoro::Task<> pushCompanionV1State(TaskContext context, QString userKey, QString companionID);
    QCoro::Task<> pushAccountV1State(TaskContext context, QString userKey);
    // Unconfigured, signed-out and unprovisioned syncs stay silent; every other failure is
    // journalled once at info level, which error reporting keeps as a breadcrumb.
    void recordV1ProgressionSyncError(std::exception_ptr error, const QString& category);

    // --- Engagement ledger

    // The engagement ledger the account record carries: the live sessions' records for the
    // features that are on, `preserving`'s for those that are off, and always the live grants.
    PlumoraEngagementLedgerState
    engagementForSyncPayload(const std::optional<PlumoraEngagementLedgerState>& preserving) const;

    // --- What runs

    PlumoraV1ProgressionSyncServing& service() const { return m_service; }
    bool initialSyncRunning() const { return m_initialSync.isRunning(); }
    // The task keys of the debounced pushes waiting or running: "<user>|<companion>", "<user>".
    std::vector<QString> companionPushTaskKeys() const;
    std::vector<QString> accountPushTaskKeys() const;

private:
    struct PushEntry
    {
        TaskHandle task;
        quint64 id = 0;
    };
    using PushTable = std::map<QString, PushEntry>;
    using PushBody = std::function<QCoro::Task<>(TaskContext)>;

    // The state user key of the signed-in profile; none for a guest.
    std::optional<QString> currentKey() const;
    bool isStillCurrent(const QString& userKey) const;
    bool enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const;
    bool anyEngagementFeatureEnabled() const;

    void schedulePush(PushTable& table, const QString& taskKey, const QString& userKey, PushBody push);
    // Runs `push` as a task of its own and waits for it; the waiter's cancellation leaves it running.
    QCoro::Task<> awaitPush(TaskContext context, PushBody push);
    QCoro::Task<> awaitCompanionPush(TaskContext context, QString userKey, QString companionID);
    QCoro::Task<> awaitAccountPush(TaskContext context, QString userKey);

    QCoro::Task<> runInitialSync(TaskContext context, QString userKey);
    QCoro::Task<> reconcileCompanions(TaskContext context, const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                      QString userKey);
    void mergeEngagementLedger(const PlumoraV1ProgressionSyncSnapshot& snapshot, const QString& userKey);
    QCoro::Task<> reconcileAccount(TaskContext context, const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                   QString userKey);

    Clock& m_clock;
    PlumoraV1ProgressionSyncServing& m_service;
    UserStateModel& m_userState;
    AppSettingsModel& m_settings;
    EmberSession& m_ember;
    CollectionSession& m_collection;
    RewardGrantQueue& m_grants;
    BootstrapCare& m_care;
    PlumoraDiagnosticsStore* m_diagnostics;

    TaskHandle m_initialSync;
    PushTable m_companionPushes;
    PushTable m_accountPushes;
    // Pushes already sent; only the part's destruction ends them.
    std::vector<TaskHandle> m_sentPushes;
    quint64 m_nextPushID = 0;
};

} // namespace plumora

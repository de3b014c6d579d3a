// Starting and cancelling a sync, and who is current.
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

ProgressionSync::ProgressionSync(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_service(parts.service), m_userState(parts.userState),
      m_settings(parts.settings), m_ember(parts.ember), m_collection(parts.collection),
      m_grants(parts.grants), m_care(parts.care), m_diagnostics(parts.diagnostics)
{
}

ProgressionSync::~ProgressionSync()
{
    // While every member is still alive: the routines unwind at once, touching nothing after.
    cancelV1ProgressionSyncTasks();
    for (const TaskHandle& push : m_sentPushes)
        push.cancel();
}

std::optional<QString> ProgressionSync::currentKey() const
{
    return m_userState.stateUserKey();
}

bool ProgressionSync::isStillCurrent(const QString& userKey) const
{
    const std::optional<QString> current = currentKey();
    return current && *current == userKey;
}

bool ProgressionSync::enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const
{
    return m_settings.featureFlags().*flag == PlumoraFeatureAvailability::enabled;
}

bool ProgressionSync::anyEngagementFeatureEnabled() const
{
    return enabled(&PlumoraFeatureFlags::emberStreak) || enabled(&PlumoraFeatureFlags::accessoryParts) ||
           enabled(&PlumoraFeatureFlags::questRewardBundle);
}

void ProgressionSync::synchronizeV1ProgressionStateForCurrentProfile()
{
    const std::optional<QString> key = currentKey();
    cancelV1ProgressionSyncTasks();
    if (!key)
        return;
    m_userState.migrateLegacyV1StateToUserIfNeeded(*key);
    ensureLocalV1SyncMetadata(*key);
    m_care.tickCareDecay(m_clock.now());
    m_initialSync = startTask(m_clock, this, QStringLiteral("v1-progression-sync"),
                              [this, userKey = *key](TaskContext context) -> QCoro::Task<> {
                                  QCoro::Task<> sync = runInitialSync(context, userKey);
                                  co_await std::move(sync);
                              });
}

QCoro::Task<> ProgressionSync::runInitialSync(TaskContext context, QString userKey)
{
    std::optional<PlumoraV1ProgressionSyncSnapshot> snapshot;
    try {
        QCoro::Task<PlumoraV1ProgressionSyncSnapshot> load = m_service.loadSnapshot(context);
        snapshot = co_await std::move(load);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        recordV1ProgressionSyncError(std::current_exception(), loadCategory);
    }
    if (!snapshot || context.isCancelled() || !isStillCurrent(userKey))
        co_return;
    QCoro::Task<> pass = reconcileV1ProgressionSnapshot(context, std::move(*snapshot), userKey);
    co_await std::move(pass);
}

void ProgressionSync::cancelV1ProgressionSyncTasks()
{
    std::exchange(m_initialSync, {}).cancel();
    // Emptied before cancelling: a routine woken by its cancellation must find no table to touch.
    for (PushTable* table : {&m_companionPushes, &m_accountPushes})
        for (const auto& [taskKey, entry] : std::exchange(*table, {}))
            entry.task.cancel();
}

std::vector<QString> ProgressionSync::companionPushTaskKeys() const
{
    std::vector<QString> keys;
    for (const auto& [taskKey, entry] : m_companionPushes)
        keys.push_back(taskKey);
    return keys;
}

std::vector<QString> ProgressionSync::accountPushTaskKeys() const
{
    std::vector<QString> keys;
    for (const auto& [taskKey, entry] : m_accountPushes)
        keys.push_back(taskKey);
    return keys;
}

} // namespace plumora

#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <map>
#include <vector>

namespace plumora {

class Clock;
class CompanionChatStore;
class PlumoraDiagnosticsStore;
class SupabaseCompanionChatService;

// The writes of a conversation's lines to the local history and the cloud copy. They run beside
// the conversation and nothing waits for one; each holds this part weakly and is never
// cancelled, since it carries a line the user already saw. A line whose local write failed is
// written again before the next local line and at every flush, oldest first. Main thread.
class CompanionChatAppends : public QObject
{
    Q_OBJECT

public:
    // The longest a flush waits for running appends.
    static constexpr double flushTimeoutSeconds = 3.0;

    // `clock` and `store` outlive the part; `cloudStore` is null when the cloud copy is switched
    // off; `diagnostics` may be null.
    struct Parts
    {
        Clock& clock;
        CompanionChatStore& store;
        SupabaseCompanionChatService* cloudStore = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CompanionChatAppends(const Parts& parts, QObject* parent = nullptr);
    ~CompanionChatAppends() override;

    // Writes the lines that failed before, then `message`, to the local history.
    void appendLocally(PersistedChatMessage message);
    // Writes `message` to the cloud copy; nothing without one.
    void appendToCloud(PersistedChatMessage message);
    // Waits for the running appends, at most flushTimeoutSeconds; appends still running then go
    // on. Writes lines whose local write failed again first.
    QCoro::Task<> flush();

    // Appends (local and cloud) that have not finished.
    std::size_t pendingCount() const { return m_pending.size(); }
    // Lines whose local write failed and wait to be written again.
    std::size_t failedLocalCount() const { return m_failedLocal.size(); }

Q_SIGNALS:
    void pendingChanged();

private:
    class FlushWaiter;

    void scheduleLocal(PersistedChatMessage message);
    void retryFailedLocal();
    void track(const QUuid& taskID, TaskHandle handle);
    void finish(const QUuid& taskID);
    void report(const QString& code);

    Clock& m_clock;
    CompanionChatStore& m_store;
    SupabaseCompanionChatService* m_cloudStore;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::map<QUuid, TaskHandle> m_pending;
    std::vector<PersistedChatMessage> m_failedLocal;
    std::vector<FlushWaiter*> m_flushWaiters;
};

} // namespace plumora

#pragma once

#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"

#include <exception>
#include <optional>
#include <vector>

namespace plumora::testing {

// The backend's two tables as the sync sees them, on the test's clock: it records every call,
// answers each after `latency`, fails the next call of a kind when a failure is scripted, and
// keeps what was written, stamped with its own time, for the next load.
class FakeProgressionSyncService : public PlumoraV1ProgressionSyncServing
{
public:
    explicit FakeProgressionSyncService(Clock& clock) : m_clock(clock) {}

    // What the backend holds.
    PlumoraV1ProgressionSyncSnapshot rows;
    Duration latency{0};
    // The backend's clock runs this far from the machine's.
    Duration backendClockOffset{0};
    // Thrown once, by the next call of its kind, after the latency.
    std::exception_ptr nextLoadFailure;
    std::exception_ptr nextCompanionFailure;
    std::exception_ptr nextAccountFailure;

    // Every call, as it arrived.
    int loadsStarted = 0;
    int loadsAnswered = 0;
    std::vector<PlumoraSyncedCompanionV1State> companionUpserts;
    std::vector<PlumoraSyncedAccountV1State> accountUpserts;

    QDateTime backendNow() const
    {
        return m_clock.now().addMSecs(
            std::chrono::duration_cast<std::chrono::milliseconds>(backendClockOffset).count());
    }

    QCoro::Task<PlumoraV1ProgressionSyncSnapshot> loadSnapshot(TaskContext context) override
    {
        ++loadsStarted;
        if (latency > Duration::zero())
            co_await context.sleep(latency);
        if (const std::exception_ptr failure = std::exchange(nextLoadFailure, nullptr))
            std::rethrow_exception(failure);
        ++loadsAnswered;
        PlumoraV1ProgressionSyncSnapshot snapshot = rows;
        co_return snapshot;
    }

    QCoro::Task<QDateTime> upsertCompanionState(TaskContext context,
                                                PlumoraSyncedCompanionV1State state) override
    {
        companionUpserts.push_back(state);
        if (latency > Duration::zero())
            co_await context.sleep(latency);
        if (const std::exception_ptr failure = std::exchange(nextCompanionFailure, nullptr))
            std::rethrow_exception(failure);
        state.updatedAt = backendNow();
        rows.companions[state.companionID] = state;
        const QDateTime written = state.updatedAt;
        co_return written;
    }

    QCoro::Task<QDateTime> upsertAccountState(TaskContext context, PlumoraSyncedAccountV1State state) override
    {
        accountUpserts.push_back(state);
        if (latency > Duration::zero())
            co_await context.sleep(latency);
        if (const std::exception_ptr failure = std::exchange(nextAccountFailure, nullptr))
            std::rethrow_exception(failure);
        state.updatedAt = backendNow();
        rows.account = state;
        const QDateTime written = state.updatedAt;
        co_return written;
    }

    static std::exception_ptr timedOut()
    {
        return std::make_exception_ptr(SupabaseV1ProgressionSyncService::ServiceError::requestTimedOut(
            SupabaseV1ProgressionSyncService::syncCompanionAction));
    }

private:
    Clock& m_clock;
};

} // namespace plumora::testing

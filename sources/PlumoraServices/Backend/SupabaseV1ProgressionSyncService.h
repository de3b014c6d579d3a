#pragma once

#include "PlumoraServices/Backend/BackendServiceError.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"

#include <QString>
#include <QUuid>

#include <chrono>
#include <exception>
#include <memory>

namespace plumora {

class BackendClient;
class PlumoraDiagnosticsStore;

enum class SupabaseV1ProgressionSyncServiceErrorKind {
    requestTimedOut,
    missingConfiguration,
    missingAuthenticatedUser,
    progressionSchemaMissing
};

// The signed-in user's progression state in the backend: per companion a row of
// "user_companion_v1_state", per account one of "user_account_v1_state". Each request races a
// 12-second limit on the task's clock; nothing is retried and nothing is kept between calls.
// Main thread.
class SupabaseV1ProgressionSyncService : public PlumoraV1ProgressionSyncServing
{
public:
    static constexpr std::chrono::seconds requestTimeout{12};

    class ServiceError : public BackendServiceError<SupabaseV1ProgressionSyncServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError missingConfiguration();
        static ServiceError missingAuthenticatedUser();
        static ServiceError progressionSchemaMissing();

        // The action label of requestTimedOut; else empty.
        const QString& action() const { return detail(); }

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    static const QString loadCompanionAction; // "Load companion V1 state": the companion read's race
    static const QString loadAccountAction;   // "Load account V1 state": the account read's race
    static const QString loadAction;          // "Load V1 progression state": any failure of a load
    static const QString syncCompanionAction; // "Sync companion V1 state"
    static const QString syncAccountAction;   // "Sync account V1 state"

    // `client` may be null (no backend configured). The first permission refusal of the
    // tables is journalled in `diagnostics` (may be null).
    SupabaseV1ProgressionSyncService(std::shared_ptr<BackendClient> client,
                                     PlumoraDiagnosticsStore* diagnostics);
    ~SupabaseV1ProgressionSyncService() override;

    const std::shared_ptr<BackendClient>& client() const { return m_client; }

    QCoro::Task<PlumoraV1ProgressionSyncSnapshot> loadSnapshot(TaskContext context) override;
    QCoro::Task<QDateTime> upsertCompanionState(TaskContext context,
                                                PlumoraSyncedCompanionV1State state) override;
    QCoro::Task<QDateTime> upsertAccountState(TaskContext context,
                                              PlumoraSyncedAccountV1State state) override;

    // A failure that names either table or a missing relation gives progressionSchemaMissing (a
    // refused permission on a table included); a gateway or transfer time-out requestTimedOut
    // with `action`; anything else passes unchanged. Told by the service's status, code and
    // words, never by a number inside a message.
    static std::exception_ptr mapNetworkError(std::exception_ptr error, const QString& action);

private:
    QUuid requireUser() const;
    // mapNetworkError, journalling the first permission refusal it hides.
    std::exception_ptr classified(std::exception_ptr error, const QString& action);

    std::shared_ptr<BackendClient> m_client;
    PlumoraDiagnosticsStore* m_diagnostics;
    bool m_permissionDenialJournalled = false;
};

} // namespace plumora

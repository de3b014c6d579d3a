#include "PlumoraApp/Progression/Sync/ProgressionSyncErrors.h"

#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"

namespace plumora {

namespace {

using ServiceError = SupabaseV1ProgressionSyncService::ServiceError;

// A sync with no backend, no signed-in user or no tables has nothing to report.
bool isSilent(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError& failure) {
        return failure.kind() != ServiceError::Kind::requestTimedOut;
    } catch (...) {
    }
    return false;
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromStdString(failure.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error.");
}

} // namespace

void recordProgressionSyncError(PlumoraDiagnosticsStore* diagnostics, std::exception_ptr error,
                                const QString& category)
{
    if (isSilent(error) || !diagnostics)
        return;
    // The journal hands the event to error reporting itself (a breadcrumb at info), which keeps
    // the "error" text on this machine: it may carry the server's words.
    diagnostics->record(PlumoraDiagnosticsLogLevel::info, category, ProgressionSync::errorMessage,
                        DiagnosticsMetadata{{QStringLiteral("error"), describe(error)}});
}

} // namespace plumora

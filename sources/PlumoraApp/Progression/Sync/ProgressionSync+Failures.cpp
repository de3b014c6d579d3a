// What the journal and error reporting learn of a failed load or push.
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

void ProgressionSync::recordV1ProgressionSyncError(std::exception_ptr error, const QString& category)
{
    if (isSilent(error) || !m_diagnostics)
        return;
    // The journal hands the event to error reporting itself (a breadcrumb at info), which keeps
    // the "error" text on this machine: it may carry the server's words.
    m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, category, errorMessage,
                          DiagnosticsMetadata{{QStringLiteral("error"), describe(error)}});
}

} // namespace plumora

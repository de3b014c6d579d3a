#pragma once

#include <QString>

#include <exception>

namespace plumora {

class PlumoraDiagnosticsStore;

// What the journal and error reporting learn of a failed load or push. Unconfigured, signed-out
// and unprovisioned syncs stay silent; every other failure is journalled once at info level
// under `category`, which error reporting keeps as a breadcrumb. Nothing without a journal.
void recordProgressionSyncError(PlumoraDiagnosticsStore* diagnostics, std::exception_ptr error,
                                const QString& category);

} // namespace plumora

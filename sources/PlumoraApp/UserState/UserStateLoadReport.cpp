#include "PlumoraApp/UserState/UserStateLoadReport.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

void UserStateLoadReport::noteProblemsOf(const PerUserStoreBase& store)
{
    if (store.problems().empty())
        return;
    m_problems[store.key()] = store.problems();
    // The paths name users (e-mail addresses), so the journal gets the key and a count only.
    if (m_diagnostics)
        m_diagnostics->record(
            PlumoraDiagnosticsLogLevel::warning, QStringLiteral("defaults"),
            QStringLiteral("Left out stored entries that could not be read"),
            DiagnosticsMetadata{{QStringLiteral("key"), store.key()},
                                {QStringLiteral("entries"), QString::number(store.problems().size())}});
}

void UserStateLoadReport::noteUnreadable(const QString& key, const QString& reason)
{
    m_problems[key] = {{{}, reason}};
}

} // namespace plumora

#pragma once

#include "PlumoraAppSupport/PerUserStore.h"

#include <QString>

#include <map>
#include <vector>

namespace plumora {

class PlumoraDiagnosticsStore;

// The stored entries the per-user state left out when it was read at start, by defaults key.
class UserStateLoadReport
{
public:
    using Problems = std::map<QString, std::vector<PerUserEntryProblem>>;

    // `diagnostics` (optional) journals each key that lost entries.
    explicit UserStateLoadReport(PlumoraDiagnosticsStore* diagnostics) : m_diagnostics(diagnostics) {}

    // Notes what the store's last load left out, if anything.
    void noteProblemsOf(const PerUserStoreBase& store);
    // A value read whole that could not be decoded (not journalled: it is left in place).
    void noteUnreadable(const QString& key, const QString& reason);

    const Problems& problems() const { return m_problems; }

private:
    PlumoraDiagnosticsStore* m_diagnostics;
    Problems m_problems;
};

} // namespace plumora

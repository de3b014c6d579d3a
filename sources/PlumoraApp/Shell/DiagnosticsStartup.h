#pragma once

#include <QString>

namespace plumora {

class PlumoraDiagnosticsStore;

// Opens the launch's diagnostics session before anything else runs: installs the fatal-signal
// note in `crashNotesFolder` (where the next launch's recovery looks), starts the session, and
// records and logs a recovery from an unexpected exit of the launch before. A journal that
// cannot be prepared is logged; the program runs on without one.
void startDiagnosticsSession(PlumoraDiagnosticsStore& diagnostics, const QString& crashNotesFolder);

} // namespace plumora

#pragma once

#include <QString>

namespace plumora {

class PlumoraDiagnosticsStore;
class PlumoraSecretStore;

// Opens the launch's diagnostics session before anything else runs: installs the fatal-signal
// note in `crashNotesFolder` (where the next launch's recovery looks), starts the session, and
// records and logs a recovery from an unexpected exit of the launch before. A journal that
// cannot be prepared is logged; the program runs on without one.
void startDiagnosticsSession(PlumoraDiagnosticsStore& diagnostics, const QString& crashNotesFolder);

// Journals the one moment the secret store turns out unreachable (the reason only, never a
// value): the user's keys then stay in their configuration file.
void recordSecretStoreUnavailability(PlumoraSecretStore& secrets, PlumoraDiagnosticsStore& diagnostics);

} // namespace plumora

#pragma once

#include <QString>

namespace plumora {

class PlumoraDiagnosticsStore;
class PlumoraSecretStore;
class SecretStoreFallback;

// Installs the fatal-signal note in `crashNotesFolder`, where the next launch's recovery looks,
// before anything else runs. The model's start-up opens the diagnostics session itself. A folder
// that cannot be prepared is logged; the program runs on without the note.
void installFatalSignalNote(const QString& crashNotesFolder);

// Journals the one moment the secret store turns out unreachable (the reason only, never a
// value): what it cannot take then goes to the shared fallback file, secrets.json.
void recordSecretStoreUnavailability(PlumoraSecretStore& secrets, PlumoraDiagnosticsStore& diagnostics);

// Journals that secrets are kept in the fallback file ("secret_store_fallback_file", with the
// reason) and that a malformed one was moved aside ("secret_store_fallback_file_set_aside"):
// what happened before the journal's session opened at once, later events as they come. Call
// once the session is open.
void recordSecretStoreFallback(SecretStoreFallback& fallback, PlumoraDiagnosticsStore& diagnostics);

} // namespace plumora

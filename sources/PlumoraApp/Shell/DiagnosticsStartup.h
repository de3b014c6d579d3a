#pragma once

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QString>

namespace plumora {

class PlumoraSecretStore;
class SecretStoreFallback;
class UserDefaults;

// Installs the fatal-signal note in `crashNotesFolder`, where the next launch's recovery looks,
// before anything else runs. The model's start-up opens the diagnostics session itself. A folder
// that cannot be prepared is logged; the program runs on without the note.
void installFatalSignalNote(const QString& crashNotesFolder);

// What the journal's sessions say of this program: the running application's name, version and
// executable, with this build's application identifier and build number.
DiagnosticsAppInfo diagnosticsAppInfo();

// Journals the one moment the secret store turns out unreachable (the reason only, never a
// value): what it cannot take then goes to the shared fallback file, secrets.json. Error
// reporting gets it as a warning once per install (`defaults` remembers it); later launches
// journal it as info, a breadcrumb only, so a machine without a secret service does not send it
// at every start.
void recordSecretStoreUnavailability(PlumoraSecretStore& secrets, PlumoraDiagnosticsStore& diagnostics,
                                     UserDefaults& defaults);

// The user-defaults key that remembers the warning was sent.
inline constexpr auto secretStoreUnavailableReportedKey = "plumora.secretStoreUnavailableReported";

// Journals that secrets are kept in the fallback file ("secret_store_fallback_file", with the
// reason) and that a malformed one was moved aside ("secret_store_fallback_file_set_aside"):
// what happened before the journal's session opened at once, later events as they come. Call
// once the session is open. Like the unreachable store, the file in use reaches error reporting
// as a warning once per install (`defaults` remembers it) and is a breadcrumb after that.
void recordSecretStoreFallback(SecretStoreFallback& fallback, PlumoraDiagnosticsStore& diagnostics,
                               UserDefaults& defaults);

// The user-defaults key that remembers the fallback file's warning was sent.
inline constexpr auto secretStoreFallbackFileReportedKey = "plumora.secretStoreFallbackFileReported";

} // namespace plumora

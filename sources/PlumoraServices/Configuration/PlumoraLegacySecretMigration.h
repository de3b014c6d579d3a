#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class PlumoraSecretStore;

// Older versions kept the voice vendor's key in the user's "runtime-config.json"; it now lives
// in the secret store. What one attempt to move it did.
enum class PlumoraLegacySecretMigrationOutcome {
    nothingToMove,    // no usable file, or no key in it
    moved,            // stored, and the file rewritten without it
    keptStoredKey,    // the store already held a key: that one stays, the file's copy is dropped
    storeRefused,     // the store could not take the key: the file is left as it was
    fileNotRewritten, // the store holds the key, but the file could not be rewritten
};

struct PlumoraLegacySecretMigrationResult
{
    PlumoraLegacySecretMigrationOutcome outcome = PlumoraLegacySecretMigrationOutcome::nothingToMove;
    // Why the file could not be rewritten; never carries the key.
    std::optional<IoError> writeProblem;
};

// Moves a key found in the user's file at `fileURL` into `store`, once the file decodes as a
// configuration and holds a non-blank key. The key goes into the store trimmed, only when the
// store holds none yet; once the store holds a key, the file is rewritten atomically (mode 0600)
// with only the "elevenLabsAPIKey" member removed, every other member kept, unknown ones too.
// When the store refuses, the file stays as it was, so the key is never lost; the move is
// tried again at the next start. Never throws.
QCoro::Task<PlumoraLegacySecretMigrationResult> migrateLegacySecretsIfNeeded(QString fileURL,
                                                                             PlumoraSecretStore& store);

} // namespace plumora

#pragma once

#include "PlumoraLocalBackend/LocalStoreStatements.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace plumora {
class LocalBackendStore;
}

namespace plumora::LocalAuthSql {

// Runs one statement of the store's kept ones with its values bound in order; throws
// LocalStoreError naming `step` (never a value) when it fails.
LocalStoreStatement run(LocalBackendStore& store, const QString& statement, const QVariantList& values,
                        const char* step);

// Times as the auth tables and the wire carry them: ISO 8601, UTC, milliseconds.
QString timeText(const QDateTime& time);
// Null text reads as an invalid time.
QDateTime timeFrom(const QVariant& text);

// The SHA-256 digest, hex, under which a secret (refresh token, sign-in code) is stored.
QString secretDigest(const QString& secret);

} // namespace plumora::LocalAuthSql

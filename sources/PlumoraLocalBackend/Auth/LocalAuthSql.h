#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace plumora::LocalAuthSql {

// Runs one statement with its values bound in order; throws LocalStoreError naming `step` (never
// a value) when it fails.
QSqlQuery run(const QSqlDatabase& database, const QString& statement, const QVariantList& values,
              const char* step);

// Times as the auth tables and the wire carry them: ISO 8601, UTC, milliseconds.
QString timeText(const QDateTime& time);
// Null text reads as an invalid time.
QDateTime timeFrom(const QVariant& text);

// The SHA-256 digest, hex, under which a secret (refresh token, sign-in code) is stored.
QString secretDigest(const QString& secret);

} // namespace plumora::LocalAuthSql

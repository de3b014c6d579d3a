#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

// Accounts and their sessions. Secrets are never stored as sent: passwords as scrypt hashes,
// refresh tokens and sign-in codes as SHA-256 digests, so a copy of the file signs no one in.
// Times are ISO 8601 text in UTC with milliseconds.
QStringList localAuthSchemaV1()
{
    return {
        QStringLiteral(R"(CREATE TABLE auth_users (
            id TEXT PRIMARY KEY,
            email TEXT NOT NULL UNIQUE COLLATE NOCASE,
            password_hash TEXT,
            provider TEXT NOT NULL,
            user_metadata TEXT NOT NULL DEFAULT '{}',
            app_metadata TEXT NOT NULL DEFAULT '{}',
            identities TEXT NOT NULL DEFAULT '[]',
            confirmed_at TEXT,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            last_sign_in_at TEXT))"),
        QStringLiteral(R"(CREATE TABLE auth_sessions (
            id TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
            created_at TEXT NOT NULL,
            refreshed_at TEXT))"),
        QStringLiteral("CREATE INDEX auth_sessions_by_user ON auth_sessions(user_id)"),
        // A used token stays (revoked) until its session ends, so a second use is recognised.
        QStringLiteral(R"(CREATE TABLE auth_refresh_tokens (
            token_hash TEXT PRIMARY KEY,
            session_id TEXT NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
            revoked INTEGER NOT NULL DEFAULT 0,
            created_at TEXT NOT NULL))"),
        QStringLiteral("CREATE INDEX auth_refresh_tokens_by_session ON auth_refresh_tokens(session_id)"),
        QStringLiteral(R"(CREATE TABLE auth_flow_codes (
            code_hash TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
            code_challenge TEXT NOT NULL,
            expires_at INTEGER NOT NULL))"),
    };
}

} // namespace plumora

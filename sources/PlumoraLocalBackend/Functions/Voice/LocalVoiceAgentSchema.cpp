#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

// Only the voice function reads and writes it; no table rule serves it under "/rest/v1".
QStringList localVoiceAgentSchemaV4()
{
    return {
        QStringLiteral("CREATE TABLE voice_agent_tokens ("
                       " token_hash TEXT PRIMARY KEY,"
                       " user_id TEXT NOT NULL,"
                       " companion_id TEXT NOT NULL,"
                       " is_onboarding INTEGER NOT NULL,"
                       " issued_at TEXT NOT NULL,"
                       " expires_at TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX voice_agent_tokens_by_user ON voice_agent_tokens (user_id, issued_at)")};
}

} // namespace plumora

#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localRewardGrantsSchemaV2()
{
    return {QStringLiteral("CREATE TABLE reward_wallets ("
                           " user_id TEXT PRIMARY KEY,"
                           " balance INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE reward_grants ("
                           " user_id TEXT NOT NULL,"
                           " idempotency_key TEXT NOT NULL,"
                           " token_delta INTEGER NOT NULL,"
                           " applied_at TEXT NOT NULL,"
                           " PRIMARY KEY (user_id, idempotency_key))")};
}

} // namespace plumora

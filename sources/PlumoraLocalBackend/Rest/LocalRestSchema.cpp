#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

// Every row of every declared table, as a JSON document under its table and key; the owner is
// kept beside it so the row-level rules need no JSON to decide.
QStringList localRestSchemaV1()
{
    return {
        QStringLiteral("CREATE TABLE rest_rows ("
                       " sequence INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " table_name TEXT NOT NULL,"
                       " row_key TEXT NOT NULL,"
                       " owner TEXT,"
                       " document TEXT NOT NULL CHECK (json_valid(document)),"
                       " UNIQUE (table_name, row_key))"),
        QStringLiteral("CREATE INDEX rest_rows_by_owner ON rest_rows (table_name, owner)"),
    };
}

// The keys the upserts of the progression state name as their conflict targets, held by the
// database itself: one row per user and companion, one row per user.
QStringList localProgressionStateSchemaV3()
{
    return {
        QStringLiteral("CREATE UNIQUE INDEX rest_rows_companion_v1_state_key ON rest_rows"
                       " (owner, json_extract(document, '$.companion_id'))"
                       " WHERE table_name = 'user_companion_v1_state'"),
        QStringLiteral("CREATE UNIQUE INDEX rest_rows_account_v1_state_key ON rest_rows (owner)"
                       " WHERE table_name = 'user_account_v1_state'"),
    };
}

} // namespace plumora

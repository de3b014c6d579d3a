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

} // namespace plumora

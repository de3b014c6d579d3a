#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localFunctionsSchemaV1()
{
    return {QStringLiteral("CREATE TABLE memory_entries ("
                           " id INTEGER PRIMARY KEY,"
                           " user_id TEXT NOT NULL,"
                           " role TEXT NOT NULL,"
                           " content TEXT NOT NULL,"
                           " event_time TEXT NOT NULL,"
                           " stored_at TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX memory_entries_by_user ON memory_entries (user_id, id)")};
}

} // namespace plumora

#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localStorageSchemaV1()
{
    // Objects are rows, their bytes a BLOB: a name never becomes a file on disk. Buckets are
    // not stored; the catalog declares them at every start.
    return {QStringLiteral("CREATE TABLE storage_objects ("
                           " bucket TEXT NOT NULL,"
                           " path TEXT NOT NULL,"
                           " id TEXT NOT NULL UNIQUE,"
                           " owner TEXT," // the writer's user id; NULL for a guest
                           " content_type TEXT NOT NULL,"
                           " cache_control TEXT NOT NULL,"
                           " bytes BLOB NOT NULL,"
                           " created_at TEXT NOT NULL,"
                           " updated_at TEXT NOT NULL,"
                           " PRIMARY KEY (bucket, path))")};
}

} // namespace plumora

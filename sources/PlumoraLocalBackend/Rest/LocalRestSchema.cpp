#include "PlumoraLocalBackend/LocalBackendSchema.h"

#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"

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

// The members the RPCs look rows up by (a friendship's messages and gifts, the pair of users of
// a friendship, the two ends of a request, a typed friend ID), indexed where they are present.
// Only indexes are added: every row stays as it was.
QStringList localLookupIndexesV5()
{
    QStringList statements;
    for (const char* column : {"friendship_id", "user_low", "user_high", "sender_id", "recipient_id",
                               "receiver_id", "plumora_username"}) {
        const QString member = QString::fromLatin1(column);
        const QString extract = restLiteralExtract(member);
        statements << QStringLiteral(
                          "CREATE INDEX rest_rows_by_%1 ON rest_rows (table_name, %2) WHERE %2 IS NOT NULL")
                          .arg(member, extract);
    }
    return statements;
}

} // namespace plumora

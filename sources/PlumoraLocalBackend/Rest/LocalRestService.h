#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class LocalBackendStore;
class LocalRestRows;
struct LocalSelectItem;

// A many-to-one link a select may embed ("author:profiles!chat_messages_author_id_fkey(...)").
struct LocalForeignKey
{
    QString name;   // "chat_messages_author_id_fkey"
    QString column; // in this table
    QString table;  // the referenced table
    QString referencedColumn = QStringLiteral("id");
};

// Who may read and write a table's rows, as a hosted project's row-level rules would say.
struct LocalTableRule
{
    enum class Access {
        ownRows,      // a signed-in user reads and writes the rows whose owner column is theirs
        publicRead,   // anyone signed in reads every row; writes only their own
        guestInsert,  // anyone inserts (a signed-in user only as themselves); nobody reads
        functionOnly, // not exposed: only the database functions read and write it
    };
    QString name;
    Access access = Access::ownRows;
    QString ownerColumn = QStringLiteral("user_id");
    QString primaryKey = QStringLiteral("id");
    // A key of several columns, in place of the primary key: rows are told apart, and an
    // upsert names its conflict target ("user_id,companion_id"), by these together.
    QStringList keyColumns;
    // False for rows only the database functions write: callers may read them as the access
    // says, never write them.
    bool writable = true;
    // Columns of type uuid: refused when not a UUID, kept in lower case, so any letter case
    // compares equal. A missing uuid primary key is generated.
    QStringList uuidColumns = {QStringLiteral("id"), QStringLiteral("user_id")};
    // Columns a new row gets the current time in when it has none.
    QStringList timestampColumns = {QStringLiteral("created_at")};
    // Columns set to the current time on every write, whatever the caller sent.
    QStringList writeTimeColumns;
    std::vector<LocalForeignKey> foreignKeys;
};

// A database function ("/rest/v1/rpc/<name>"): the caller and the JSON arguments; answers the
// JSON result, or throws LocalRestError for the service's error body. It runs in one transaction
// (unless it only reads) and sees every row, as a security-definer function would.
using LocalRpc = std::function<Json(const LocalCaller& caller, const Json& arguments)>;

// What a database function does to the rows. One that only reads runs outside a transaction: it
// neither waits for the write lock nor takes it from a writer, and any write it tried would fail
// it whole (LocalBackendStore::readOnly).
enum class LocalRpcKind { writes, readsOnly };

// "/rest/v1": the tables and functions the clients use, with PostgREST's filters, ordering,
// ranges, upserts and error bodies. Rows are JSON documents in one SQLite table; the declared
// rule of each table decides what a caller sees and writes.
class LocalRestService : public LocalBackendArea
{
public:
    struct Parts
    {
        LocalBackendStore& store;
        Clock& clock;
    };

    explicit LocalRestService(Parts parts);
    ~LocalRestService() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    // Declares a table (again: replaces its rule, keeps its rows).
    void addTable(LocalTableRule rule);
    // Registers a function; a later one of the same name replaces it.
    void addRpc(const QString& name, LocalRpc function, LocalRpcKind kind = LocalRpcKind::writes);

    // Rows as stored, oldest first; no rule applies (functions and tests). None for an
    // undeclared table.
    std::vector<Json> rows(const QString& table) const;
    std::optional<Json> row(const QString& table, const QString& key) const;
    // Rows whose `column` equals `value` (uuid columns in any letter case), oldest first.
    std::vector<Json> rowsWhere(const QString& table, const QString& column, const Json& value) const;
    // Stores `row` with the table's defaults, replacing the row of the same key; answers it as
    // stored. Throws LocalRestError for an undeclared table or a row the table refuses.
    Json putRow(const QString& table, Json row);

    // Times as the database writes them ("2026-03-09T10:00:00.000+00:00").
    static QString timestampText(const QDateTime& time);

private:
    struct Prefer;
    LocalReply answer(const LocalRequest& request, const LocalCaller& caller);
    const LocalTableRule& requireTable(const QString& name) const;
    LocalReply answerRpc(const QString& name, const LocalRequest& request, const LocalCaller& caller);
    LocalReply answerSelect(const LocalTableRule& rule, const LocalRequest& request,
                            const LocalCaller& caller);
    LocalReply answerInsert(const LocalTableRule& rule, const LocalRequest& request,
                            const LocalCaller& caller);
    LocalReply answerUpdate(const LocalTableRule& rule, const LocalRequest& request,
                            const LocalCaller& caller);
    LocalReply answerDelete(const LocalTableRule& rule, const LocalRequest& request,
                            const LocalCaller& caller);
    LocalReply representation(const LocalTableRule& rule, const LocalRequest& request,
                              const LocalCaller& caller, const std::vector<Json>& rows, int status);

    // The owner a caller reads as: none when it reads nothing, an empty text when it reads all.
    std::optional<QString> readableOwner(const LocalTableRule& rule, const LocalCaller& caller) const;
    std::optional<QString> writableOwner(const LocalTableRule& rule, const LocalCaller& caller) const;
    Json normalized(const LocalTableRule& rule, Json row) const;
    Json withDefaults(const LocalTableRule& rule, Json row, const LocalCaller* caller) const;
    QString keyOf(const LocalTableRule& rule, const Json& row) const;
    // The key of a sent row (its owner filled in as a write would); none while a key column
    // is missing.
    std::optional<QString> sentKeyOf(const LocalTableRule& rule, const Json& row,
                                     const LocalCaller& caller) const;
    Json stamped(const LocalTableRule& rule, Json row) const;
    QString ownerOf(const LocalTableRule& rule, const Json& row) const;
    // The embedded rows one answer has found, by the select item and the value that links them:
    // a page of messages by a few authors looks each author up once.
    using EmbedLookups = std::map<std::pair<const LocalSelectItem*, std::string>, Json>;
    Json shaped(const LocalTableRule& rule, const std::vector<LocalSelectItem>& items, const Json& row,
                const LocalCaller& caller, EmbedLookups& lookups) const;
    Json embedded(const LocalTableRule& rule, const LocalSelectItem& item, const Json& row,
                  const LocalCaller& caller, EmbedLookups& lookups) const;

    LocalBackendStore& m_store;
    Clock& m_clock;
    std::unique_ptr<LocalRestRows> m_rows;
    std::map<QString, LocalTableRule> m_tables;
    struct Rpc
    {
        LocalRpc function;
        LocalRpcKind kind;
    };
    std::map<QString, Rpc> m_rpcs;
};

} // namespace plumora

// The lookups the RPCs make (rowsWhere) and the indexes the schema keeps for them.

#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendSchema.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"
#include "PlumoraLocalBackend/Rest/LocalRestRows.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class LocalRestLookupIndexTest : public VirtualClockTest
{
protected:
    LocalBackendOptions lookupOptions(const QString& databasePath = {}) const
    {
        LocalBackendOptions options;
        options.apiKey = "lookup-install-key";
        options.jwtSecret = "lookup-install-secret";
        options.chatModel.discoveryUrls = {};
        options.databasePath = databasePath;
        return options;
    }

    static QStringList keysOf(const std::vector<Json>& rows)
    {
        QStringList keys;
        for (const Json& row : rows)
            keys << QString::fromStdString(row.value("k", ""));
        keys.sort();
        return keys;
    }

    QNetworkAccessManager network;
};

TEST_F(LocalRestLookupIndexTest, ADatabaseOfTheVersionBeforeKeepsItsRowsAndGainsTheIndexes)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/local-backend.sqlite3");
    const QString friendship = QStringLiteral("5b8e0a6c-1d2f-4e3a-9b4c-7d6e5f4a3b2c");
    {
        std::vector<LocalSchemaStep> before = localBackendSchema();
        std::erase_if(before, [](const LocalSchemaStep& step) { return step.version >= 5; });
        const std::unique_ptr<LocalBackendStore> old = LocalBackendStore::openFile(path, before);
        QSqlQuery insert(old->database());
        insert.prepare(QStringLiteral("INSERT INTO rest_rows (table_name, row_key, owner, document) VALUES "
                                      "('friend_messages', 'm1', NULL, ?)"));
        insert.addBindValue(
            QStringLiteral(R"({"id":"m1","friendship_id":"%1","body":"kept"})").arg(friendship));
        ASSERT_TRUE(insert.exec());
    }

    LocalBackend backend(lookupOptions(path), clock, network);
    EXPECT_EQ(backend.store().schemaVersion(), 5);
    const std::vector<Json> found =
        backend.rest().rowsWhere(QStringLiteral("friend_messages"), QStringLiteral("friendship_id"),
                                 friendship.toUpper().toStdString());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].value("body", ""), "kept");
}

// The index the database answers `where` from, as its query plan names it.
QString lookupPlanOf(const LocalBackend& backend, const QString& table, const LocalSqlFragment& where)
{
    QSqlQuery plan(backend.store().database());
    plan.prepare(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT document FROM rest_rows WHERE table_name = ? AND (") +
        where.sql + u')');
    plan.addBindValue(table);
    for (const QVariant& value : where.values)
        plan.addBindValue(value);
    if (!plan.exec())
        return QStringLiteral("(no plan)");
    QString details;
    while (plan.next())
        details += plan.value(3).toString() + u' ';
    return details;
}

// A lookup whose statement the index does not match would read every row of every table.
TEST_F(LocalRestLookupIndexTest, EachLookupIsAnsweredFromItsIndex)
{
    LocalBackend backend(lookupOptions(), clock, network);
    const LocalTableRule rule{.name = QStringLiteral("friend_messages")};
    for (const char* column : {"friendship_id", "user_low", "user_high", "sender_id", "recipient_id",
                               "receiver_id", "plumora_username"}) {
        const LocalSqlFragment match = restIndexedEquals(rule, QString::fromLatin1(column), Json("maren"));
        QSqlQuery plan(backend.store().database());
        plan.prepare(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT document FROM rest_rows WHERE table_name = ? AND (") +
            match.sql + u')');
        plan.addBindValue(rule.name);
        for (const QVariant& value : match.values)
            plan.addBindValue(value);
        ASSERT_TRUE(plan.exec()) << column;
        QString details;
        while (plan.next())
            details += plan.value(3).toString() + u' ';
        EXPECT_TRUE(details.contains(QStringLiteral("rest_rows_by_") + QLatin1String(column)))
            << column << ": " << details.toStdString();
    }
}

// The filters clients send most, an equality on an indexed member or on the owner, are answered
// from the index too.
TEST_F(LocalRestLookupIndexTest, AClientsEqualityFilterIsAnsweredFromTheIndex)
{
    LocalBackend backend(lookupOptions(), clock, network);
    const LocalTableRule rule{.name = QStringLiteral("friend_messages"),
                              .uuidColumns = {QStringLiteral("friendship_id"), QStringLiteral("user_id")}};
    const QString id = QStringLiteral("5B8E0A6C-1D2F-4E3A-9B4C-7D6E5F4A3B2C");
    struct Case
    {
        QString query;
        const char* index;
    };
    const Case cases[] = {
        {QStringLiteral("friendship_id=eq.") + id, "rest_rows_by_friendship_id"},
        {QStringLiteral("friendship_id=in.(%1,%1)").arg(id), "rest_rows_by_friendship_id"},
        {QStringLiteral("plumora_username=eq.maren&body=like.*hi*"), "rest_rows_by_plumora_username"},
        {QStringLiteral("user_id=eq.") + id, "rest_rows_by_owner (table_name=? AND owner=?)"},
        {QStringLiteral("user_id=in.(%1)").arg(id), "rest_rows_by_owner (table_name=? AND owner=?)"},
    };
    for (const Case& c : cases) {
        const LocalSqlFragment where = parseRestFilters(QUrlQuery(c.query), rule);
        EXPECT_TRUE(lookupPlanOf(backend, rule.name, where).contains(QLatin1String(c.index)))
            << c.query.toStdString() << ": " << lookupPlanOf(backend, rule.name, where).toStdString();
    }
}

// Through the index, a client's filter finds the rows the typed comparison finds: numbers and
// booleans as the member's type, uuids in any case, the owner whatever case it was written in.
TEST_F(LocalRestLookupIndexTest, AClientsEqualityFilterFindsWhatTheTypedComparisonFinds)
{
    LocalBackend backend(lookupOptions(), clock, network);
    LocalRestService& rest = backend.rest();
    const QString table = QStringLiteral("filter_cases");
    const LocalTableRule rule{.name = table,
                              .access = LocalTableRule::Access::publicRead,
                              .ownerColumn = QStringLiteral("author"),
                              .primaryKey = QStringLiteral("k"),
                              .uuidColumns = {QStringLiteral("ref")}};
    rest.addTable(rule);
    rest.putRow(table, Json{{"k", "textSeven"}, {"value", "7"}, {"author", "Ada"}});
    rest.putRow(table, Json{{"k", "numberSeven"}, {"value", 7}, {"author", "ada"}});
    rest.putRow(table, Json{{"k", "word"}, {"value", "maren"}, {"author", "Maren"}});
    rest.putRow(table, Json{{"k", "uuid"}, {"ref", "5B8E0A6C-1D2F-4E3A-9B4C-7D6E5F4A3B2C"}});

    const std::pair<const char*, QStringList> cases[] = {
        {"value=eq.7", {"numberSeven", "textSeven"}},
        {"value=eq.maren", {"word"}},
        {"value=in.(maren,7)", {"numberSeven", "textSeven", "word"}},
        {"value=not.eq.maren", {"numberSeven", "textSeven"}},
        {"ref=eq.5b8e0a6c-1d2f-4e3a-9b4c-7d6e5f4a3b2c", {"uuid"}},
        {"author=eq.Ada", {"textSeven"}},
        {"author=eq.ada", {"numberSeven"}},
        {"author=in.(Maren,ada)", {"numberSeven", "word"}},
    };
    for (const auto& [query, keys] : cases) {
        std::vector<Json> found;
        for (const LocalStoredRow& row :
             LocalRestRows(backend.store())
                 .select(
                     {table, std::nullopt, parseRestFilters(QUrlQuery(QString::fromLatin1(query)), rule)}))
            found.push_back(row.document);
        EXPECT_EQ(keysOf(found), keys) << query;
    }
}

TEST_F(LocalRestLookupIndexTest, ALookupFindsWhatTheTypedComparisonFinds)
{
    LocalBackend backend(lookupOptions(), clock, network);
    LocalRestService& rest = backend.rest();
    const QString table = QStringLiteral("lookup_cases");
    rest.addTable({.name = table, .primaryKey = QStringLiteral("k"), .uuidColumns = {QStringLiteral("ref")}});
    rest.putRow(table, Json{{"k", "textSeven"}, {"value", "7"}});
    rest.putRow(table, Json{{"k", "numberSeven"}, {"value", 7}});
    rest.putRow(table, Json{{"k", "yes"}, {"value", true}});
    rest.putRow(table, Json{{"k", "textYes"}, {"value", "true"}});
    rest.putRow(table, Json{{"k", "word"}, {"value", "maren"}});
    rest.putRow(table, Json{{"k", "uuid"}, {"ref", "5B8E0A6C-1D2F-4E3A-9B4C-7D6E5F4A3B2C"}});

    struct Case
    {
        const char* column;
        Json value;
        QStringList keys;
    };
    const Case cases[] = {
        {"value", "7", {"numberSeven", "textSeven"}},
        {"value", "true", {"textYes", "yes"}},
        {"value", "maren", {"word"}},
        {"value", "Maren", {}},
        {"ref", "{5b8e0a6c-1d2f-4e3a-9b4c-7d6e5f4a3b2c}", {"uuid"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(rest.rowsWhere(table, QString::fromLatin1(c.column), c.value)), c.keys)
            << c.column << " = " << c.value.dump();
}

} // namespace
} // namespace plumora::testing

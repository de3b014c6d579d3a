// The lookups the RPCs make (rowsWhere) and the indexes the schema keeps for them.

#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendSchema.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"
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

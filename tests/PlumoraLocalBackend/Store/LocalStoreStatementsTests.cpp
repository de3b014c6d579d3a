// The statements the store keeps prepared: they answer as freshly prepared ones would through a
// schema change, a connection closed and opened again and a caller reading the same text inside
// its own reading, and never hold a read open once handed back.
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/LocalStoreStatements.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace plumora {
namespace {

const LocalSchemaStep notesSchema{
    1,
    {QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL)"),
     QStringLiteral("INSERT INTO notes (id, body) VALUES (1, 'one'), (2, 'two'), (3, 'three')")}};

const QString everyNote = QStringLiteral("SELECT id, body FROM notes ORDER BY id");

std::vector<QString> bodies(LocalStoreStatement& statement)
{
    std::vector<QString> read;
    while (statement.next())
        read.push_back(statement.value(1).toString());
    return read;
}

class LocalStoreStatementsTest : public ::testing::Test
{
protected:
    LocalStoreStatementsTest() : store(LocalBackendStore::openFile(databasePath(), {notesSchema})) {}

    QString databasePath() const { return root.path() + QStringLiteral("/store.sqlite3"); }

    QTemporaryDir root;
    std::unique_ptr<LocalBackendStore> store;
};

TEST_F(LocalStoreStatementsTest, AKeptStatementAnswersForTheValuesOfEachRun)
{
    const QString oneNote = QStringLiteral("SELECT id, body FROM notes WHERE id = ?");
    for (const auto& [id, body] :
         std::vector<std::pair<int, QString>>{{1, "one"}, {3, "three"}, {1, "one"}}) {
        LocalStoreStatement statement = store->statement(oneNote);
        ASSERT_TRUE(statement.exec({id}));
        EXPECT_EQ(bodies(statement), std::vector<QString>{body}) << "id " << id;
    }
}

// SQLite prepares a kept statement again itself once the schema changed: here its table is made
// again with the columns in another order, dropped, and made once more.
TEST_F(LocalStoreStatementsTest, AKeptStatementFollowsItsTableMadeAgain)
{
    const QString idsAndBodies = QStringLiteral("SELECT id, body FROM notes ORDER BY id");
    const auto read = [&] {
        std::vector<std::pair<int, QString>> rows;
        LocalStoreStatement statement = store->statement(idsAndBodies);
        if (!statement.exec({}))
            return std::optional<std::vector<std::pair<int, QString>>>();
        while (statement.next())
            rows.emplace_back(statement.value(0).toInt(), statement.value(1).toString());
        return std::optional(rows);
    };
    const auto run = [&](const char* sql) {
        return QSqlQuery(store->database()).exec(QString::fromLatin1(sql));
    };
    ASSERT_EQ(read()->size(), 3u);

    ASSERT_TRUE(run("DROP TABLE notes"));
    ASSERT_TRUE(run("CREATE TABLE notes (body TEXT NOT NULL, mood TEXT, id INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(run("INSERT INTO notes (body, mood, id) VALUES ('uno', 'calm', 1)"));
    EXPECT_EQ(read(), (std::vector<std::pair<int, QString>>{{1, "uno"}}));

    ASSERT_TRUE(run("DROP TABLE notes"));
    EXPECT_EQ(read(), std::nullopt) << "a statement of a dropped table answered";
    ASSERT_TRUE(run("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL)"));
    ASSERT_TRUE(run("INSERT INTO notes (id, body) VALUES (2, 'dos')"));
    EXPECT_EQ(read(), (std::vector<std::pair<int, QString>>{{2, "dos"}}));
}

TEST_F(LocalStoreStatementsTest, AConnectionClosedAndOpenedAgainHasItsStatementsMadeAgain)
{
    {
        LocalStoreStatement first = store->statement(everyNote);
        ASSERT_TRUE(first.exec({}));
        EXPECT_EQ(bodies(first), (std::vector<QString>{"one", "two", "three"}));
    }
    QSqlDatabase database = store->database();
    database.close();
    {
        LocalStoreStatement closed = store->statement(everyNote);
        EXPECT_FALSE(closed.exec({})) << "a closed connection answered";
    }
    ASSERT_TRUE(database.open());

    LocalStoreStatement reopened = store->statement(everyNote);
    ASSERT_TRUE(reopened.exec({})) << reopened.lastError().text().toStdString();
    EXPECT_EQ(bodies(reopened), (std::vector<QString>{"one", "two", "three"}));
}

TEST_F(LocalStoreStatementsTest, TheSameTextRunInsideItsOwnReadingLeavesTheOuterReadingWhole)
{
    LocalStoreStatement outer = store->statement(everyNote);
    ASSERT_TRUE(outer.exec({}));
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.value(1).toString(), QStringLiteral("one"));
    {
        LocalStoreStatement inner = store->statement(everyNote);
        ASSERT_TRUE(inner.exec({}));
        EXPECT_EQ(bodies(inner), (std::vector<QString>{"one", "two", "three"}));
    }
    EXPECT_EQ(bodies(outer), (std::vector<QString>{"two", "three"}));
}

// A read left open would keep the write-ahead log from being emptied.
TEST_F(LocalStoreStatementsTest, AStatementHandedBackMidwayLeavesNoReadOpen)
{
    {
        LocalStoreStatement partly = store->statement(everyNote);
        ASSERT_TRUE(partly.exec({}));
        ASSERT_TRUE(partly.next());
    }
    ASSERT_TRUE(
        QSqlQuery(store->database()).exec(QStringLiteral("UPDATE notes SET body = 'uno' WHERE id = 1")));

    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checkpoint"));
    other.setDatabaseName(databasePath());
    ASSERT_TRUE(other.open());
    {
        QSqlQuery checkpoint(other);
        ASSERT_TRUE(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && checkpoint.next());
        EXPECT_EQ(checkpoint.value(0).toInt(), 0) << "the checkpoint was blocked by a reader";
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("checkpoint"));
}

TEST_F(LocalStoreStatementsTest, AStatementThatCannotBePreparedFailsWithSQLitesReasonEveryTime)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        LocalStoreStatement broken = store->statement(QStringLiteral("SELECT body FROM no_such_table"));
        EXPECT_FALSE(broken.exec({}));
        EXPECT_TRUE(broken.lastError().text().contains(QStringLiteral("no such table")))
            << broken.lastError().text().toStdString();
    }
}

// A statement still being read stays whole however many others come after it.
TEST(LocalStoreStatementsCapacity, AStatementBeingReadOutlivesTheOnesThatPushItOut)
{
    const QString connection = QStringLiteral("statements-capacity");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(database.open());
        for (const QString& statement : notesSchema.statements)
            ASSERT_TRUE(QSqlQuery(database).exec(statement));
        {
            LocalStoreStatements statements(connection, 1);
            LocalStoreStatement reading = statements.take(everyNote);
            ASSERT_TRUE(reading.exec({}));
            ASSERT_TRUE(reading.next());
            for (const char* id : {"1", "2", "3"}) {
                LocalStoreStatement other =
                    statements.take(QStringLiteral("SELECT body FROM notes WHERE id = ") + QLatin1String(id));
                ASSERT_TRUE(other.exec({}));
                ASSERT_TRUE(other.next());
            }
            EXPECT_EQ(bodies(reading), (std::vector<QString>{"two", "three"}));
            LocalStoreStatement bound =
                statements.take(QStringLiteral("SELECT body FROM notes WHERE id = ?"));
            ASSERT_TRUE(bound.exec({3}));
            ASSERT_TRUE(bound.next());
            EXPECT_EQ(bound.value(0).toString(), QStringLiteral("three"));
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace
} // namespace plumora

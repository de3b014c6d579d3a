#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

namespace plumora {
namespace {

int storeModeBits(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool hasTable(LocalBackendStore& store, const QString& name)
{
    QSqlQuery query(store.database());
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next();
}

class LocalBackendStoreFileTest : public ::testing::Test
{
protected:
    QString databasePath() const { return root.path() + QStringLiteral("/support/local-backend.sqlite3"); }

    QTemporaryDir root;
};

TEST_F(LocalBackendStoreFileTest, KeepsTheFolderAndFileToThisUser)
{
    auto store = LocalBackendStore::openFile(databasePath());
    EXPECT_EQ(storeModeBits(root.path() + QStringLiteral("/support")), 0700);
    EXPECT_EQ(storeModeBits(databasePath()), 0600);
}

TEST_F(LocalBackendStoreFileTest, ASecondOpenIsRefusedWhileTheFirstHoldsTheFile)
{
    auto first = LocalBackendStore::openFile(databasePath());
    try {
        LocalBackendStore::openFile(databasePath());
        FAIL() << "a second open succeeded";
    } catch (const LocalStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("already in use by another running copy"), std::string::npos)
            << error.what();
    }
    first.reset();
    EXPECT_NO_THROW(LocalBackendStore::openFile(databasePath()));
}

TEST_F(LocalBackendStoreFileTest, AnOlderDatabaseRunsOnlyTheNewerSteps)
{
    const LocalSchemaStep one{1, {QStringLiteral("CREATE TABLE first (id INTEGER PRIMARY KEY)")}};
    const LocalSchemaStep two{2, {QStringLiteral("CREATE TABLE second (id INTEGER PRIMARY KEY)")}};
    const LocalSchemaStep three{3, {QStringLiteral("INSERT INTO second (id) VALUES (7)")}};
    LocalBackendStore::openFile(databasePath(), {one}).reset();

    // Step one again would fail: its table is there.
    auto store = LocalBackendStore::openFile(databasePath(), {one, two, three});
    EXPECT_EQ(store->schemaVersion(), 3);
    EXPECT_TRUE(hasTable(*store, QStringLiteral("second")));
    QSqlQuery rows(store->database());
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT count(*) FROM second")) && rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 1);
}

TEST_F(LocalBackendStoreFileTest, ADatabaseOfANewerProgramIsRefusedAndLeftAsItWas)
{
    {
        // As a newer program would leave it, in the rollback journal (opening in WAL rewrites
        // the header).
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        database.setDatabaseName(databasePath());
        ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/support")));
        ASSERT_TRUE(database.open());
        QSqlQuery(database).exec(QStringLiteral("CREATE TABLE later (id INTEGER PRIMARY KEY)"));
        QSqlQuery(database).exec(QStringLiteral("PRAGMA user_version=99"));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    const QByteArray before = fileDigest(databasePath());
    ASSERT_FALSE(before.isEmpty());

    EXPECT_THROW(LocalBackendStore::openFile(databasePath()), LocalStoreError);
    EXPECT_EQ(fileDigest(databasePath()), before);
}

// A writer killed midway loses nothing it reported committed, and leaves a sound file.
TEST_F(LocalBackendStoreFileTest, AKilledWriterLeavesEveryCommittedRowAndASoundFile)
{
    LocalBackendStore::openFile(databasePath()).reset();
    QProcess writer;
    writer.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/local-backend-store-writer"));
    writer.setArguments({databasePath()});
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start();
    ASSERT_TRUE(writer.waitForStarted());

    QByteArray printed;
    ASSERT_TRUE(testing::waitUntil([&] {
        printed += writer.readAllStandardOutput();
        return printed.count('\n') >= 20 || writer.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(writer.state(), QProcess::Running) << "the writer stopped by itself";
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished());
    printed += writer.readAllStandardOutput();

    std::set<int> committed;
    for (const QByteArray& line : printed.split('\n')) {
        bool isIndex = false;
        const int index = line.toInt(&isIndex);
        if (isIndex)
            committed.insert(index);
    }
    ASSERT_GE(committed.size(), 20u);

    auto store = LocalBackendStore::openFile(databasePath());
    QSqlQuery check(store->database());
    ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
    std::set<int> present;
    QSqlQuery rows(store->database());
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT i FROM durability")));
    while (rows.next())
        present.insert(rows.value(0).toInt());
    for (int index : committed)
        EXPECT_TRUE(present.count(index)) << "row " << index << " was reported committed";
    RecordProperty("rowsReportedBeforeTheKill", int(committed.size()));
}

} // namespace
} // namespace plumora

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/SmallTmpfs.h"
#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <random>

using namespace plumora;

namespace {

// Dates the names corrupt files are moved aside to.
VirtualClock testClock(QDateTime(QDate(2026, 4, 2), QTime(8, 15, 30, 250), Qt::UTC));

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(UserDefaults, TypedValuesRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config/defaults.json");
    {
        auto defaults = UserDefaults::openFile(path, testClock);
        defaults->setBoolean("launchAtLogin", true);
        defaults->setInteger("streak", 12);
        defaults->setReal("volume", 0.75);
        defaults->setString("activePack", "moss-wisp");
        defaults->setData("avatar", QByteArray("\x00\xff\x10", 3));
        defaults->setJson("missions", Json{{"daily", {1, 2, 3}}});
    }
    auto reopened = UserDefaults::openFile(path, testClock);
    EXPECT_EQ(reopened->boolean("launchAtLogin"), true);
    EXPECT_EQ(reopened->integer("streak"), 12);
    EXPECT_EQ(reopened->real("volume"), 0.75);
    EXPECT_EQ(reopened->real("streak"), 12.0);
    EXPECT_EQ(reopened->string("activePack"), QString("moss-wisp"));
    EXPECT_EQ(reopened->data("avatar"), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reopened->json("missions"), (Json{{"daily", {1, 2, 3}}}));
    EXPECT_FALSE(reopened->loadProblem().has_value());
}

TEST(UserDefaults, WrongKindOrMissingKeyReadsAsAbsent)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setString("name", "Pip");
    defaults->setData("blob", "abc");
    EXPECT_EQ(defaults->boolean("name"), std::nullopt);
    EXPECT_EQ(defaults->integer("name"), std::nullopt);
    EXPECT_EQ(defaults->string("blob"), std::nullopt) << "data never reads back as a string";
    EXPECT_EQ(defaults->string("missing"), std::nullopt);
    defaults->setReal("ratio", 0.5);
    EXPECT_EQ(defaults->integer("ratio"), std::nullopt);
    // Beyond a signed 64-bit integer, as a hand-edited file may hold: never wrapped to -1.
    defaults->setJson("huge", Json(18446744073709551615ULL));
    EXPECT_EQ(defaults->integer("huge"), std::nullopt);
}

TEST(UserDefaults, RemoveForgetsTheKeyAndSignalsOnlyRealChanges)
{
    auto defaults = UserDefaults::inMemory();
    QSignalSpy changed(defaults.get(), &UserDefaults::valueChanged);
    defaults->setInteger("a", 1);
    defaults->remove("a");
    defaults->remove("a");
    EXPECT_FALSE(defaults->contains("a"));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), "a");
}

TEST(UserDefaults, ACorruptFileIsMovedAsideAndReportedNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    const QByteArray broken = R"({"streak": 4, "activePack": )";
    writeFile(path, broken);

    auto defaults = UserDefaults::openFile(path, testClock);
    ASSERT_TRUE(defaults->loadProblem().has_value());
    EXPECT_THAT(defaults->loadProblem()->what(), ::testing::HasSubstr("moved aside"));
    EXPECT_EQ(defaults->loadProblem()->path(), path);
    EXPECT_FALSE(defaults->contains("streak"));

    const QStringList aside = QDir(dir.path()).entryList({"defaults.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(aside.first(), "defaults.json.corrupt-20260402-081530-250") << "named by the injected clock";
    EXPECT_EQ(readAll(dir.filePath(aside.first())), broken);

    defaults->setInteger("streak", 1);
    testClock.runDue();
    EXPECT_EQ(readAll(dir.filePath(aside.first())), broken) << "the moved copy stays as it was";
    EXPECT_EQ(UserDefaults::openFile(path, testClock)->integer("streak"), 1);
}

TEST(UserDefaults, TheRemainsOfInterruptedWritesAreRemovedAtStartAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    writeFile(path, R"({"streak": 4})");
    const QStringList leftovers{"defaults.json.Ab3xYz", "defaults.json.QWERTY"};
    const QStringList kept{"defaults.json.corrupt-20260402-081530-250",
                           "defaults.json.Ab3xY",
                           "defaults.json.Ab3xYz7",
                           "defaults.json.Ab-xYz",
                           "other.json.Ab3xYz",
                           "defaults.json.bak"};
    for (const QString& name : leftovers + kept)
        writeFile(dir.filePath(name), "{");

    auto defaults = UserDefaults::openFile(path, testClock);
    EXPECT_EQ(defaults->integer("streak"), 4);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

TEST(UserDefaults, ANonObjectDocumentCountsAsCorrupt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    writeFile(path, "[1, 2, 3]");
    auto defaults = UserDefaults::openFile(path, testClock);
    EXPECT_TRUE(defaults->loadProblem().has_value());
    EXPECT_EQ(QDir(dir.path()).entryList({"defaults.json.corrupt-*"}, QDir::Files).size(), 1);
}

// Nested past the parser's bound, a file once cost gigabytes at every start: it is damaged like
// any other, set aside, and the next write starts a fresh file.
TEST(UserDefaults, ADeeplyNestedFileIsSetAsideLikeACorruptOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    const QByteArray deep = R"({"streak": )" + QByteArray(5000, '[') + QByteArray(5000, ']') + '}';
    writeFile(path, deep);

    auto defaults = UserDefaults::openFile(path, testClock);
    ASSERT_TRUE(defaults->loadProblem().has_value());
    EXPECT_THAT(defaults->loadProblem()->what(), ::testing::HasSubstr("moved aside"));
    const QStringList aside = QDir(dir.path()).entryList({"defaults.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(dir.filePath(aside.first())), deep);
    defaults->setInteger("streak", 1);
    EXPECT_TRUE(defaults->flush());
    EXPECT_EQ(UserDefaults::openFile(path, testClock)->integer("streak"), 1);
}

// A full disk fails the write: the file keeps what was last written whole, the problem is
// reported, and the values still pending go out once there is room.
TEST(UserDefaults, AFullDiskKeepsThePreviousFileAndWritesOnceThereIsRoom)
{
    PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(disk, 64 * 1024);
    const QString path = disk->path() + QStringLiteral("/defaults.json");
    VirtualClock clock;
    auto defaults = UserDefaults::openFile(path, clock);
    defaults->setString("activePack", QString(1000, u'w'));
    ASSERT_TRUE(defaults->flush());
    const QByteArray before = readAll(path);
    disk->fill();

    defaults->setString("activePack", QString(2000, u'x'));
    EXPECT_FALSE(defaults->flush());
    ASSERT_TRUE(defaults->writeProblem().has_value());
    EXPECT_THAT(defaults->writeProblem()->what(), ::testing::HasSubstr("No space left on device"));
    EXPECT_EQ(readAll(path), before);

    disk->release();
    EXPECT_TRUE(defaults->flush());
    EXPECT_FALSE(defaults->writeProblem().has_value());
    EXPECT_EQ(UserDefaults::openFile(path, clock)->string("activePack"), QString(2000, u'x'));
}

TEST(UserDefaults, AnUnreadableFileIsLeftAloneAndNeverWrittenOver)
{
    // A folder where the file should be cannot be read, whoever runs the test (even root).
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    ASSERT_TRUE(QDir().mkpath(path + "/keep"));
    auto defaults = UserDefaults::openFile(path, testClock);
    ASSERT_TRUE(defaults->loadProblem().has_value());
    EXPECT_THAT(defaults->loadProblem()->what(), ::testing::HasSubstr("cannot read"));
    defaults->setInteger("streak", 1);
    testClock.runDue();
    EXPECT_EQ(defaults->integer("streak"), 1) << "the session still works in memory";
    EXPECT_TRUE(defaults->writeProblem().has_value());
    EXPECT_TRUE(QFileInfo(path + "/keep").isDir());
    EXPECT_TRUE(QDir(dir.path()).entryList({"defaults.json.corrupt-*"}).isEmpty());
}

TEST(UserDefaults, WritesAChangeAfterAQuietSpellOnTheNextTurnAndABurstOnceAtItsEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    VirtualClock clock;
    auto defaults = UserDefaults::openFile(path, clock);
    const auto onDisk = [&] { return UserDefaults::openFile(path, clock)->integer("streak"); };

    defaults->setInteger("streak", 1);
    EXPECT_EQ(onDisk(), std::nullopt) << "never written inside the change itself";
    clock.runDue();
    EXPECT_EQ(onDisk(), 1) << "a change after a quiet spell goes out at once";
    defaults->setInteger("streak", 2);
    defaults->setInteger("streak", 3);
    EXPECT_EQ(onDisk(), 1) << "changes right after a write wait for the interval";
    clock.advance(std::chrono::milliseconds(249));
    EXPECT_EQ(onDisk(), 1);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(onDisk(), 3) << "the burst is written once, with its last value";

    clock.advance(std::chrono::seconds(1));
    defaults->setInteger("streak", 4);
    clock.runDue();
    EXPECT_EQ(onDisk(), 4) << "after a quiet spell a change goes out at once again";
}

TEST(UserDefaults, StoringTheValueAKeyHoldsDoesNotWriteTheFileAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    VirtualClock clock;
    auto defaults = UserDefaults::openFile(path, clock);
    defaults->setJson("drive", Json{{"ada", {{"energy", 0.5}}}});
    defaults->setString("placement", "desktop");
    clock.runDue();
    ASSERT_TRUE(QFile::exists(path));
    // A write would bring the file back.
    ASSERT_TRUE(QFile::remove(path));
    defaults->setJson("drive", Json{{"ada", {{"energy", 0.5}}}});
    defaults->setString("placement", "desktop");
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(defaults->flush());
    EXPECT_FALSE(QFile::exists(path)) << "nothing changed, nothing written";

    defaults->setJson("drive", Json{{"ada", {{"energy", 0.25}}}});
    clock.runDue();
    EXPECT_EQ(UserDefaults::openFile(path, clock)->json("drive"), (Json{{"ada", {{"energy", 0.25}}}}));
}

TEST(UserDefaults, FlushAndDestructionWritePendingChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    VirtualClock clock;
    {
        auto defaults = UserDefaults::openFile(path, clock);
        defaults->setInteger("streak", 1);
        defaults->setInteger("streak", 2);
        EXPECT_TRUE(defaults->flush());
        EXPECT_EQ(UserDefaults::openFile(path, clock)->integer("streak"), 2);
        defaults->setInteger("streak", 3);
    } // quitting before the interval has passed
    EXPECT_EQ(UserDefaults::openFile(path, clock)->integer("streak"), 3);
}

TEST(UserDefaults, FlushReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    ASSERT_TRUE(QDir().mkpath(path + "/keep"));
    VirtualClock clock;
    auto defaults = UserDefaults::openFile(path, clock);
    EXPECT_TRUE(defaults->flush()) << "nothing pending";
    defaults->setInteger("streak", 1);
    EXPECT_FALSE(defaults->flush());
    EXPECT_TRUE(UserDefaults::inMemory()->flush());
}

// A process killed at any moment of a write leaves the previous or the new file, never a
// torn one.
TEST(UserDefaults, KillingAWriterAtRandomMomentsNeverLeavesATornFile)
{
    const QString writer = QCoreApplication::applicationDirPath() + "/plumora_defaults_writer";
    ASSERT_TRUE(QFile::exists(writer)) << writer.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMs(0, 20);
    qint64 lastCounter = 0;
    for (int round = 0; round < 200; ++round) {
        QProcess child;
        child.start(writer, {path});
        ASSERT_TRUE(child.waitForStarted());
        // Every round gets past its first write however loaded the machine is, and is then
        // killed at a random moment among the writes that follow.
        ASSERT_TRUE(
            plumora::testing::waitUntil([&] { return child.canReadLine(); }, std::chrono::seconds(30)))
            << "round " << round << ": " << child.readAllStandardError().toStdString();
        QThread::msleep(delayMs(random));
        child.kill();
        child.waitForFinished();

        auto defaults = UserDefaults::openFile(path, testClock);
        ASSERT_FALSE(defaults->loadProblem()) << "round " << round << ": " << defaults->loadProblem()->what();
        const auto state = defaults->json("state");
        ASSERT_TRUE(state.has_value()) << "round " << round;
        const qint64 counter = state->at("counter").get<qint64>();
        EXPECT_EQ(qint64(state->at("payload").get<std::string>().size()), counter % 5000)
            << "round " << round;
        EXPECT_GT(counter, lastCounter) << "round " << round;
        lastCounter = counter;
    }
    // The temporary files of the writes cut off were removed each time the file was opened.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"defaults.json"});
}

} // namespace

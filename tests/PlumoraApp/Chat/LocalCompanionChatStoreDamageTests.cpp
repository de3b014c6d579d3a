#include "LocalCompanionChatStoreFixture.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/SmallTmpfs.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

using namespace testing;

class DamagedHistory;

// The history's only chunk damaged: it is set aside and the history goes on, not locked.
// (Before the key's check value, one damaged chunk locked the history for good.)
TEST_F(LocalCompanionChatStoreTest, TheOnlyChunkDamagedIsSetAsideAndTheHistoryGoesOn)
{
    const std::vector<std::pair<const char*, std::function<QByteArray(QByteArray)>>> damages = {
        {"truncated mid-box", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); }},
        {"bad tag",
         [](QByteArray bytes) {
             bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x01);
             return bytes;
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        QDir(home.paths().applicationSupport()).removeRecursively();
        // A disk of its own: the fixture's would remember the chunks of the round before.
        ChatHistoryKeychain writerKeychain({.secrets = secrets});
        LocalCompanionChatStore writer(
            {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
             .keychain = writerKeychain,
             .clock = clock});
        for (qint64 sequence = 0; sequence < 20; ++sequence)
            waitForTask(
                writer.appendMessage(chatLine(sequence), QStringLiteral("user-1"), QStringLiteral("vavad")));
        const QByteArray damaged = damage(readFile(chunkPath(0)));
        writeFile(chunkPath(0), damaged);

        EXPECT_TRUE(loadAfterRestart().empty());
        EXPECT_EQ(quarantined().size(), 1);
        ChatHistoryKeychain freshKeychain({.secrets = secrets});
        LocalCompanionChatStore fresh(
            {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
             .keychain = freshKeychain,
             .clock = clock});
        waitForTask(fresh.appendMessage(chatLine(20), QStringLiteral("user-1"), QStringLiteral("vavad")));
        EXPECT_EQ(sequences(loadAfterRestart()), std::vector<qint64>{20});
    }
}

// A chat turn on a full disk once emptied the open chunk. The line that cannot be written is
// refused; the chunk keeps the lines it had, opens after a restart, and takes lines again once
// there is room.
TEST_F(LocalCompanionChatStoreTest, AFullDiskRefusesTheLineAndKeepsTheChunk)
{
    PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(disk, 128 * 1024);
    const QString root = disk->path();
    const auto storeOnDisk = [&] {
        return std::make_unique<LocalCompanionChatStore>(LocalCompanionChatStore::Parts{
            .disk = std::make_shared<ChatHistoryDisk>(root + QStringLiteral("/chat-history"),
                                                      root + QStringLiteral("/chat-history-quarantine"),
                                                      &diagnostics),
            .keychain = keychain,
            .clock = clock});
    };
    const auto loadFrom = [&](LocalCompanionChatStore& from) {
        return waitForTaskResult(
            from.loadMessages(QStringLiteral("user-1"), QStringLiteral("vavad"), std::nullopt));
    };
    auto writer = storeOnDisk();
    for (qint64 sequence = 0; sequence < 3; ++sequence)
        waitForTask(
            writer->appendMessage(chatLine(sequence), QStringLiteral("user-1"), QStringLiteral("vavad")));
    const QString chunk = root + QStringLiteral("/chat-history/") + safeID() +
                          QStringLiteral("/vavad/chunks/") + ChatChunkFiles::fileName(0);
    const QByteArray before = readFile(chunk);
    ASSERT_FALSE(before.isEmpty());
    disk->fill();

    EXPECT_ANY_THROW(
        waitForTask(writer->appendMessage(chatLine(3), QStringLiteral("user-1"), QStringLiteral("vavad"))));
    EXPECT_EQ(readFile(chunk), before);
    auto afterRestart = storeOnDisk();
    EXPECT_EQ(sequences(loadFrom(*afterRestart)), range(0, 3));
    EXPECT_FALSE(QDir(root + QStringLiteral("/chat-history-quarantine")).exists()) << "nothing was set aside";

    disk->release();
    waitForTask(afterRestart->appendMessage(chatLine(3), QStringLiteral("user-1"), QStringLiteral("vavad")));
    EXPECT_EQ(sequences(loadFrom(*storeOnDisk())), range(0, 4));
}

TEST_F(LocalCompanionChatStoreTest, OpenChunkDamagedAfterLoadIsSetAsideAndTheLineStartsTheNextChunk)
{
    appendLines(0, 130);
    QByteArray open = readFile(chunkPath(1));
    open[40] = char(open[40] ^ 0x01);
    writeFile(chunkPath(1), open);

    append(chatLine(130));
    append(chatLine(131));
    EXPECT_EQ(quarantined().size(), 1);
    EXPECT_TRUE(quarantined().value(0).startsWith(QStringLiteral("1-")));
    EXPECT_FALSE(QFile::exists(chunkPath(1)));
    EXPECT_EQ(openChunk(2).messages.size(), 2u);

    std::vector<qint64> expected = range(0, 100);
    expected.push_back(130);
    expected.push_back(131);
    EXPECT_EQ(sequences(loadAfterRestart()), expected);
}

TEST_F(LocalCompanionChatStoreTest, QuarantinedNumberIsNeverGivenToANewChunk)
{
    appendLines(0, 100);
    appendLines(100, 101);
    writeFile(chunkPath(1), QByteArrayLiteral("short"));
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 100));
    append(chatLine(101));
    EXPECT_TRUE(QFile::exists(chunkPath(2)));
    EXPECT_FALSE(QFile::exists(chunkPath(1)));
}

// The journal hears of each chunk set aside, so a person's report shows what was lost; an
// intact load tells it nothing.
TEST_F(LocalCompanionChatStoreTest, EachChunkSetAsideIsJournaled)
{
    appendLines(0, 101);
    ChatReportSink sink;
    PlumoraDiagnosticsStore journal(home.paths(), &sink);
    const auto loadWithJournal = [&] {
        ChatHistoryKeychain freshKeychain({.secrets = secrets});
        auto freshDisk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport(), &journal);
        LocalCompanionChatStore fresh({.disk = freshDisk, .keychain = freshKeychain, .clock = clock});
        return waitForTaskResult(
            fresh.loadMessages(QStringLiteral("user-1"), QStringLiteral("vavad"), std::nullopt));
    };
    EXPECT_EQ(sequences(loadWithJournal()), range(0, 101));
    EXPECT_EQ(sink.count(QStringLiteral("chat_chunk_quarantined")), 0u);

    QFile open(chunkPath(1));
    ASSERT_TRUE(open.open(QIODevice::ReadWrite));
    ASSERT_TRUE(open.resize(open.size() / 2));
    open.close();
    EXPECT_EQ(sequences(loadWithJournal()), range(0, 100));
    EXPECT_EQ(sink.count(QStringLiteral("chat_chunk_quarantined")), 1u);
    EXPECT_EQ(quarantined().size(), 1);
}

// One way a chunk file can be damaged, and the lines that must survive it. The history holds
// lines 0-249: chunks 0 and 1 sealed, chunk 2 open with 50 lines.
struct Damage
{
    const char* name;
    std::function<void(DamagedHistory&)> apply;
    std::vector<qint64> surviving;
    int quarantinedFiles;
};

std::vector<qint64> allBut(qint64 from, qint64 to)
{
    std::vector<qint64> result = range(0, from);
    const std::vector<qint64> rest = range(to, 250);
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

class DamagedHistory : public LocalCompanionChatStoreTest, public ::testing::WithParamInterface<Damage>
{
public:
    // Written as the store wrote them before chunks had revisions, without 250 appends per row.
    void SetUp() override
    {
        QDir().mkpath(chunksFolder());
        writeFile(chunkPath(0), sealChunk(chunkOf(0, 0, 100, true), 0));
        writeFile(chunkPath(1), sealChunk(chunkOf(1, 100, 200, true), 1));
        writeFile(chunkPath(2), sealChunk(chunkOf(2, 200, 250, false), 2));
    }

    static PersistedChatChunk chunkOf(qint64 number, qint64 from, qint64 to, bool sealed)
    {
        PersistedChatChunk chunk{1, QStringLiteral("user-1"), QStringLiteral("vavad"), number, sealed, {}};
        for (qint64 sequence = from; sequence < to; ++sequence)
            chunk.messages.push_back(chatLine(sequence));
        return chunk;
    }
};

TEST_P(DamagedHistory, LosesOnlyTheDamagedChunk)
{
    GetParam().apply(*this);
    EXPECT_EQ(sequences(loadAfterRestart()), GetParam().surviving);
    EXPECT_EQ(quarantined().size(), GetParam().quarantinedFiles) << quarantined().join(u' ').toStdString();
    // The history goes on: the next line lands in a chunk no damaged file ever had.
    append(chatLine(250));
    const auto after = loadAfterRestart();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().localSequence, 250);
}

// The newest lines read from the newest chunks alone, or by the full load where one of those is
// damaged: either way the tail of what survives.
TEST_P(DamagedHistory, TheNewestLinesAreTheTailOfWhatSurvives)
{
    loadAfterRestart(); // an earlier launch's load: the key's check value is written
    GetParam().apply(*this);
    const std::vector<qint64>& surviving = GetParam().surviving;
    const std::vector<qint64> tail(surviving.end() - std::min<std::ptrdiff_t>(120, std::ssize(surviving)),
                                   surviving.end());
    EXPECT_EQ(sequences(loadAfterRestart(QStringLiteral("vavad"), 120)), tail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHistory,
    ::testing::Values(
        Damage{"flippedByteInSealedChunk",
               [](auto& test) {
                   QByteArray bytes = readFile(test.chunkPath(0));
                   bytes[100] = char(bytes[100] ^ 0x20);
                   writeFile(test.chunkPath(0), bytes);
               },
               allBut(0, 100), 1},
        Damage{"truncatedBelowABox",
               [](auto& test) { writeFile(test.chunkPath(1), readFile(test.chunkPath(1)).left(20)); },
               allBut(100, 200), 1},
        Damage{"truncatedTag",
               [](auto& test) { writeFile(test.chunkPath(1), readFile(test.chunkPath(1)).chopped(1)); },
               allBut(100, 200), 1},
        Damage{"swappedChunks",
               [](auto& test) {
                   const QByteArray zero = readFile(test.chunkPath(0));
                   writeFile(test.chunkPath(0), readFile(test.chunkPath(1)));
                   writeFile(test.chunkPath(1), zero);
               },
               allBut(0, 200), 2},
        Damage{"renamedFile", [](auto& test) { QFile::rename(test.chunkPath(1), test.chunkPath(5)); },
               allBut(100, 200), 1},
        Damage{"movedToAnotherCompanion",
               [](auto& test) {
                   test.append(chatLine(0, {}, QStringLiteral("user"), QStringLiteral("user-1"),
                                        QStringLiteral("doge")));
                   QFile::copy(test.chunkPath(1), test.chunkPath(9, QStringLiteral("doge")));
                   // The doge folder keeps its own line; the copied chunk is set aside there.
                   EXPECT_EQ(test.load(QStringLiteral("doge")).size(), 1u);
               },
               range(0, 250), 0},
        Damage{"chunkNamingAnotherUser",
               [](auto& test) {
                   PersistedChatChunk foreign{
                       1,
                       QStringLiteral("user-2"),
                       QStringLiteral("vavad"),
                       1,
                       true,
                       {chatLine(100, {}, QStringLiteral("user"), QStringLiteral("user-2"))}};
                   writeFile(test.chunkPath(1), test.sealChunk(foreign, 1));
               },
               allBut(100, 200), 1},
        Damage{"sealedGarbage",
               [](auto& test) {
                   writeFile(test.chunkPath(1),
                             *ChatHistoryCrypto::seal(test.key(), QByteArrayLiteral("{\"version\":"),
                                                      ChatChunkFiles::associatedData(
                                                          1, test.safeID(), QStringLiteral("vavad"), 1)));
               },
               allBut(100, 200), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An older copy of a chunk put back in its place (a restored backup, a synced folder): lines
// 0-129 are written, chunk 1 is copied at 30 lines, 20 more lines follow, then the copy is put back.
class RolledBackChunk : public LocalCompanionChatStoreTest
{
public:
    void SetUp() override
    {
        appendLines(0, 130);
        olderCopy = readFile(chunkPath(1));
        appendLines(130, 150);
        writeFile(chunkPath(1), olderCopy);
    }
    std::size_t rollbackReports() const
    {
        return reports.count(QStringLiteral("chat_history_rollback_detected"));
    }

    QByteArray olderCopy;
};

// What makes the running store look at the chunk again, and the lines the history then holds.
struct RollbackTrigger
{
    const char* name;
    std::function<void(RolledBackChunk&)> trigger;
    std::vector<qint64> lines;
};

class RolledBackWhileRunning : public RolledBackChunk, public ::testing::WithParamInterface<RollbackTrigger>
{
};

TEST_P(RolledBackWhileRunning, TheNewerLinesAreWrittenBackAndTheOlderCopyIsKeptAside)
{
    GetParam().trigger(*this);
    EXPECT_EQ(rollbackReports(), 1u);
    EXPECT_EQ(quarantined().size(), 1) << "the older copy is kept";
    EXPECT_EQ(sequences(loadAfterRestart()), GetParam().lines);
    EXPECT_EQ(rollbackReports(), 1u) << "reported once";
}

std::vector<qint64> withLine150()
{
    std::vector<qint64> lines = range(0, 150);
    lines.push_back(150);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, RolledBackWhileRunning,
    ::testing::Values(
        RollbackTrigger{"theNextLine", [](auto& test) { test.append(chatLine(150)); }, withLine150()},
        RollbackTrigger{"reopeningTheConversation",
                        [](auto& test) { EXPECT_EQ(sequences(test.load()), range(0, 150)); }, range(0, 150)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RolledBackChunk, AfterARestartItIsReportedOnceAndTheHistoryGoesOnAfterTheOlderLines)
{
    // A new process: nothing of the newer chunk is left in memory.
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 130));
    EXPECT_EQ(rollbackReports(), 1u);
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 130));
    EXPECT_EQ(rollbackReports(), 1u) << "the older lines were taken on above the recorded revision";

    ChatHistoryKeychain freshKeychain({.secrets = secrets});
    LocalCompanionChatStore fresh(
        {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport(), &diagnostics),
         .keychain = freshKeychain,
         .clock = clock});
    waitForTask(fresh.appendMessage(chatLine(150), QStringLiteral("user-1"), QStringLiteral("vavad")));
    std::vector<qint64> expected = range(0, 130);
    expected.push_back(150);
    EXPECT_EQ(sequences(loadAfterRestart()), expected);
    EXPECT_EQ(rollbackReports(), 1u);
    EXPECT_TRUE(quarantined().isEmpty()) << "nothing was damaged";
}

TEST_F(LocalCompanionChatStoreTest, ARevisionRecordLeftBehindItsChunkReportsNothing)
{
    // As after a crash between writing a chunk and writing the record.
    appendLines(0, 10);
    const QString record = disk->revisionsPath(safeID(), QStringLiteral("vavad"));
    const QByteArray earlier = readFile(record);
    ASSERT_FALSE(earlier.isEmpty());
    appendLines(10, 12);
    writeFile(record, earlier);

    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 12));
    EXPECT_EQ(reports.count(QStringLiteral("chat_history_rollback_detected")), 0u);
}

TEST_F(LocalCompanionChatStoreTest, AChunkFromBeforeRevisionsOpensAndIsGuardedFromItsNextWrite)
{
    QDir().mkpath(chunksFolder());
    PersistedChatChunk old{1,     QStringLiteral("user-1"),  QStringLiteral("vavad"), 0,
                           false, {chatLine(0), chatLine(1)}};
    const QByteArray withoutRevision = sealChunk(old, 0);
    writeFile(chunkPath(0), withoutRevision);
    EXPECT_EQ(sequences(load()), range(0, 2));

    append(chatLine(2));
    EXPECT_EQ(openChunk(0).revision, 1);
    writeFile(chunkPath(0), withoutRevision);
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 2));
    EXPECT_EQ(reports.count(QStringLiteral("chat_history_rollback_detected")), 1u);
}

} // namespace
} // namespace plumora

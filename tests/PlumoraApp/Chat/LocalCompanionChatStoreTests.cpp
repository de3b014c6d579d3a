#include "PlumoraApp/Chat/ChatChunkFiles.h"
#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraAppSupport/Json.h"

#include "ChatStoreTestSupport.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/SmallTmpfs.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

using namespace testing;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

std::vector<qint64> sequences(const std::vector<PersistedChatMessage>& messages)
{
    std::vector<qint64> result;
    for (const PersistedChatMessage& message : messages)
        result.push_back(message.localSequence);
    return result;
}

std::vector<qint64> range(qint64 from, qint64 to)
{
    std::vector<qint64> result;
    for (qint64 value = from; value < to; ++value)
        result.push_back(value);
    return result;
}

class LocalCompanionChatStoreTest : public ::testing::Test, public ChatHistoryFixture
{
public:
    QByteArray key() { return *waitForTaskResult(keychain.encryptionKey()); }
    QString chunkPath(qint64 number, const QString& companionID = QStringLiteral("vavad"))
    {
        return chunksFolder(companionID) + u'/' + ChatChunkFiles::fileName(number);
    }
    PersistedChatChunk openChunk(qint64 number)
    {
        const auto plaintext = ChatHistoryCrypto::open(
            key(), readFile(chunkPath(number)),
            ChatChunkFiles::associatedData(1, safeID(), QStringLiteral("vavad"), number));
        if (!plaintext)
            throw DecodeError("chunk does not open");
        return PersistedChatCoding::decodeChunk(parseJson(*plaintext));
    }
    QByteArray sealChunk(const PersistedChatChunk& chunk, qint64 number)
    {
        const QByteArray json = QByteArray::fromStdString(PersistedChatCoding::encodeChunk(chunk).dump());
        return *ChatHistoryCrypto::seal(
            key(), json, ChatChunkFiles::associatedData(1, safeID(), chunk.companionID, number));
    }
    void appendLines(qint64 from, qint64 to)
    {
        for (qint64 sequence = from; sequence < to; ++sequence)
            append(chatLine(sequence));
    }
    QStringList quarantined() { return QDir(quarantineFolder()).entryList(QDir::Files, QDir::Name); }
};

class DamagedHistory;

TEST_F(LocalCompanionChatStoreTest, HundredFiftyLinesComeBackInOrderFromASealedAndAnOpenChunk)
{
    appendLines(0, 150);
    EXPECT_EQ(QDir(chunksFolder()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("0.json.enc"), QStringLiteral("1.json.enc")}));
    const PersistedChatChunk first = openChunk(0);
    EXPECT_TRUE(first.sealed);
    EXPECT_EQ(first.messages.size(), 100u);
    const PersistedChatChunk second = openChunk(1);
    EXPECT_FALSE(second.sealed);
    EXPECT_EQ(second.messages.size(), 50u);

    const std::vector<PersistedChatMessage> reloaded = loadAfterRestart();
    EXPECT_EQ(sequences(reloaded), range(0, 150));
    EXPECT_EQ(reloaded[42].content, QStringLiteral("line 42"));
    EXPECT_EQ(reloaded[42].createdAt, chatLine(42).createdAt);
}

TEST_F(LocalCompanionChatStoreTest, NoUserKeyOrTextAppearsInAnyPathOrFile)
{
    append(chatLine(0, QStringLiteral("my secret plan"), QStringLiteral("user"),
                    QStringLiteral("ada@example.com")));
    for (const QString& file : allFiles()) {
        // Any form of the key: "ada" alone can turn up in the hashed folder's hex by chance.
        EXPECT_FALSE(file.contains(QStringLiteral("example"))) << file.toStdString();
        EXPECT_FALSE(readFile(home.paths().applicationSupport() + u'/' + file).contains("secret plan"));
    }
}

TEST_F(LocalCompanionChatStoreTest, LineAlreadyStoredIsNotWrittenAgain)
{
    const PersistedChatMessage line = chatLine(0);
    append(line);
    const QByteArray before = readFile(chunkPath(0));
    append(line);
    // Every write takes a fresh nonce, so an unchanged file was not rewritten.
    EXPECT_EQ(readFile(chunkPath(0)), before);
    EXPECT_EQ(load().size(), 1u);
}

TEST_F(LocalCompanionChatStoreTest, LimitKeepsTheNewestLines)
{
    appendLines(0, 10);
    EXPECT_EQ(sequences(load(QStringLiteral("vavad"), 3)), range(7, 10));
    EXPECT_EQ(sequences(load(QStringLiteral("vavad"), 10)), range(0, 10));
    EXPECT_EQ(sequences(load(QStringLiteral("vavad"), 25)), range(0, 10));
    EXPECT_TRUE(load(QStringLiteral("vavad"), 0).empty());
}

TEST_F(LocalCompanionChatStoreTest, EqualSequencesOrderByDateThenIdText)
{
    PersistedChatMessage late = chatLine(5, QStringLiteral("late"));
    late.createdAt = late.createdAt.addSecs(60);
    PersistedChatMessage early = chatLine(5, QStringLiteral("early"));
    PersistedChatMessage sameDateHighID = chatLine(5, QStringLiteral("high id"));
    sameDateHighID.id = QUuid::fromString(QStringLiteral("FFFFFFFF-0000-4000-8000-000000000000"));
    PersistedChatMessage sameDateLowID = chatLine(5, QStringLiteral("low id"));
    sameDateLowID.id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000000"));
    for (const auto& line : {late, sameDateHighID, early, sameDateLowID})
        append(line);
    std::vector<QString> contents;
    for (const auto& message : load())
        contents.push_back(message.content);
    // "early" has a random id, so only its place among the dates is fixed.
    EXPECT_EQ(contents.back(), QStringLiteral("late"));
    const auto low = std::find(contents.begin(), contents.end(), QStringLiteral("low id"));
    const auto high = std::find(contents.begin(), contents.end(), QStringLiteral("high id"));
    EXPECT_LT(low, high);
}

TEST_F(LocalCompanionChatStoreTest, FilesThatAreNotChunksAreIgnoredAndLeftInPlace)
{
    appendLines(0, 2);
    PersistedChatChunk seven{1, QStringLiteral("user-1"), QStringLiteral("vavad"), 7, true, {chatLine(70)}};
    writeFile(chunksFolder() + QStringLiteral("/7.enc"), sealChunk(seven, 7));
    for (const char* name : {"notes.json.enc", "3.json", ".hidden.json.enc", "1.5.json.enc"})
        writeFile(chunksFolder() + u'/' + QString::fromLatin1(name), QByteArrayLiteral("not a chunk"));

    EXPECT_EQ(sequences(load()), (std::vector<qint64>{0, 1, 70}));
    EXPECT_TRUE(quarantined().isEmpty());
    for (const char* name : {"notes.json.enc", "3.json", ".hidden.json.enc", "1.5.json.enc"})
        EXPECT_TRUE(QFile::exists(chunksFolder() + u'/' + QString::fromLatin1(name))) << name;
}

TEST_F(LocalCompanionChatStoreTest, AllMessagesListsEveryCompanionOfTheUserOnly)
{
    append(chatLine(0, {}, QStringLiteral("user"), QStringLiteral("user-1"), QStringLiteral("vavad")));
    append(chatLine(1, {}, QStringLiteral("user"), QStringLiteral("user-1"), QStringLiteral("vavad")));
    append(chatLine(0, {}, QStringLiteral("user"), QStringLiteral("user-1"), QStringLiteral("doge")));
    append(chatLine(0, {}, QStringLiteral("user"), QStringLiteral("user-2"), QStringLiteral("vavad")));
    const auto all = waitForTaskResult(store.allMessages(QStringLiteral("user-1")));
    EXPECT_EQ(all.size(), 3u);
    for (const PersistedChatMessage& message : all)
        EXPECT_EQ(message.userKey, QStringLiteral("user-1"));
    EXPECT_TRUE(waitForTaskResult(store.allMessages(QStringLiteral("nobody"))).empty());
}

TEST_F(LocalCompanionChatStoreTest, CompanionIdThatWouldLeaveItsFolderIsRefused)
{
    for (const QString& companionID :
         {QStringLiteral(".."), QStringLiteral("../../escape"), QStringLiteral(""), QStringLiteral("a/b")}) {
        EXPECT_THROW(append(chatLine(0, {}, QStringLiteral("user"), QStringLiteral("user-1"), companionID)),
                     DecodeError)
            << companionID.toStdString();
        EXPECT_THROW(load(companionID), DecodeError) << companionID.toStdString();
    }
    EXPECT_TRUE(allFiles().isEmpty());
}

TEST_F(LocalCompanionChatStoreTest, LockedSecretStoreGivesKeyUnavailableAndTouchesNoFile)
{
    appendLines(0, 3);
    const QStringList before = allFiles();
    secrets.setReachable(false);
    ChatHistoryKeychain lockedKeychain({.secrets = secrets});
    LocalCompanionChatStore locked(
        {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
         .keychain = lockedKeychain,
         .clock = clock});
    try {
        waitForTaskResult(
            locked.loadMessages(QStringLiteral("user-1"), QStringLiteral("vavad"), std::nullopt));
        FAIL() << "loaded";
    } catch (const LocalChatStoreError& error) {
        EXPECT_EQ(error.kind(), LocalChatStoreError::Kind::keychainUnavailable);
    }
    EXPECT_THROW(
        waitForTask(locked.appendMessage(chatLine(3), QStringLiteral("user-1"), QStringLiteral("vavad"))),
        LocalChatStoreError);
    EXPECT_EQ(allFiles(), before);
    secrets.setReachable(true);
    EXPECT_EQ(secrets.entryCount(), 2u);
}

TEST_F(LocalCompanionChatStoreTest, KeyThatOpensNoChunkIsUnavailableAndNothingMoves)
{
    appendLines(0, 120);
    const QStringList before = allFiles();
    // Another key under the same account, as after the secret was lost and made anew elsewhere.
    SimSecretStore otherSecrets;
    otherSecrets.setRawEntry(QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount),
                             *secrets.rawEntry(QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount)));
    ChatHistoryKeychain otherKeychain({.secrets = otherSecrets});
    LocalCompanionChatStore other(
        {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
         .keychain = otherKeychain,
         .clock = clock});
    try {
        waitForTaskResult(
            other.loadMessages(QStringLiteral("user-1"), QStringLiteral("vavad"), std::nullopt));
        FAIL() << "loaded";
    } catch (const LocalChatStoreError& error) {
        EXPECT_EQ(error.kind(), LocalChatStoreError::Kind::encryptionKeyUnavailable);
    }
    EXPECT_THROW(
        waitForTask(other.appendMessage(chatLine(120), QStringLiteral("user-1"), QStringLiteral("vavad"))),
        LocalChatStoreError);
    EXPECT_THROW(waitForTaskResult(other.allMessages(QStringLiteral("user-1"))), LocalChatStoreError);
    EXPECT_EQ(allFiles(), before);
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 120));
}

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

// The key gone from the secret store while chunks exist: locked, and no new key is written
// over them.
TEST_F(LocalCompanionChatStoreTest, AMissingKeyWithChunksOnDiskLocksAndIsNeverMadeAnew)
{
    appendLines(0, 5);
    const QStringList before = allFiles();
    SimSecretStore lostKey;
    const QString hmacAccount = QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount);
    lostKey.setRawEntry(hmacAccount, *secrets.rawEntry(hmacAccount));
    const auto disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport());
    ChatHistoryKeychain keychainWithoutKey({.secrets = lostKey, .disk = disk.get()});
    LocalCompanionChatStore store({.disk = disk, .keychain = keychainWithoutKey, .clock = clock});
    EXPECT_THROW(waitForTaskResult(
                     store.loadMessages(QStringLiteral("user-1"), QStringLiteral("vavad"), std::nullopt)),
                 LocalChatStoreError);
    EXPECT_THROW(
        waitForTask(store.appendMessage(chatLine(5), QStringLiteral("user-1"), QStringLiteral("vavad"))),
        LocalChatStoreError);
    EXPECT_EQ(lostKey.rawEntry(QString::fromLatin1(ChatHistoryKeychain::encryptionKeyAccount)), std::nullopt);
    EXPECT_EQ(allFiles(), before);
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 5));
}

// A key check that is itself damaged says nothing about the key: it is set aside and made anew,
// and the history opens. Only a check value that no chunk contradicts locks it.
TEST_F(LocalCompanionChatStoreTest, ADamagedKeyCheckIsSetAsideNotTakenForAWrongKey)
{
    appendLines(0, 5);
    const QString check = home.paths().applicationSupport() + QStringLiteral("/chat-history/key-check");
    const QByteArray good = readFile(check);
    ASSERT_EQ(good.size(), 64);
    struct Case
    {
        const char* name;
        QByteArray damaged;
    };
    const Case cases[] = {
        {"garbage", QByteArray("\x00\x17 not a check value \xff", 22)},
        {"cut off", good.left(20)},
        {"another key's value, contradicted by the chunks", QByteArray(64, 'a')},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(check, row.damaged);
        EXPECT_EQ(sequences(loadAfterRestart()), range(0, 5)) << "the history was locked";
        EXPECT_EQ(readFile(check), good) << "the check is made anew";
    }
    const QDir quarantine(home.paths().applicationSupport() + QStringLiteral("/chat-history-quarantine"));
    const QStringList setAside =
        quarantine.entryList({QStringLiteral("key-check-*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(setAside.size(), 3);
    EXPECT_EQ(readFile(quarantine.filePath(setAside.first())), cases[0].damaged);
    EXPECT_TRUE(quarantined().isEmpty()) << "no chunk was set aside";
}

// A wrong key with a damaged check still locks the history, and no chunk moves.
TEST_F(LocalCompanionChatStoreTest, AWrongKeyWithADamagedCheckStillLocks)
{
    appendLines(0, 5);
    writeFile(home.paths().applicationSupport() + QStringLiteral("/chat-history/key-check"), "garbage");
    SimSecretStore otherSecrets;
    otherSecrets.setRawEntry(QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount),
                             *secrets.rawEntry(QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount)));
    ChatHistoryKeychain otherKeychain({.secrets = otherSecrets});
    LocalCompanionChatStore other(
        {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport()),
         .keychain = otherKeychain,
         .clock = clock});
    try {
        waitForTaskResult(
            other.loadMessages(QStringLiteral("user-1"), QStringLiteral("vavad"), std::nullopt));
        FAIL() << "loaded";
    } catch (const LocalChatStoreError& error) {
        EXPECT_EQ(error.kind(), LocalChatStoreError::Kind::encryptionKeyUnavailable);
    }
    EXPECT_TRUE(quarantined().isEmpty());
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 5));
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

TEST_F(LocalCompanionChatStoreTest, StoresSharingOneDiskInterleaveWithoutLosingLines)
{
    ChatHistoryKeychain migrationKeychain({.secrets = secrets});
    LocalCompanionChatStore migration({.disk = disk, .keychain = migrationKeychain, .clock = clock});
    for (qint64 sequence = 0; sequence < 120; ++sequence) {
        append(chatLine(sequence));
        if (sequence % 30 == 0) {
            EXPECT_EQ(waitForTaskResult(migration.allMessages(QStringLiteral("user-1"))).size(),
                      std::size_t(sequence + 1));
        }
    }
    EXPECT_EQ(sequences(loadAfterRestart()), range(0, 120));
}

} // namespace
} // namespace plumora

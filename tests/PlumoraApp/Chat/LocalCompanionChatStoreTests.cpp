#include "LocalCompanionChatStoreFixture.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/SmallTmpfs.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

using namespace testing;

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

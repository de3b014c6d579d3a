#include "PlumoraServices/Speech/SpeechReplyCache.h"

#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plumora;

namespace {

using Kind = ElevenLabsSpeechRequestKind;

const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
// The eviction is the same at any count; a small one keeps the tests from writing hundreds of files.
constexpr int kFileBound = 4;
constexpr std::int64_t kByteBound = SpeechReplyCacheBounds{}.totalBytes;

// The permission bits as the octal mode a shell shows.
int modeOf(const QString& path)
{
    const auto permissions = int(QFileInfo(path).permissions());
    return ((permissions >> 12) & 7) << 6 | ((permissions >> 4) & 7) << 3 | (permissions & 7);
}

QString keyNumber(int number)
{
    return QStringLiteral("%1").arg(number, 64, 16, QLatin1Char('0'));
}

class SpeechCache : public ::testing::Test
{
protected:
    QString folder() const { return root.path() + QStringLiteral("/cache/Fablewisp/ElevenLabsSpeech"); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    bool has(const QString& key, Kind kind = Kind::audio) const
    {
        return QFile::exists(folder() + u'/' + key + (kind == Kind::timed ? ".json" : ".bin"));
    }
    // Entries stored one second apart, the first oldest.
    void fill(int count, QByteArray bytes = "a")
    {
        for (int number = 0; number < count; ++number)
            cache.store(bytes, keyNumber(number), Kind::audio, kStart.addSecs(number));
    }

    QTemporaryDir root;
    SpeechReplyCache cache{folder(), {.fileCount = kFileBound, .totalBytes = kByteBound}};
};

TEST(SpeechCacheBounds, TheProgramsCacheKeeps512FilesAnd256MiB)
{
    const SpeechReplyCache cache(QStringLiteral("unused"));
    EXPECT_EQ(cache.bounds().fileCount, 512);
    EXPECT_EQ(cache.bounds().totalBytes, 268'435'456);
}

TEST_F(SpeechCache, TheFolderAndItsFilesAreTheOwnersOnly)
{
    cache.store("spoken text", keyNumber(1), Kind::timed, kStart);
    EXPECT_EQ(modeOf(folder()), 0700);
    const QFileInfo file(folder() + u'/' + keyNumber(1) + ".json");
    EXPECT_EQ(modeOf(file.filePath()), 0600);
    EXPECT_EQ(file.lastModified(), kStart);
}

TEST_F(SpeechCache, TheFileAfterTheBoundGoesOldestFirstAndAReplacementNever)
{
    fill(kFileBound);
    cache.store("b", keyNumber(0x999), Kind::audio, kStart.addSecs(1000));
    EXPECT_EQ(files().size(), kFileBound);
    EXPECT_FALSE(has(keyNumber(0)));
    EXPECT_TRUE(has(keyNumber(1)));

    cache.store("c", keyNumber(1), Kind::audio, kStart.addSecs(1001));
    EXPECT_EQ(files().size(), kFileBound);
    EXPECT_TRUE(has(keyNumber(2)));
}

TEST_F(SpeechCache, AHitMakesTheEntryTheNewest)
{
    fill(kFileBound);
    EXPECT_EQ(cache.readAndTouch(keyNumber(0), Kind::audio, kStart.addSecs(600)), QByteArray("a"));
    cache.store("b", keyNumber(0x999), Kind::audio, kStart.addSecs(1000));
    EXPECT_TRUE(has(keyNumber(0)));
    EXPECT_FALSE(has(keyNumber(1)));
}

TEST_F(SpeechCache, EqualDatesGoInNameOrder)
{
    fill(kFileBound - 1);
    cache.store("x", keyNumber(0xb00), Kind::audio, kStart.addSecs(-5));
    // The file over the bound, written with the same date as the one before.
    cache.store("y", keyNumber(0xa00), Kind::audio, kStart.addSecs(-5));
    EXPECT_FALSE(has(keyNumber(0xa00)));
    EXPECT_TRUE(has(keyNumber(0xb00)));
    EXPECT_TRUE(has(keyNumber(0)));
}

TEST_F(SpeechCache, BytesBeyondTheBoundGoOldestFirstWhateverTheCount)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Sparse files: their size counts, their blocks are never written.
    for (int number = 0; number < 3; ++number) {
        QFile file(folder() + u'/' + keyNumber(number) + ".bin");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(100'000'000));
        ASSERT_TRUE(file.setFileTime(kStart.addSecs(number), QFileDevice::FileModificationTime));
    }
    cache.store("last", keyNumber(9), Kind::audio, kStart.addSecs(100));
    EXPECT_FALSE(has(keyNumber(0)));
    EXPECT_TRUE(has(keyNumber(1)));
    EXPECT_TRUE(has(keyNumber(2)));
    EXPECT_TRUE(has(keyNumber(9)));
}

TEST_F(SpeechCache, AReplyLargerThanTheBoundIsWrittenThenEvicted)
{
    cache.store(QByteArray(16, 'a'), keyNumber(1), Kind::audio, kStart);
    QFile big(folder() + u'/' + keyNumber(2) + ".bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kByteBound + 1));
    ASSERT_TRUE(big.setFileTime(kStart.addSecs(1), QFileDevice::FileModificationTime));
    big.close();
    cache.enforceBounds();
    EXPECT_FALSE(has(keyNumber(2)));
    EXPECT_FALSE(has(keyNumber(1)));
}

TEST_F(SpeechCache, HiddenFilesAndFoldersAreNeitherCountedNorDeleted)
{
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/nested")));
    QFile hidden(folder() + QStringLiteral("/.keep"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    ASSERT_TRUE(hidden.resize(kByteBound + 1));
    ASSERT_TRUE(hidden.setFileTime(kStart.addSecs(-100), QFileDevice::FileModificationTime));
    hidden.close();
    fill(kFileBound);
    EXPECT_EQ(files().size(), kFileBound + 1);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/.keep")));
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/nested")).isDir());
    EXPECT_TRUE(has(keyNumber(0)));
}

TEST_F(SpeechCache, EmptyBytesAreNeverWrittenAndAnEmptyEntryIsAMissThatStays)
{
    cache.store({}, keyNumber(1), Kind::audio, kStart);
    EXPECT_FALSE(has(keyNumber(1)));

    ASSERT_TRUE(cache.resolvedDirectory());
    QFile empty(folder() + u'/' + keyNumber(2) + ".json");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(cache.readAndTouch(keyNumber(2), Kind::timed, kStart).isEmpty());
    EXPECT_TRUE(has(keyNumber(2), Kind::timed));
    cache.store("fresh", keyNumber(2), Kind::timed, kStart);
    EXPECT_EQ(cache.readAndTouch(keyNumber(2), Kind::timed, kStart), QByteArray("fresh"));
}

TEST(SpeechCacheFolder, AFolderThatCannotBeMadeCachesNothing)
{
    QTemporaryDir root;
    QFile blocker(root.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SpeechReplyCache cache(root.path() + QStringLiteral("/file/ElevenLabsSpeech"));
    cache.store("a", keyNumber(1), Kind::audio, kStart);
    EXPECT_FALSE(cache.resolvedDirectory());
    EXPECT_TRUE(cache.readAndTouch(keyNumber(1), Kind::audio, kStart).isEmpty());
}

} // namespace

// The manifests' parsed documents kept between launches: a sound entry is used, anything else
// is parsed from the text again and written over, and a pack loads the same either way.

#include "PlumoraAppSupport/CacheEntryHash.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/Catalog/CompanionManifestCache.h"
#include "PlumoraCompanionKit/PackFixtures.h"
#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace plumora {
namespace {

const QString kManifestFile = QStringLiteral("/packs/Tansy/manifest.json");
const QByteArray kText = R"({"id": "tansy", "scale": 0.75, "count": 3, "negative": -2,
  "names": ["idle", "walk", "\u00e9t\u00e9"], "nested": {"empty": {}, "none": null, "yes": true}})";

QByteArray word(std::uint64_t value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// An entry in the cache's layout: magic, the text's length and hash, the payload, the entry's hash.
QByteArray entry(const QByteArray& text, const QByteArray& payload, const QByteArray& magic = "FWMAN001")
{
    QByteArray bytes = magic + word(std::uint64_t(text.size())) + word(cacheEntry::hashBytes(text)) + payload;
    return bytes + word(cacheEntry::hashBytes(bytes));
}

QByteArray readAll(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void writeAll(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

class ManifestCacheTest : public ::testing::Test
{
protected:
    QString folder() const { return home.path() + QStringLiteral("/cache/pack-manifests"); }

    testing::TemporaryHome home;
    CompanionManifestCache cache{folder()};
};

TEST_F(ManifestCacheTest, TheFirstReadKeepsTheDocumentAndTheNextUsesIt)
{
    EXPECT_EQ(cache.document(kManifestFile, kText), parseJson(kText));
    const QByteArray kept = readAll(cache.entryFile(kManifestFile));
    EXPECT_EQ(kept, entry(kText, toMessagePack(parseJson(kText))));

    // A sound entry naming these very bytes is what the next read gives, unparsed: one planted
    // with another document shows it.
    const Json planted = Json{{"id", "planted"}};
    writeAll(cache.entryFile(kManifestFile), entry(kText, toMessagePack(planted)));
    EXPECT_EQ(cache.document(kManifestFile, kText), planted);
}

TEST_F(ManifestCacheTest, EachManifestFileHasItsOwnEntry)
{
    const QByteArray other = R"({"id": "mochi"})";
    const QString otherFile = QStringLiteral("/packs/Mochi/manifest.json");
    EXPECT_NE(cache.entryFile(kManifestFile), cache.entryFile(otherFile));
    EXPECT_EQ(cache.document(kManifestFile, kText), parseJson(kText));
    EXPECT_EQ(cache.document(otherFile, other), parseJson(other));
    EXPECT_EQ(cache.document(kManifestFile, kText), parseJson(kText));
}

// Whatever is wrong with an entry, the text is parsed again and the entry written over, sound.
TEST_F(ManifestCacheTest, ADamagedStaleOrForeignEntryIsParsedAgainAndWrittenOver)
{
    const QByteArray payload = toMessagePack(Json{{"id", "stale"}});
    const QByteArray sound = entry(kText, payload);
    QByteArray flippedPayload = sound;
    flippedPayload[24] = char(flippedPayload[24] ^ 0x01);
    QByteArray flippedHash = sound;
    flippedHash[sound.size() - 1] = char(flippedHash[sound.size() - 1] ^ 0x40);
    QByteArray otherText = kText;
    otherText[2] = 'j'; // the same length, other bytes
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"cut inside the head", sound.left(20)},
        {"cut inside the document", sound.left(sound.size() - 12)},
        {"a document byte flipped", flippedPayload},
        {"its own hash flipped", flippedHash},
        {"another magic", entry(kText, payload, "FWMAN000")},
        {"another manifest of the same length", entry(otherText, payload)},
        {"a longer manifest", entry(kText + ' ', payload)},
        {"sound but not MessagePack", entry(kText, QByteArray("\xc1\xc1\xc1", 3))},
        {"sound but cut inside a string", entry(kText, payload.left(payload.size() - 2))},
        {"sound but a count the document cannot hold", entry(kText, QByteArray("\xdd\xff\xff\xff\xff", 5))},
        {"sound with bytes after the document", entry(kText, payload + payload)},
    };
    const QByteArray fresh = entry(kText, toMessagePack(parseJson(kText)));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        writeAll(cache.entryFile(kManifestFile), each.bytes);
        EXPECT_EQ(cache.document(kManifestFile, kText), parseJson(kText));
        EXPECT_EQ(readAll(cache.entryFile(kManifestFile)), fresh);
    }
}

TEST_F(ManifestCacheTest, MalformedTextFailsAsBeforeAndKeepsNothing)
{
    const QByteArray malformed = R"({"id": "tansy",})";
    try {
        cache.document(kManifestFile, malformed);
        FAIL() << "malformed text parsed";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(std::string(error.reason()).rfind("malformed JSON", 0), 0u) << error.reason();
    }
    EXPECT_FALSE(QFileInfo::exists(cache.entryFile(kManifestFile)));

    // A sound entry kept for other bytes is not taken for the malformed text either.
    writeAll(cache.entryFile(kManifestFile), entry(kText, toMessagePack(parseJson(kText))));
    EXPECT_THROW(cache.document(kManifestFile, malformed), JsonDecodeError);
}

TEST_F(ManifestCacheTest, WithoutAFolderNothingIsKept)
{
    const CompanionManifestCache none;
    EXPECT_EQ(none.document(kManifestFile, kText), parseJson(kText));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// The library made from the paths keeps its packs' manifests (the drop-in one here, and the
// program's own bundled ones), and a later load from the kept documents gives the very packs the
// text gave.
TEST_F(ManifestCacheTest, ALibraryLoadsTheSamePacksFromTheKeptDocuments)
{
    const AppPaths paths = home.paths();
    testing::writePack(paths.applicationSupport() + QStringLiteral("/CompanionPacks/Kept"),
                       testing::minimalManifest(QStringLiteral("kept-between-launches")));
    const std::vector<CompanionPack> parsed = CompanionLibrary(paths).loadPacks();
    ASSERT_FALSE(parsed.empty());
    const QDir kept(paths.caches() + QStringLiteral("/pack-manifests"));
    EXPECT_GE(kept.entryList(QDir::Files).size(), qsizetype(parsed.size()));
    EXPECT_EQ(CompanionLibrary(paths).loadPacks(), parsed);
}

} // namespace
} // namespace plumora

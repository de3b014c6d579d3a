// The semantic catalogs kept between launches: a kept entry gives exactly the catalog a fresh
// build gives, and an entry that is damaged, undecodable or belongs to other inputs is built anew.

#include "PlumoraApp/Rendering/Scene/SemanticCatalogCache.h"
#include "PlumoraAppSupport/CacheEntryHash.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/QtPrinters.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace plumora;

namespace {

// Non-Latin names, an entry without sources and an empty role list, so the coding meets each.
NativeSpineSemanticCatalog wavingCatalog()
{
    return {{{QStringLiteral("wave"),
              {QStringLiteral("greeting"), QStringLiteral("wave")},
              {QStringLiteral("manifest.animations.social")}},
             {QStringLiteral("idle_brise_\u00e9t\u00e9"), {QStringLiteral("idle")}, {}},
             {QStringLiteral("\u306d\u3053_loop"), {}, {QStringLiteral("name")}}},
            {QStringLiteral("backup/old_walk")}};
}

class KeptSemanticCatalog : public ::testing::Test
{
protected:
    // The catalog of `inputs`, counting the builds.
    NativeSpineSemanticCatalog catalogOf(const QList<QByteArray>& inputs,
                                         NativeSpineSemanticCatalog built = wavingCatalog())
    {
        return cache.catalog(packFolder, inputs, [&] {
            ++builds;
            return built;
        });
    }

    // An entry for `inputs` whose own hash is sound, around `payload`.
    QByteArray soundEntryAround(const QList<QByteArray>& inputs, const QByteArray& payload) const
    {
        QByteArray entry("FWCAT001");
        const std::uint64_t key =
            cacheEntry::hashInputs(QFileInfo(packFolder).absoluteFilePath().toUtf8(), inputs);
        entry.append(reinterpret_cast<const char*>(&key), sizeof key);
        entry.append(payload);
        const std::uint64_t own = cacheEntry::hashBytes(entry);
        entry.append(reinterpret_cast<const char*>(&own), sizeof own);
        return entry;
    }

    QTemporaryDir cacheFolder;
    SemanticCatalogCache cache{cacheFolder.path() + QStringLiteral("/semantic-catalogs")};
    QString packFolder = QStringLiteral("/packs/Pebble");
    int builds = 0;
};

QByteArray streamed(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    write(out);
    return bytes;
}

} // namespace

TEST_F(KeptSemanticCatalog, ASoundEntryIsUsedWithoutBuilding)
{
    const QList<QByteArray> inputs{"rules 1", "animations", "names"};
    EXPECT_EQ(catalogOf(inputs), wavingCatalog());
    EXPECT_TRUE(QFile::exists(cache.entryPath(packFolder)));
    EXPECT_EQ(catalogOf(inputs, {}), wavingCatalog());
    EXPECT_EQ(builds, 1);
}

TEST_F(KeptSemanticCatalog, AnEmptyCatalogIsKeptToo)
{
    EXPECT_EQ(catalogOf({"a"}, {}), NativeSpineSemanticCatalog{});
    EXPECT_EQ(catalogOf({"a"}), NativeSpineSemanticCatalog{});
    EXPECT_EQ(builds, 1);
}

TEST_F(KeptSemanticCatalog, AFailedBuildKeepsNothingAndIsNotHidden)
{
    EXPECT_THROW(
        cache.catalog(packFolder, {"a"},
                      []() -> NativeSpineSemanticCatalog { throw std::runtime_error("no catalog"); }),
        std::runtime_error);
    EXPECT_FALSE(QFile::exists(cache.entryPath(packFolder)));
}

TEST_F(KeptSemanticCatalog, ADamagedForeignOrUndecodableEntryIsBuiltAnewAndWrittenOver)
{
    const QList<QByteArray> inputs{"rules 1", "animations", "names"};
    const auto flip = [](QByteArray entry, qsizetype at) {
        return entry.replace(at, 1, QByteArray(1, char(entry[at] ^ 0x40)));
    };
    const struct
    {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        QList<QByteArray> inputs;
    } cases[] = {
        {"empty", [](QByteArray) { return QByteArray(); }, inputs},
        {"cut short", [](QByteArray entry) { return entry.left(entry.size() - 3); }, inputs},
        {"header only", [](QByteArray entry) { return entry.left(16); }, inputs},
        {"longer", [](QByteArray entry) { return entry + "x"; }, inputs},
        {"a name byte flipped", [&](QByteArray entry) { return flip(entry, 30); }, inputs},
        {"its own hash flipped", [&](QByteArray entry) { return flip(entry, entry.size() - 1); }, inputs},
        {"another magic", [](QByteArray entry) { return entry.replace(0, 2, "XX"); }, inputs},
        {"sound hash, a count the payload cannot hold",
         [&](QByteArray) {
             return soundEntryAround(inputs, streamed([](QDataStream& out) { out << quint32(1u << 30); }));
         },
         inputs},
        {"sound hash, a payload cut inside an entry",
         [&](QByteArray) {
             return soundEntryAround(inputs, streamed([](QDataStream& out) {
                                         out << quint32(2) << QStringLiteral("wave") << QStringList{};
                                     }));
         },
         inputs},
        {"sound hash, bytes after the catalog",
         [&](QByteArray) {
             return soundEntryAround(
                 inputs, streamed([](QDataStream& out) { out << quint32(0) << QStringList{} << quint8(7); }));
         },
         inputs},
        {"other animations", [](QByteArray entry) { return entry; }, {"rules 1", "animations2", "names"}},
        {"other rules", [](QByteArray entry) { return entry; }, {"rules 2", "animations", "names"}},
        {"a byte moved between inputs",
         [](QByteArray entry) { return entry; },
         {"rules 1", "animation", "snames"}},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        QFile::remove(cache.entryPath(packFolder));
        builds = 0;
        catalogOf(inputs);
        ASSERT_EQ(builds, 1);
        plumora::testing::writeFileBytes(
            cache.entryPath(packFolder),
            damaged.damage(plumora::testing::readFileBytes(cache.entryPath(packFolder))));

        const NativeSpineSemanticCatalog rebuilt{{{QStringLiteral("sit"), {QStringLiteral("sit")}, {}}}, {}};
        EXPECT_EQ(catalogOf(damaged.inputs, rebuilt), rebuilt);
        EXPECT_EQ(builds, 2);
        // Written over: the next launch takes the new build.
        EXPECT_EQ(catalogOf(damaged.inputs), rebuilt);
        EXPECT_EQ(builds, 2);
    }
}

TEST_F(KeptSemanticCatalog, EachPackFolderHasItsOwnEntry)
{
    catalogOf({"a"});
    packFolder = QStringLiteral("/packs/Other");
    EXPECT_EQ(catalogOf({"a"}, {}), NativeSpineSemanticCatalog{});
    EXPECT_EQ(builds, 2);
}

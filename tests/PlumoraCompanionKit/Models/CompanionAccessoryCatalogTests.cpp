// "accessories.json": decoding, lookups, and reading it from a pack folder.

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Models/CompanionPackError.h"
#include "PlumoraCompanionKit/Models/CompanionPackFiles.h"
#include "PlumoraCompanionKit/PackFixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::minimalManifest;
using testing::readPackFixture;
using testing::writeFile;

CompanionAccessoryCatalog decodeCatalog(std::string_view text)
{
    return CompanionAccessoryCatalog::decode(QByteArray(text.data(), qsizetype(text.size())));
}

TEST(CompanionAccessoryCatalog, DecodesTheFixtureAndLooksUpByExactID)
{
    const auto catalog =
        CompanionAccessoryCatalog::decode(readPackFixture(QStringLiteral("manifests/accessories.json")));

    ASSERT_EQ(catalog.slots_.size(), 2u);
    EXPECT_EQ(catalog.slot(QStringLiteral("neck"))->displayName, QStringLiteral("Neck"));
    EXPECT_FALSE(catalog.slot(QStringLiteral("Neck")));
    // Two accessories with one id: the first in the file.
    EXPECT_EQ(catalog.accessory(QStringLiteral("crown"))->displayName, QStringLiteral("Crown"));
    EXPECT_FALSE(catalog.accessory(QStringLiteral("hat")));
    EXPECT_EQ(catalog.accessories[0].colorVariations[1].rarity, CompanionAccessoryRarity::mythic);
    EXPECT_TRUE(catalog.accessory(QStringLiteral("scarf"))->colorVariations.empty());

    EXPECT_EQ(CompanionAccessoryCatalog::decode(catalog.encode()), catalog);
    EXPECT_FALSE(catalog.encode()["slots"][1].contains("comment"));
}

TEST(CompanionAccessoryCatalog, EmptyCatalogHasNoEntries)
{
    const auto catalog = decodeCatalog(R"({"slots": [], "accessories": []})");
    EXPECT_FALSE(catalog.slot(QString()));
    EXPECT_FALSE(catalog.accessory(QStringLiteral("crown")));
}

struct BrokenCatalog
{
    const char* name;
    const char* text;
    const char* memberPath;
};

class BrokenCatalogDecoding : public ::testing::TestWithParam<BrokenCatalog>
{
};

TEST_P(BrokenCatalogDecoding, FailsAsAWhole)
{
    try {
        decodeCatalog(GetParam().text);
        FAIL() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), GetParam().memberPath);
    }
}

constexpr const char* kVariation =
    R"({"id": "v", "displayName": "V", "swatchColor": "#fff", "rarity": "common", "skinReference": "s"})";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogDecoding,
    ::testing::Values(
        BrokenCatalog{"withoutSlots", R"({"accessories": []})", "slots"},
        BrokenCatalog{"slotWithoutName", R"({"slots": [{"id": "head"}], "accessories": []})",
                      "slots[0].displayName"},
        BrokenCatalog{
            "accessoryWithoutDisabledWearableType",
            R"({"slots": [], "accessories": [{"id": "a", "displayName": "A", "slot": "head", "disabledSlots": [], "colorVariations": []}]})",
            "accessories[0].disabledWearableType"},
        BrokenCatalog{
            "rarityCapitalised",
            R"({"slots": [], "accessories": [{"id": "a", "displayName": "A", "slot": "head", "disabledWearableType": [],
                "disabledSlots": [], "colorVariations": [{"id": "v", "displayName": "V", "swatchColor": "#fff",
                "rarity": "Mythic", "skinReference": "s"}]}]})",
            "accessories[0].colorVariations[0].rarity"},
        BrokenCatalog{"topLevelArray", "[]", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionAccessoryCatalog, RaritiesInOrderFromCommonToMythic)
{
    QStringList texts;
    for (auto rarity : allCases<CompanionAccessoryRarity>)
        texts.push_back(rawValue(rarity));
    EXPECT_EQ(texts, (QStringList{"common", "uncommon", "rare", "epic", "legendary", "mythic"}));
    EXPECT_FALSE(fromRawValue<CompanionAccessoryRarity>("Rare"));
    const auto variation =
        record::decode<CompanionAccessoryColorVariationManifest>(parseJson(std::string_view(kVariation)));
    EXPECT_EQ(variation.rarity, CompanionAccessoryRarity::common);
}

class PackAccessoryCatalog : public ::testing::Test
{
protected:
    CompanionPack pack() const
    {
        return CompanionPack(CompanionPackManifest::decode(minimalManifest()),
                             CompanionPackSource::applicationSupport, QUrl::fromLocalFile(folder()));
    }
    QString folder() const { return dir.path() + QStringLiteral("/pack"); }
    QString catalogPath() const { return folder() + QStringLiteral("/accessories.json"); }

    QTemporaryDir dir;
};

TEST_F(PackAccessoryCatalog, MissingFileIsNoCatalogAndNoError)
{
    QDir().mkpath(folder());
    EXPECT_EQ(pack().accessoryCatalogURL(), QUrl::fromLocalFile(catalogPath()));
    EXPECT_EQ(pack().loadAccessoryCatalog(), std::nullopt);
}

TEST_F(PackAccessoryCatalog, ReadsTheFileAfreshOnEveryCall)
{
    writeFile(catalogPath(), R"({"slots": [], "accessories": []})");
    EXPECT_TRUE(pack().loadAccessoryCatalog()->slots_.empty());
    writeFile(catalogPath(), R"({"slots": [{"id": "head", "displayName": "Head"}], "accessories": []})");
    EXPECT_EQ(pack().loadAccessoryCatalog()->slots_.size(), 1u);
}

TEST_F(PackAccessoryCatalog, UnusableFilesThrowWithTheirReason)
{
    const auto kindOf = [&]() -> std::optional<CompanionPackError::Kind> {
        try {
            pack().loadAccessoryCatalog();
            return std::nullopt;
        } catch (const CompanionPackError& error) {
            return error.kind();
        }
    };

    writeFile(catalogPath(), R"({"slots": [], "accessories": [{"id": 1}]})");
    try {
        pack().loadAccessoryCatalog();
        FAIL();
    } catch (const CompanionPackError& error) {
        EXPECT_EQ(error.kind(), CompanionPackError::Kind::malformed);
        EXPECT_EQ(error.file(), catalogPath());
        EXPECT_EQ(error.memberPath(), "accessories[0].id");
    }

    QFile::remove(catalogPath());
    QDir().mkpath(catalogPath());
    EXPECT_EQ(kindOf(), CompanionPackError::Kind::notAFile);

    QDir(catalogPath()).removeRecursively();
    writeFile(dir.path() + QStringLiteral("/outside.json"), R"({"slots": [], "accessories": []})");
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/outside.json"), catalogPath()));
    EXPECT_EQ(kindOf(), CompanionPackError::Kind::outsidePack);

    QFile::remove(catalogPath());
    writeFile(catalogPath(), QByteArray(CompanionPackFiles::maxDocumentBytes + 1, ' '));
    EXPECT_EQ(kindOf(), CompanionPackError::Kind::tooLarge);
}

} // namespace
} // namespace plumora

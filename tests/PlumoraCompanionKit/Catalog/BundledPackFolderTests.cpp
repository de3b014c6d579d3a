// Where the bundled packs come from: the first resources folder that holds a folder of packs,
// chosen once; an install without one loses only its bundled packs.

#include "PlumoraCompanionKit/Catalog/BundledPackFolder.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/PackFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plumora {
namespace {

using ::testing::HasSubstr;
using testing::minimalManifest;
using testing::writePack;

class BundledPackFolder : public ::testing::Test
{
protected:
    // A resources folder under the temporary folder; with a folder of packs when `withPacks`.
    QString resources(const QString& name, bool withPacks) const
    {
        const QString folder = root.path() + QLatin1Char('/') + name;
        QDir().mkpath(withPacks ? folder + QStringLiteral("/CompanionPacks") : folder);
        return folder;
    }
    AppPaths pathsWithResources(const QString& folder) const
    {
        return AppPaths(AppPaths::Folders{.applicationSupport = root.path() + QStringLiteral("/support"),
                                          .caches = root.path() + QStringLiteral("/caches"),
                                          .config = root.path() + QStringLiteral("/config"),
                                          .resources = folder,
                                          .pictures = root.path() + QStringLiteral("/Pictures")});
    }

    QTemporaryDir root;
};

TEST_F(BundledPackFolder, TheFirstResourcesFolderHoldingPacksIsChosen)
{
    struct Case
    {
        const char* name;
        bool firstHasPacks;
        bool secondHasPacks;
        int chosen; // the index of the chosen folder, -1 for none
    };
    const Case cases[] = {
        {"both hold packs: the application's own", true, true, 0},
        {"only the build tree's", false, true, 1},
        {"only the application's", true, false, 0},
        {"neither", false, false, -1},
    };
    for (const Case& each : cases) {
        const QString tag = QString::fromLatin1(each.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QStringList folders{resources(tag + QStringLiteral("-share"), each.firstHasPacks),
                                  resources(tag + QStringLiteral("-build"), each.secondHasPacks)};
        const std::optional<QString> expected =
            each.chosen < 0 ? std::nullopt
                            : std::optional(folders[each.chosen] + QStringLiteral("/CompanionPacks"));
        EXPECT_EQ(bundledPackFolderIn(folders), expected) << each.name;
    }
    EXPECT_EQ(bundledPackFolderIn({}), std::nullopt);
}

TEST_F(BundledPackFolder, WithoutAFolderOfPacksTheDropInPacksStillLoadAndOneSkipSaysWhere)
{
    const QString bare = resources(QStringLiteral("trimmed"), false);
    const AppPaths paths = pathsWithResources(bare);
    writePack(paths.applicationSupport() + QStringLiteral("/CompanionPacks/wisp"),
              minimalManifest(QStringLiteral("wisp")));

    const CompanionPackLoadResult result = CompanionLibrary(paths).loadPacksReportingSkipped();

    ASSERT_EQ(result.packs.size(), 1u);
    EXPECT_EQ(result.packs[0].id(), QStringLiteral("wisp"));
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_TRUE(result.skipped[0].catalogMissing);
    EXPECT_EQ(result.skipped[0].folder, bare);
    EXPECT_EQ(result.skipped[0].source, CompanionPackSource::bundled);
    EXPECT_THAT(result.skipped[0].reason, HasSubstr("no CompanionPacks folder in " + bare.toStdString()));
}

TEST_F(BundledPackFolder, TheChoiceIsKeptWhenTheFoldersChangeLater)
{
    const QString bare = resources(QStringLiteral("late"), false);
    const CompanionLibrary library(pathsWithResources(bare));
    ASSERT_EQ(library.bundledPackFolder(), std::nullopt);

    writePack(bare + QStringLiteral("/CompanionPacks/wisp"), minimalManifest(QStringLiteral("wisp")));

    EXPECT_EQ(library.bundledPackFolder(), std::nullopt);
    const CompanionPackLoadResult result = library.loadPacksReportingSkipped();
    EXPECT_TRUE(result.packs.empty()) << "the packs that came later were read after all";
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_TRUE(result.skipped[0].catalogMissing);
}

TEST_F(BundledPackFolder, AGivenResourcesFolderIsTheOnlyOneLookedIn)
{
    const QString given = resources(QStringLiteral("given"), true);
    EXPECT_EQ(pathsWithResources(given).resourceFallbacks(), QStringList{given});
    EXPECT_EQ(CompanionLibrary(pathsWithResources(given)).bundledPackFolder(),
              given + QStringLiteral("/CompanionPacks"));
}

} // namespace
} // namespace plumora

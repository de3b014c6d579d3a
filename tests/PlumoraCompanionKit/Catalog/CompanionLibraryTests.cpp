// The pack library against real folders: discovery, joining, ordering, and every way a pack
// from someone's drop-in folder can be unusable.

#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/Models/CompanionPackFiles.h"
#include "PlumoraCompanionKit/PackFixtures.h"
#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace plumora {
namespace {

using testing::copyTree;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::minimalManifest;
using testing::packFixture;
using testing::writeFile;
using testing::writePack;

class CompanionLibraryTest : public ::testing::Test
{
protected:
    CompanionLibraryTest() : library(bundledFolder(), dropInFolder()) {}

    QString dropInFolder() const { return home.path() + QStringLiteral("/data/Fablewisp/CompanionPacks"); }
    QString bundledFolder() const { return home.path() + QStringLiteral("/resources/CompanionPacks"); }

    static std::vector<QString> ids(const std::vector<CompanionPack>& packs)
    {
        std::vector<QString> result;
        for (const auto& pack : packs)
            result.push_back(pack.id());
        return result;
    }

    testing::TemporaryHome home;
    CompanionLibrary library;
};

TEST_F(CompanionLibraryTest, UsesTheFoldersOfTheApplicationPaths)
{
    const AppPaths paths = home.paths();
    const CompanionLibrary fromPaths(paths);
    EXPECT_EQ(fromPaths.dropInPackFolder(), paths.applicationSupport() + QStringLiteral("/CompanionPacks"));
    EXPECT_EQ(fromPaths.bundledPackFolder(), paths.resources() + QStringLiteral("/CompanionPacks"))
        << "the program's own resources hold its packs";
    EXPECT_EQ(fromPaths.ensureDropInPackFolderExists(), fromPaths.dropInPackFolder());
    EXPECT_TRUE(QFileInfo(fromPaths.dropInPackFolder()).isDir());
}

TEST_F(CompanionLibraryTest, CreatesTheDropInFolderWithItsParents)
{
    ASSERT_FALSE(QFileInfo::exists(dropInFolder()));
    EXPECT_TRUE(library.loadPacks().empty()); // both folders empty, the resources missing
    EXPECT_TRUE(QFileInfo(dropInFolder()).isDir());
    EXPECT_EQ(library.ensureAuthoringPackFolderExists(), dropInFolder());
}

TEST_F(CompanionLibraryTest, AFileInPlaceOfTheDropInFolderFailsTheLoad)
{
    writeFile(dropInFolder(), "not a folder");
    EXPECT_THROW(library.ensureDropInPackFolderExists(), CompanionLibraryError);
    EXPECT_THROW(library.loadPacks(), CompanionLibraryError);
}

TEST_F(CompanionLibraryTest, OrdersByDisplayNameIgnoringCase)
{
    copyTree(packFixture(QStringLiteral("ordering")), bundledFolder());
    // In byte order capitals come first ("Zephyr" before "apple"); ignoring case they do not.
    writePack(dropInFolder() + QStringLiteral("/a"),
              minimalManifest(QStringLiteral("zephyr"), QStringLiteral("Zephyr")));
    writePack(dropInFolder() + QStringLiteral("/b"),
              minimalManifest(QStringLiteral("apple"), QStringLiteral("apple")));
    writePack(dropInFolder() + QStringLiteral("/c"),
              minimalManifest(QStringLiteral("bee"), QStringLiteral("BEE")));
    const auto packs = library.loadPacks();
    std::vector<QString> names;
    for (const auto& pack : packs)
        names.push_back(pack.displayName());
    EXPECT_THAT(names, ElementsAre("Alpha", "alpha 2", "apple", "BEE", "beta", "Zephyr"));
}

TEST_F(CompanionLibraryTest, NamesEqualButForCaseKeepTheirJoinOrder)
{
    writePack(dropInFolder() + QStringLiteral("/1"),
              minimalManifest(QStringLiteral("first"), QStringLiteral("pip")));
    writePack(dropInFolder() + QStringLiteral("/2"),
              minimalManifest(QStringLiteral("second"), QStringLiteral("PIP")));
    writePack(bundledFolder() + QStringLiteral("/0"),
              minimalManifest(QStringLiteral("third"), QStringLiteral("Pip")));
    EXPECT_THAT(ids(library.loadPacks()), ElementsAre("first", "second", "third"));
}

TEST_F(CompanionLibraryTest, JoinsTheDropInCopyWithTheBundledOne)
{
    copyTree(packFixture(QStringLiteral("joined/bundled")), bundledFolder());
    copyTree(packFixture(QStringLiteral("joined/dropin")), dropInFolder());
    const auto packs = library.loadPacks();
    ASSERT_THAT(ids(packs), ElementsAre("moss", "wisp"));
    const CompanionPack& wisp = packs[1];
    const auto bundledCopy = CompanionPackManifest::decode(
        testing::readPackFixture(QStringLiteral("joined/bundled/wisp/manifest.json")));
    const auto dropInCopy = CompanionPackManifest::decode(
        testing::readPackFixture(QStringLiteral("joined/dropin/wisp-local/manifest.json")));

    EXPECT_EQ(wisp.source(), CompanionPackSource::applicationSupport);
    EXPECT_EQ(wisp.rootURL(), QUrl::fromLocalFile(dropInFolder() + QStringLiteral("/wisp-local")));
    EXPECT_EQ(wisp.version(), QStringLiteral("1.1-local"));
    // The winner's own sections stay, even when the other copy's have more in them.
    EXPECT_EQ(wisp.legacy(), dropInCopy.legacy);
    // Missing sections come whole from the other copy...
    EXPECT_EQ(wisp.authoring(), bundledCopy.authoring);
    EXPECT_EQ(wisp.rendering(), bundledCopy.rendering);
    EXPECT_EQ(wisp.manifest().mixing, bundledCopy.mixing);
    EXPECT_EQ(wisp.manifest().mouth, bundledCopy.mouth);
    ASSERT_TRUE(bundledCopy.display && bundledCopy.animations && bundledCopy.expressions);
    EXPECT_EQ(wisp.display(), bundledCopy.display);
    EXPECT_EQ(wisp.animations(), bundledCopy.animations);
    EXPECT_EQ(wisp.expressions(), bundledCopy.expressions);
    EXPECT_EQ(wisp.expressionAnimation(CompanionPackExpressionKey::sad), QStringLiteral("wisp_sad"));
    // ...but never the framing or the notch animations.
    EXPECT_FALSE(wisp.framing());
    EXPECT_FALSE(wisp.notchAnimations());
    // The service is joined member by member.
    ASSERT_TRUE(wisp.service());
    EXPECT_EQ(wisp.service()->voiceID, QStringLiteral("local-voice"));
    EXPECT_EQ(wisp.service()->voiceProvider, QStringLiteral("elevenlabs"));
    EXPECT_EQ(wisp.service()->voiceReplyEnabled, true);
    EXPECT_EQ(wisp.service()->staticAudio, bundledCopy.service->staticAudio);
    // Borrowed file names resolve in the winner's folder.
    EXPECT_EQ(wisp.previewImageURL(),
              QUrl::fromLocalFile(dropInFolder() + QStringLiteral("/wisp-local/images/preview.png")));
}

TEST_F(CompanionLibraryTest, WinnerWithoutServiceTakesTheOtherWhole)
{
    Json bundled = minimalManifest(QStringLiteral("wisp"));
    bundled["service"] = {{"voiceID", "v"}, {"staticAudio", Json::array()}};
    writePack(bundledFolder() + QStringLiteral("/wisp"), bundled);
    writePack(dropInFolder() + QStringLiteral("/wisp"), minimalManifest(QStringLiteral("wisp")));
    const auto packs = library.loadPacks();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].service(), CompanionPackManifest::decode(bundled).service);
}

TEST_F(CompanionLibraryTest, TwoDropInCopiesOfOneIdJoinWithTheFirstByFolderName)
{
    Json first = minimalManifest(QStringLiteral("twin"), QStringLiteral("First"));
    Json second = minimalManifest(QStringLiteral("twin"), QStringLiteral("Second"));
    second["mixing"] = {{"defaultMix", 0.5}, {"entries", Json::array()}};
    writePack(dropInFolder() + QStringLiteral("/b-second"), second);
    writePack(dropInFolder() + QStringLiteral("/a-first"), first);

    const auto packs = library.loadPacks();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].displayName(), QStringLiteral("First"));
    EXPECT_EQ(packs[0].manifest().mixing->defaultMix, 0.5);
    EXPECT_EQ(packs[0].rootURL(), QUrl::fromLocalFile(dropInFolder() + QStringLiteral("/a-first")));
}

// Folder names are compared by their characters, so the winner is the same on every machine
// whatever order the file system lists them in.
TEST_F(CompanionLibraryTest, TheWinnerAmongCopiesInOneFolderIsTheFirstBySortedName)
{
    const struct
    {
        std::vector<const char*> folders; // in the order they are written
        const char* winner;
    } cases[] = {
        {{"c", "a", "b"}, "a"},
        {{"9-pip", "10-pip"}, "10-pip"},
        {{"alpha", "Zulu"}, "Zulu"},
        {{"pip-2", "pip", "pip-1"}, "pip"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.winner);
        testing::TemporaryHome caseHome;
        const QString dropIn = caseHome.path() + QStringLiteral("/CompanionPacks");
        for (const char* folder : row.folders)
            writePack(dropIn + QLatin1Char('/') + QLatin1String(folder),
                      minimalManifest(QStringLiteral("twin"), QString::fromUtf8(folder)));
        const auto packs = CompanionLibrary(caseHome.path() + QStringLiteral("/none"), dropIn).loadPacks();
        ASSERT_EQ(packs.size(), 1u);
        EXPECT_EQ(packs[0].displayName(), QString::fromUtf8(row.winner));
    }
}

TEST_F(CompanionLibraryTest, PassesOverHiddenEntriesPlainFilesAndFoldersWithoutManifest)
{
    writePack(dropInFolder() + QStringLiteral("/.hidden"), minimalManifest(QStringLiteral("hidden")));
    writePack(dropInFolder() + QStringLiteral("/folder-name"),
              minimalManifest(QStringLiteral("manifest-id")));
    writeFile(dropInFolder() + QStringLiteral("/notes.txt"), "hello");
    QDir().mkpath(dropInFolder() + QStringLiteral("/work-in-progress"));

    const auto result = library.loadPacksReportingSkipped();
    EXPECT_THAT(ids(result.packs), ElementsAre("manifest-id"));
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].folder, dropInFolder() + QStringLiteral("/work-in-progress"));
    EXPECT_EQ(result.skipped[0].reason, "no manifest.json");
}

// Every broken fixture is skipped for its own reason while the good packs beside it load.
TEST_F(CompanionLibraryTest, BrokenPacksAreSkippedWithTheirReasonAndOthersStillLoad)
{
    copyTree(packFixture(QStringLiteral("broken")), dropInFolder());
    copyTree(packFixture(QStringLiteral("ordering")), bundledFolder());
    writePack(dropInFolder() + QStringLiteral("/zz-good"),
              minimalManifest(QStringLiteral("good"), QStringLiteral("Good")));

    const auto result = library.loadPacksReportingSkipped();
    EXPECT_THAT(ids(result.packs), ElementsAre("alpha", "alpha-two", "beta", "good"));

    const QStringList broken =
        QDir(packFixture(QStringLiteral("broken"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(result.skipped.size(), std::size_t(broken.size()));
    const struct
    {
        const char* folder;
        CompanionPackError::Kind kind;
        const char* message;
    } expected[] = {
        {"not-json", CompanionPackError::Kind::malformed, "manifest.json: malformed JSON"},
        {"missing-display-name", CompanionPackError::Kind::malformed,
         "manifest.json: displayName: missing member"},
        {"overlay-track5-null", CompanionPackError::Kind::malformed,
         "manifest.json: animations.overlays[0].track5Feet: null for a required member"},
        {"skeleton-leaves-pack", CompanionPackError::Kind::outsidePack, "rendering.spine.skeletonFile"},
        {"texture-climbs-out", CompanionPackError::Kind::outsidePack, "rendering.spine.textureFiles[1]"},
        {"audio-absolute-path", CompanionPackError::Kind::outsidePack, "service.staticAudio[0].url"},
    };
    for (const auto& row : expected) {
        const QString folder = dropInFolder() + QLatin1Char('/') + QLatin1String(row.folder);
        const auto skip =
            std::find_if(result.skipped.begin(), result.skipped.end(),
                         [&](const CompanionPackSkip& candidate) { return candidate.folder == folder; });
        ASSERT_NE(skip, result.skipped.end()) << row.folder;
        EXPECT_EQ(skip->kind, row.kind) << row.folder;
        EXPECT_EQ(skip->source, CompanionPackSource::applicationSupport);
        EXPECT_THAT(skip->reason, HasSubstr(row.message)) << row.folder;
        EXPECT_THAT(skip->reason, HasSubstr(folder.toStdString())) << "names the file";
    }
}

TEST_F(CompanionLibraryTest, ABadBundledPackDoesNotHideTheDropInPacks)
{
    writeFile(bundledFolder() + QStringLiteral("/bad/manifest.json"), "{");
    writePack(dropInFolder() + QStringLiteral("/pip"), minimalManifest());
    const auto result = library.loadPacksReportingSkipped();
    EXPECT_THAT(ids(result.packs), ElementsAre("pip"));
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].source, CompanionPackSource::bundled);
}

// Files that would make the library read outside a pack, block, or swallow memory.
TEST_F(CompanionLibraryTest, UnsafeManifestFilesAreSkippedUnread)
{
    const QString outside = home.path() + QStringLiteral("/outside");
    writePack(outside, minimalManifest(QStringLiteral("outsider")));
    QDir().mkpath(dropInFolder());

    ASSERT_TRUE(QFile::link(outside, dropInFolder() + QStringLiteral("/linked-pack")));
    QDir().mkpath(dropInFolder() + QStringLiteral("/linked-manifest"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/manifest.json"),
                            dropInFolder() + QStringLiteral("/linked-manifest/manifest.json")));
    QDir().mkpath(dropInFolder() + QStringLiteral("/dangling-manifest"));
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/not-yet"),
                            dropInFolder() + QStringLiteral("/dangling-manifest/manifest.json")));
    QDir().mkpath(dropInFolder() + QStringLiteral("/folder-manifest/manifest.json"));
    QDir().mkpath(dropInFolder() + QStringLiteral("/pipe-manifest"));
    ASSERT_EQ(
        ::mkfifo(
            QFile::encodeName(dropInFolder() + QStringLiteral("/pipe-manifest/manifest.json")).constData(),
            0600),
        0);
    writeFile(dropInFolder() + QStringLiteral("/huge/manifest.json"),
              QByteArray(CompanionPackFiles::maxDocumentBytes + 1, ' '));

    // A link that stays inside the drop-in folder is fine.
    writePack(dropInFolder() + QStringLiteral("/real/versions/1"), minimalManifest(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(dropInFolder() + QStringLiteral("/real/versions/1/manifest.json"),
                            dropInFolder() + QStringLiteral("/real/manifest.json")));

    const auto result = library.loadPacksReportingSkipped();
    EXPECT_THAT(ids(result.packs), ElementsAre("real"));
    std::map<QString, CompanionPackError::Kind> kinds;
    for (const auto& skip : result.skipped)
        kinds[QFileInfo(skip.folder).fileName()] = skip.kind.value();
    using Kind = CompanionPackError::Kind;
    EXPECT_EQ(kinds, (std::map<QString, Kind>{{"linked-pack", Kind::outsidePack},
                                              {"linked-manifest", Kind::outsidePack},
                                              {"dangling-manifest", Kind::outsidePack},
                                              {"folder-manifest", Kind::notAFile},
                                              {"pipe-manifest", Kind::notAFile},
                                              {"huge", Kind::tooLarge}}));
}

TEST_F(CompanionLibraryTest, UnreadableManifestIsSkipped)
{
    writePack(dropInFolder() + QStringLiteral("/locked"), minimalManifest(QStringLiteral("locked")));
    writePack(dropInFolder() + QStringLiteral("/open"), minimalManifest(QStringLiteral("open")));
    QFile::setPermissions(dropInFolder() + QStringLiteral("/locked/manifest.json"),
                          QFileDevice::Permissions());
    const testing::WithoutFileAccessOverride permissionsBind;

    const auto result = library.loadPacksReportingSkipped();
    EXPECT_THAT(ids(result.packs), ElementsAre("open"));
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].folder, dropInFolder() + QStringLiteral("/locked"));
    EXPECT_EQ(result.skipped[0].kind, CompanionPackError::Kind::unreadable);
}

// A catalog folder that is there but cannot be listed costs its own packs only; the other
// catalog still loads and the reason is reported.
TEST_F(CompanionLibraryTest, ACatalogThatCannotBeListedLosesOnlyItsOwnPacks)
{
    const auto lockFolder = [](const QString& folder) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::Permissions());
    };
    const struct
    {
        const char* name;
        CompanionPackSource unlisted;
        std::function<void(const QString&)> spoil;
    } cases[] = {
        {"a plain file in place of the resources folder", CompanionPackSource::bundled,
         [](const QString& folder) {
             QDir(folder).removeRecursively();
             writeFile(folder, "not a folder");
         }},
        {"a link loop in place of the resources folder", CompanionPackSource::bundled,
         [](const QString& folder) {
             QDir(folder).removeRecursively();
             ASSERT_TRUE(QFile::link(folder, folder));
         }},
        {"a resources folder without permissions", CompanionPackSource::bundled, lockFolder},
        {"a drop-in folder without permissions", CompanionPackSource::applicationSupport, lockFolder},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TemporaryHome caseHome;
        const QString bundled = caseHome.path() + QStringLiteral("/resources/CompanionPacks");
        const QString dropIn = caseHome.path() + QStringLiteral("/data/CompanionPacks");
        const bool bundledFails = row.unlisted == CompanionPackSource::bundled;
        const QString listed = bundledFails ? dropIn : bundled;
        const QString unlisted = bundledFails ? bundled : dropIn;
        writePack(listed + QStringLiteral("/pip"), minimalManifest(QStringLiteral("pip")));
        writePack(unlisted + QStringLiteral("/lost"), minimalManifest(QStringLiteral("lost")));
        row.spoil(unlisted);

        CompanionPackLoadResult result;
        {
            const testing::WithoutFileAccessOverride permissionsBind;
            result = CompanionLibrary(bundled, dropIn).loadPacksReportingSkipped();
        }
        QFile::setPermissions(unlisted,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_THAT(ids(result.packs), ElementsAre("pip"));
        ASSERT_EQ(result.skipped.size(), 1u);
        EXPECT_EQ(result.skipped[0].folder, unlisted);
        EXPECT_EQ(result.skipped[0].source, row.unlisted);
        EXPECT_EQ(result.skipped[0].kind, CompanionPackError::Kind::unreadable);
        EXPECT_THAT(result.skipped[0].reason, HasSubstr("cannot list the folder"));
    }
}

TEST_F(CompanionLibraryTest, FileNamesThroughLinksOutOfThePackAreRefused)
{
    const QString outside = home.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    Json manifest = minimalManifest(QStringLiteral("linky"));
    manifest["rendering"] = {{"spine",
                              {{"skeletonFile", "spine/linky.json"},
                               {"atlasFile", "spine/linky.atlas"},
                               {"textureFiles", Json::array()},
                               {"availableSkins", Json::array()},
                               {"availableAnimationCount", 1}}}};
    writePack(dropInFolder() + QStringLiteral("/linky"), manifest);
    ASSERT_TRUE(QFile::link(outside, dropInFolder() + QStringLiteral("/linky/spine")));

    const auto result = library.loadPacksReportingSkipped();
    EXPECT_TRUE(result.packs.empty());
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].kind, CompanionPackError::Kind::outsidePack);
    EXPECT_THAT(result.skipped[0].reason, HasSubstr("rendering.spine.skeletonFile"));
}

// A section borrowed from the bundled copy is read from the drop-in copy's folder, so its file
// names are checked there too. When one leads out, the drop-in copy is offered as it is.
TEST_F(CompanionLibraryTest, ABorrowedFileLeadingOutOfTheWinnersFolderLeavesTheWinnerUnjoined)
{
    Json bundled = minimalManifest(QStringLiteral("wisp"));
    bundled["rendering"] = {{"spine",
                             {{"skeletonFile", "spine/wisp.json"},
                              {"atlasFile", "spine/wisp.atlas"},
                              {"textureFiles", Json::array()},
                              {"availableSkins", Json::array()},
                              {"availableAnimationCount", 1}}}};
    writePack(bundledFolder() + QStringLiteral("/wisp"), bundled);
    writePack(dropInFolder() + QStringLiteral("/wisp"),
              minimalManifest(QStringLiteral("wisp"), QStringLiteral("Mine")));
    QDir().mkpath(home.path() + QStringLiteral("/outside"));
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/outside"),
                            dropInFolder() + QStringLiteral("/wisp/spine")));

    const auto result = library.loadPacksReportingSkipped();
    ASSERT_EQ(result.packs.size(), 1u);
    EXPECT_EQ(result.packs[0].displayName(), QStringLiteral("Mine"));
    EXPECT_EQ(result.packs[0].rootURL(), QUrl::fromLocalFile(dropInFolder() + QStringLiteral("/wisp")));
    EXPECT_FALSE(result.packs[0].rendering());
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].folder, bundledFolder() + QStringLiteral("/wisp"));
    EXPECT_EQ(result.skipped[0].source, CompanionPackSource::bundled);
    EXPECT_EQ(result.skipped[0].kind, CompanionPackError::Kind::outsidePack);
    EXPECT_THAT(result.skipped[0].reason, HasSubstr("rendering.spine.skeletonFile"));
}

// Each join is checked on its own: a copy that cannot be joined does not stop a later one.
TEST_F(CompanionLibraryTest, ACopyThatCannotBeJoinedDoesNotKeepTheNextOneOut)
{
    Json unsafe = minimalManifest(QStringLiteral("wisp"));
    unsafe["rendering"] = {{"spine",
                            {{"skeletonFile", "spine/wisp.json"},
                             {"atlasFile", "spine/wisp.atlas"},
                             {"textureFiles", Json::array()},
                             {"availableSkins", Json::array()},
                             {"availableAnimationCount", 1}}}};
    Json safe = minimalManifest(QStringLiteral("wisp"));
    safe["mixing"] = {{"defaultMix", 0.5}, {"entries", Json::array()}};
    writePack(dropInFolder() + QStringLiteral("/a-winner"), minimalManifest(QStringLiteral("wisp")));
    writePack(dropInFolder() + QStringLiteral("/b-unsafe"), unsafe);
    writePack(bundledFolder() + QStringLiteral("/wisp"), safe);
    QDir().mkpath(home.path() + QStringLiteral("/outside"));
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/outside"),
                            dropInFolder() + QStringLiteral("/a-winner/spine")));

    const auto result = library.loadPacksReportingSkipped();
    ASSERT_EQ(result.packs.size(), 1u);
    EXPECT_FALSE(result.packs[0].rendering());
    ASSERT_TRUE(result.packs[0].manifest().mixing);
    EXPECT_EQ(result.packs[0].manifest().mixing->defaultMix, 0.5);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].folder, dropInFolder() + QStringLiteral("/b-unsafe"));
}

TEST_F(CompanionLibraryTest, EveryLoadReadsTheFoldersAgain)
{
    writePack(dropInFolder() + QStringLiteral("/pip"),
              minimalManifest(QStringLiteral("pip"), QStringLiteral("Pip")));
    EXPECT_EQ(library.loadPacks()[0].displayName(), QStringLiteral("Pip"));
    writePack(dropInFolder() + QStringLiteral("/pip"),
              minimalManifest(QStringLiteral("pip"), QStringLiteral("Pippa")));
    EXPECT_EQ(library.loadPacks()[0].displayName(), QStringLiteral("Pippa"));
}

} // namespace
} // namespace plumora

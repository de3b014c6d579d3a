#include "PlumoraServices/Updater/UpdateArchiveExtractor.h"
#include "PlumoraServices/Updater/UpdateFeed.h"
#include "PlumoraServices/Updater/UpdaterTestArtifacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace plumora {
namespace {

using testing::UpdateTestEntry;

struct RefusedArchiveCase
{
    const char* name;
    std::vector<UpdateTestEntry> entries;
};

class UpdateArchiveExtractorRefuses : public ::testing::TestWithParam<RefusedArchiveCase>
{
};

// Each archive would write or point outside the version folder, or make a special file. The
// outside world is a sibling folder the archive aims at.
TEST_P(UpdateArchiveExtractorRefuses, AndWritesNothingOutsideTheFolder)
{
    QTemporaryDir scratch;
    const QString target = scratch.filePath(QStringLiteral("version"));
    const QString outside = scratch.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));

    const QByteArray archive = testing::makeUpdateTestArchive(GetParam().entries);
    try {
        UpdateArchiveExtractor::extract(archive, target);
        FAIL() << "the archive was accepted";
    } catch (const UpdateFailure& failure) {
        EXPECT_EQ(failure.error().code, UpdateErrorCode::unsafeArchive)
            << failure.error().message.toStdString();
    }
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("escaped"))));
}

INSTANTIATE_TEST_SUITE_P(
    UnsafeEntries, UpdateArchiveExtractorRefuses,
    ::testing::Values(
        RefusedArchiveCase{"ParentInPath", {UpdateTestEntry::file("../outside/escaped", "x")}},
        RefusedArchiveCase{"ParentDeeperInPath", {UpdateTestEntry::file("bin/../../escaped", "x")}},
        RefusedArchiveCase{"AbsolutePath", {UpdateTestEntry::file("/tmp/plumora-updater-escaped", "x")}},
        RefusedArchiveCase{"SymlinkToAbsolutePath", {UpdateTestEntry::symlink("lib", "/etc")}},
        RefusedArchiveCase{"SymlinkClimbingOut", {UpdateTestEntry::symlink("bin/up", "../../outside")}},
        // The link itself stays inside; the second entry would write through it.
        RefusedArchiveCase{"WriteThroughLink",
                           {UpdateTestEntry::symlink("inside", "."), UpdateTestEntry::file("inside/x", "x"),
                            UpdateTestEntry::symlink("sub", "share"), UpdateTestEntry::folder("share"),
                            UpdateTestEntry::file("sub/escaped", "x")}},
        // Each link alone resolves inside lexically; followed for real, the chain leaves.
        RefusedArchiveCase{"LinkChainLeaving",
                           {UpdateTestEntry::folder("a"), UpdateTestEntry::folder("a/b"),
                            UpdateTestEntry::symlink("a/b/c", ".."),
                            UpdateTestEntry::symlink("d", "a/b/c/.."),
                            UpdateTestEntry::symlink("a/up", "b/c/../..")}},
        RefusedArchiveCase{"HardlinkToOutside", {UpdateTestEntry::hardlink("bin/passwd", "../outside/x")}},
        RefusedArchiveCase{"HardlinkToAbsolute", {UpdateTestEntry::hardlink("bin/passwd", "/etc/passwd")}},
        RefusedArchiveCase{"CharacterDevice",
                           {UpdateTestEntry::special(UpdateTestEntry::Type::characterDevice, "dev-null")}},
        RefusedArchiveCase{"Fifo", {UpdateTestEntry::special(UpdateTestEntry::Type::fifo, "pipe")}},
        RefusedArchiveCase{"DuplicateFile",
                           {UpdateTestEntry::file("a", "1"), UpdateTestEntry::file("a", "2")}}),
    [](const ::testing::TestParamInfo<RefusedArchiveCase>& info) { return std::string(info.param.name); });

TEST(UpdateArchiveExtractor, UnpacksFilesFoldersAndLinksInside)
{
    QTemporaryDir scratch;
    const QString target = scratch.filePath(QStringLiteral("version"));
    std::vector<UpdateTestEntry> entries = testing::updateTestVersionEntries(7);
    entries.push_back(UpdateTestEntry::file("lib/libcore.so.1", "core", 04755)); // set-id bit dropped
    entries.push_back(UpdateTestEntry::symlink("lib/libcore.so", "libcore.so.1"));
    entries.push_back(UpdateTestEntry::symlink("bin/lib", "../lib"));
    entries.push_back(UpdateTestEntry::hardlink("lib/libcore-copy.so", "lib/libcore.so.1"));
    entries.push_back(UpdateTestEntry::folder("./"));

    UpdateArchiveExtractor::extract(testing::makeUpdateTestArchive(entries), target);

    QFile library(target + QStringLiteral("/bin/lib/libcore.so"));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    EXPECT_EQ(library.readAll(), "core");
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/bin/fablewisp")).isExecutable());
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(target + QStringLiteral("/lib/libcore.so.1")).constData(), &status),
              0);
    EXPECT_EQ(status.st_mode & 07000, 0u);
    EXPECT_EQ(status.st_nlink, 2u);
}

TEST(UpdateArchiveExtractor, RefusesBytesThatAreNoArchive)
{
    QTemporaryDir scratch;
    EXPECT_THROW(UpdateArchiveExtractor::extract(QByteArray("not an archive at all"), scratch.filePath("v")),
                 UpdateFailure);
}

TEST(UpdateArchiveExtractor, StopsAtTheUnpackedSizeCap)
{
    QTemporaryDir scratch;
    const QByteArray archive =
        testing::makeUpdateTestArchive({UpdateTestEntry::file("big", QByteArray(64 * 1024, 'z'))});
    ASSERT_LT(archive.size(), 1024); // compresses to almost nothing
    try {
        UpdateArchiveExtractor::extract(archive, scratch.filePath("v"), {.maxTotalBytes = 16 * 1024});
        FAIL() << "the archive was accepted";
    } catch (const UpdateFailure& failure) {
        EXPECT_EQ(failure.error().code, UpdateErrorCode::unsafeArchive);
    }
}

struct LinkTargetCase
{
    const char* folder;
    const char* target;
    bool contained;
};

TEST(UpdateArchiveExtractor, JudgesLinkTargetsFromTheLinksFolder)
{
    const LinkTargetCase cases[] = {
        {"", "bin/fablewisp", true},
        {"lib", "libcore.so.1", true},
        {"bin", "../lib", true},
        {"a/b", "../../c", true},
        {"", "..", false},
        {"bin", "../..", false},
        {"a", "b/../../..", false},
        {"", "/usr/lib", false},
        {"", "", false},
    };
    for (const LinkTargetCase& row : cases)
        EXPECT_EQ(UpdateArchiveExtractor::isContainedLinkTarget(row.folder, row.target), row.contained)
            << row.folder << " -> " << row.target;
}

} // namespace
} // namespace plumora

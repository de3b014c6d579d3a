#include "PlumoraServices/Updater/UpdateInstallation.h"

#include "PlumoraServices/Updater/UpdaterTestArtifacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace plumora {
namespace {

class UpdateInstallationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::writeUpdateTestVersion(installation.versionFolder(3), 3);
        ASSERT_EQ(::symlink("versions/3", QFile::encodeName(installation.currentLink()).constData()), 0);
    }
    QString program(std::int64_t build) const
    {
        return installation.versionFolder(build) + QStringLiteral("/bin/fablewisp");
    }

    QTemporaryDir home;
    UpdateInstallation installation = UpdateInstallation::userInstall(home.filePath(QStringLiteral("app")));
};

TEST_F(UpdateInstallationTest, RecognisesTheUsersOwnLayoutThroughTheLauncherOrAVersionFolder)
{
    for (const QString& path : {installation.launcherPath(), program(3)}) {
        const UpdateInstallation found = UpdateInstallation::detect(path);
        EXPECT_EQ(found.kind(), UpdateInstallKind::userInstall) << path.toStdString();
        EXPECT_EQ(QFileInfo(found.root()).canonicalFilePath(),
                  QFileInfo(installation.root()).canonicalFilePath());
    }
}

TEST_F(UpdateInstallationTest, AnnouncesOnlyForSystemAndLooseCopies)
{
    EXPECT_EQ(UpdateInstallation::detect(QStringLiteral("/usr/bin/env")).kind(),
              UpdateInstallKind::packageManaged);

    // A build tree: a program outside the versions layout.
    const QString loose = home.filePath(QStringLiteral("build/bin/fablewisp"));
    QDir().mkpath(QFileInfo(loose).path());
    QFile(program(3)).copy(loose);
    EXPECT_EQ(UpdateInstallation::detect(loose).kind(), UpdateInstallKind::developmentBuild);

    // The layout without its `current` link is not ours to manage.
    QFile::remove(installation.currentLink());
    EXPECT_EQ(UpdateInstallation::detect(program(3)).kind(), UpdateInstallKind::developmentBuild);
}

TEST_F(UpdateInstallationTest, AnnouncesOnlyForALayoutTheUserCannotWrite)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    ASSERT_EQ(::chmod(QFile::encodeName(installation.root()).constData(), 0555), 0);
    EXPECT_EQ(UpdateInstallation::detect(program(3)).kind(), UpdateInstallKind::packageManaged);
    ::chmod(QFile::encodeName(installation.root()).constData(), 0755);
}

TEST_F(UpdateInstallationTest, SwitchesCurrentByReplacingTheLinkAndLeavesNoStrayLink)
{
    testing::writeUpdateTestVersion(installation.versionFolder(4), 4);
    installation.switchCurrent(4);
    EXPECT_EQ(installation.currentBuild(), 4);
    EXPECT_EQ(QFile::symLinkTarget(installation.currentLink()),
              QFileInfo(installation.versionFolder(4)).absoluteFilePath());
    EXPECT_EQ(QDir(installation.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{"current", "versions"}));

    EXPECT_THROW(installation.switchCurrent(9), std::exception); // no such version
    EXPECT_EQ(installation.currentBuild(), 4);
}

TEST_F(UpdateInstallationTest, PreparingClearsWhatAnInterruptedUpdateLeftAndKeepsRunningAndCurrent)
{
    testing::writeUpdateTestVersion(installation.versionFolder(2), 2);
    testing::writeUpdateTestVersion(installation.versionFolder(4), 4);
    testing::writeUpdateTestVersion(installation.stagingFolder() + QStringLiteral("/unpacked-4-1-0"), 4);
    QFile partial(installation.stagingFolder() + QStringLiteral("/download-4-1-1"));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.close();
    ASSERT_EQ(
        ::symlink("versions/4", QFile::encodeName(installation.root() + "/current.new-1-0").constData()), 0);

    installation.prepare();
    installation.pruneVersions(2); // the running build

    EXPECT_EQ(QDir(installation.stagingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_FALSE(QFileInfo(installation.root() + "/current.new-1-0").isSymLink());
    EXPECT_EQ(QDir(installation.versionsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"2", "3"}));
    EXPECT_EQ(installation.currentBuild(), 3);
}

TEST_F(UpdateInstallationTest, AcceptsAVersionFolderOnlyWithItsProgramAndTheBuildItIsOfferedAs)
{
    EXPECT_NO_THROW(UpdateInstallation::checkVersionFolder(installation.versionFolder(3), 3));
    EXPECT_THROW(UpdateInstallation::checkVersionFolder(installation.versionFolder(3), 4), std::exception);
    QFile::setPermissions(program(3), QFileDevice::ReadOwner);
    EXPECT_THROW(UpdateInstallation::checkVersionFolder(installation.versionFolder(3), 3), std::exception);
}

} // namespace
} // namespace plumora

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "TestSupport/SmallTmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace plumora;
using plumora::testing::fileBytes;

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(AtomicFileWrite, ReplacesTheFileWithTheBytesAndThePermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("secrets.json");
    ASSERT_FALSE(writeFileAtomically(path, "old", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_FALSE(writeFileAtomically(path, "new contents", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(fileBytes(path), "new contents");
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(entries(dir.path()), QStringList{"secrets.json"}) << "no temporary file is left";
}

TEST(AtomicFileWrite, AFolderThatIsNotThereIsReported)
{
    QTemporaryDir dir;
    const std::optional<IoError> failure = writeFileAtomically(dir.filePath("missing/defaults.json"), "{}");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path(), dir.filePath("missing/defaults.json"));
}

// The write that failed for want of space is a small one: it fits Qt's buffer whole, so only
// the flush meets the full disk, and a commit alone would have renamed an empty file into place.
TEST(AtomicFileWrite, AFullDiskKeepsTheOldFileAndSaysSo)
{
    PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(disk, 64 * 1024);
    const QString path = disk->path() + QStringLiteral("/defaults.json");
    const QByteArray old(2298, 'o');
    ASSERT_FALSE(writeFileAtomically(path, old));
    disk->fill();

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"within Qt's buffer", QByteArray(3000, 'n')},
                          {"past Qt's buffer", QByteArray(200 * 1024, 'n')}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<IoError> failure = writeFileAtomically(path, row.bytes);
        ASSERT_TRUE(failure) << "a write that did not reach the disk was reported as done";
        EXPECT_THAT(failure->what(), ::testing::HasSubstr("No space left on device"));
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(entries(disk->path()), (QStringList{".filler", "defaults.json"}))
            << "the temporary file is removed";
    }

    disk->release();
    ASSERT_FALSE(writeFileAtomically(path, "written once there is room"));
    EXPECT_EQ(fileBytes(path), "written once there is room");
}

} // namespace

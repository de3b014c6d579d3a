#include "PlumoraPlatformKit/SecretStore/SecretFallbackFile.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/SmallTmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QString kService = QStringLiteral("com.plumora.fablewisp.auth");
const QString kAccount = QStringLiteral("supabase.auth.token");

QFileDevice::Permissions ownerBits(const QString& path)
{
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SecretFallbackFile, KeepsEntriesPerServiceAcrossInstancesInAnOwnerOnlyFile)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data/Fablewisp"));
    {
        SecretFallbackFile file(folder);
        ASSERT_TRUE(file.setValue(kService, kAccount, QStringLiteral(" token \n")));
        ASSERT_TRUE(file.setValue(QStringLiteral("other.service"), kAccount, QStringLiteral("other")));
        ASSERT_TRUE(file.setFlag(QStringLiteral("keyringCreationAsked")));
    }
    EXPECT_EQ(ownerBits(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ownerBits(QDir(folder).filePath(QStringLiteral("secrets.json"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Nothing but the file itself is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("secrets.json")});

    SecretFallbackFile next(folder);
    EXPECT_EQ(next.value(kService, kAccount), QStringLiteral("token"));
    EXPECT_EQ(next.value(QStringLiteral("other.service"), kAccount), QStringLiteral("other"));
    EXPECT_EQ(next.value(kService, QStringLiteral("never-written")), std::nullopt);
    EXPECT_TRUE(next.flag(QStringLiteral("keyringCreationAsked")));
    EXPECT_TRUE(next.remove(kService, kAccount));
    EXPECT_EQ(SecretFallbackFile(folder).value(kService, kAccount), std::nullopt);
    EXPECT_EQ(SecretFallbackFile(folder).value(QStringLiteral("other.service"), kAccount),
              QStringLiteral("other"));
}

// A file that is not ours to read is moved aside, never deleted or written over, and the
// program goes on with an empty store.
// Signing out on a full disk once left this file empty, and the chat key with it. Now the write
// fails, says so, and what the file held is still there to read.
TEST(SecretFallbackFile, AFullDiskFailsTheWriteAndKeepsTheFile)
{
    PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(disk, 64 * 1024);
    const QString folder = disk->path() + QStringLiteral("/Fablewisp");
    const QString chatKey = QString(44, u'k');
    {
        SecretFallbackFile file(folder);
        ASSERT_TRUE(file.setValue(kService, kAccount, QStringLiteral("token")));
        ASSERT_TRUE(file.setValue(QStringLiteral("chat.history"), QStringLiteral("key"), chatKey));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("secrets.json"));
    const QByteArray before = testing::fileBytes(path);
    disk->fill();

    SecretFallbackFile file(folder);
    EXPECT_FALSE(file.remove(kService, kAccount)) << "signing out";
    EXPECT_FALSE(file.setValue(kService, kAccount, QString(3000, u't')));
    EXPECT_EQ(testing::fileBytes(path), before);
    EXPECT_EQ(file.value(kService, kAccount), QStringLiteral("token")) << "memory follows the disk";
    EXPECT_EQ(SecretFallbackFile(folder).value(QStringLiteral("chat.history"), QStringLiteral("key")),
              chatKey);

    disk->release();
    EXPECT_TRUE(file.remove(kService, kAccount));
    EXPECT_EQ(SecretFallbackFile(folder).value(kService, kAccount), std::nullopt);
}

TEST(SecretFallbackFile, AMalformedFileIsSetAsideAndTheStoreStartsEmpty)
{
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"truncated", QByteArrayLiteral(R"({"format":1,"services":{"a":{"b":"c")")},
        {"not an object", QByteArrayLiteral("[1,2]")},
        {"unknown format", QByteArrayLiteral(R"({"format":7,"services":{}})")},
        {"an entry that is not text", QByteArrayLiteral(R"({"format":1,"services":{"a":{"b":5}}})")},
        {"binary", QByteArray("\x00\xff\x10", 3)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("secrets.json"));
        writeRaw(path, bytes);

        SecretFallbackFile file(folder.path());
        EXPECT_EQ(file.value(kService, kAccount), std::nullopt);
        const auto setAside = file.takeSetAside();
        ASSERT_TRUE(setAside.has_value());
        EXPECT_EQ(setAside->movedTo, path + QStringLiteral(".unreadable"));
        QFile kept(setAside->movedTo);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        EXPECT_FALSE(file.takeSetAside().has_value()) << "reported more than once";

        ASSERT_TRUE(file.setValue(kService, kAccount, QStringLiteral("fresh")));
        EXPECT_EQ(SecretFallbackFile(folder.path()).value(kService, kAccount), QStringLiteral("fresh"));
    }
}

TEST(SecretFallbackFile, ASecondUnreadableFileDoesNotReplaceTheFirstSetAside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("secrets.json"));
    writeRaw(path + QStringLiteral(".unreadable"), "first");
    writeRaw(path, "second");
    SecretFallbackFile file(folder.path());
    const auto setAside = file.takeSetAside();
    ASSERT_TRUE(setAside.has_value());
    EXPECT_EQ(setAside->movedTo, path + QStringLiteral(".unreadable-1"));
    QFile first(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first");
}

} // namespace
} // namespace plumora

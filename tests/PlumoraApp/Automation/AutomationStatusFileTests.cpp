// The status file a runner reads: appended line by line, owner-only when made, and a line that
// cannot be written is dropped without harm.

#include "PlumoraApp/Automation/AutomationStatusFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace plumora {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class StatusFile : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    QTemporaryDir folder;
};

TEST_F(StatusFile, ANewFileHoldsExactlyTheLineAndIsTheOwnersAlone)
{
    appendAutomationStatus(QStringLiteral("scheduled"), path(QStringLiteral("status.log")));
    EXPECT_EQ(contents(path(QStringLiteral("status.log"))), QByteArray("scheduled\n"));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("status.log"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StatusFile, LinesFollowOneAnotherAfterWhatWasThere)
{
    const QString file = path(QStringLiteral("status.log"));
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier\n");
    existing.close();

    appendAutomationStatus(QStringLiteral("starting"), file);
    appendAutomationStatus(QStringLiteral("passed café ✓"), file);

    EXPECT_EQ(contents(file), QByteArray("earlier\nstarting\n") + QStringLiteral("passed café ✓\n").toUtf8());
}

TEST_F(StatusFile, ALineThatCannotBeWrittenIsDropped)
{
    // A missing folder is not made, and a folder in the file's place is left alone.
    appendAutomationStatus(QStringLiteral("scheduled"), path(QStringLiteral("missing/status.log")));
    EXPECT_FALSE(QDir(path(QStringLiteral("missing"))).exists());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("a-folder"))));
    appendAutomationStatus(QStringLiteral("scheduled"), path(QStringLiteral("a-folder")));
    EXPECT_TRUE(QDir(path(QStringLiteral("a-folder"))).isEmpty());
    appendAutomationStatus(QStringLiteral("scheduled"), QString());
}

} // namespace
} // namespace plumora

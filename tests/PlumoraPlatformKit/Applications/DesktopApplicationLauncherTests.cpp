#include "PlumoraPlatformKit/Applications/DesktopApplicationLauncher.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace plumora {
namespace {

using testing::waitForTaskResult;

// Installed entries in a folder of their own, whose program writes its arguments to a file.
class DesktopApplicationLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString recorder = folder.filePath(QStringLiteral("record"));
        write(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.tmp\"\n"
                        "mv \"$(dirname \"$0\")/arguments.tmp\" \"$(dirname \"$0\")/arguments\"\n");
        QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(folder.filePath(QStringLiteral("org.example.Terminal.desktop")),
              "[Desktop Entry]\nType=Application\nName=Terminal\nExec=" + recorder.toUtf8() +
                  " --window %u\n");
        write(folder.filePath(QStringLiteral("broken.desktop")),
              "[Desktop Entry]\nType=Application\nName=Broken\nExec=\"unfinished\n");
    }

    static void write(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QStringList recordedArguments() const
    {
        QFile file(folder.filePath(QStringLiteral("arguments")));
        if (!testing::waitUntil([&] { return file.exists(); }) || !file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    DesktopApplicationLauncher launcher{{folder.path()}};
};

TEST_F(DesktopApplicationLauncherTest, FindsAnEntryByIdOrByNameIgnoringCase)
{
    const LaunchableApplication terminal{QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal")};
    EXPECT_EQ(launcher.application(QStringLiteral("org.example.Terminal")), terminal);
    EXPECT_EQ(launcher.applicationNamed(QStringLiteral("TERMINAL")), terminal);
    EXPECT_EQ(launcher.application(QStringLiteral("../org.example.Terminal")), std::nullopt);
    EXPECT_EQ(launcher.applicationNamed(QStringLiteral("Term")), std::nullopt);
}

TEST_F(DesktopApplicationLauncherTest, StartsTheExecLineWithTheAddressAsOneArgument)
{
    const auto terminal = *launcher.application(QStringLiteral("org.example.Terminal"));
    const QUrl address(QStringLiteral("https://example.com/search?q=a%20b;rm"));
    EXPECT_EQ(waitForTaskResult(launcher.openAddress(address, terminal)), std::nullopt);
    EXPECT_EQ(recordedArguments(), (QStringList{"--window", address.toString(QUrl::FullyEncoded)}));
}

TEST_F(DesktopApplicationLauncherTest, AnEntryThatCannotStartSaysWhy)
{
    const auto broken = *launcher.application(QStringLiteral("broken"));
    EXPECT_TRUE(waitForTaskResult(launcher.open(broken)).has_value());
    const LaunchableApplication gone{QStringLiteral("gone"), QStringLiteral("Gone")};
    EXPECT_TRUE(waitForTaskResult(launcher.open(gone)).has_value());
}

// A program that ends at once with a failure did not open: a browser that refuses to run as
// root, say. One that hands the address to a copy already running and ends cleanly did, and so
// did one still running once the launcher stops watching, which goes on running after it.
TEST_F(DesktopApplicationLauncherTest, AProgramThatEndsAtOnceWithAFailureDidNotOpen)
{
    struct Row
    {
        const char* name;
        const char* script;
        std::optional<QString> failure;
    };
    const Row rows[] = {
        {"refuses", "#!/bin/sh\necho 'Running as root is not supported.' >&2\nexit 1\n",
         QStringLiteral("it stopped as soon as it started (exit code 1)")},
        {"hands over", "#!/bin/sh\nexit 0\n", std::nullopt},
        {"runs", "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/runs.pid\"\nexec sleep 20\n", std::nullopt},
    };
    const auto idOf = [](const Row& row) { return QString::fromLatin1(row.name).replace(u' ', u'-'); };
    for (const Row& row : rows) {
        const QString program = folder.filePath(idOf(row));
        write(program, row.script);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(folder.filePath(idOf(row) + QStringLiteral(".desktop")),
              "[Desktop Entry]\nType=Application\nName=" + idOf(row).toUtf8() + "\nExec=" + program.toUtf8() +
                  " %u\n");
    }
    for (const Row& row : rows) {
        const auto application = launcher.application(idOf(row));
        ASSERT_TRUE(application) << row.name;
        EXPECT_EQ(waitForTaskResult(
                      launcher.openAddress(QUrl(QStringLiteral("https://example.com/")), *application)),
                  row.failure)
            << row.name;
    }
    QFile pidFile(folder.filePath(QStringLiteral("runs.pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t running = pid_t(pidFile.readAll().trimmed().toInt());
    ASSERT_GT(running, 0);
    EXPECT_EQ(::kill(running, 0), 0) << "the program did not go on running";
    ::kill(running, SIGTERM);
}

// The desktop's choice of handler, as xdg-mime reads it from the person's mimeapps.list.
TEST_F(DesktopApplicationLauncherTest, TheSchemesHandlerIsTheDesktopsChoice)
{
    QTemporaryDir config;
    write(config.filePath(QStringLiteral("mimeapps.list")),
          "[Default Applications]\nx-scheme-handler/https=org.example.Terminal.desktop\n"
          "audio/mpeg=org.example.Terminal.desktop\n");
    // xdg-mime only names entries it finds in the data folders' "applications".
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("org.example.Terminal.desktop")),
                            data.filePath(QStringLiteral("applications/org.example.Terminal.desktop"))));
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
    const auto handler = waitForTaskResult(launcher.defaultHandler(QStringLiteral("https")));
    const auto none = waitForTaskResult(launcher.defaultHandler(QStringLiteral("ftp")));
    const auto malformed = waitForTaskResult(launcher.defaultHandler(QStringLiteral("https/../x")));
    const auto player = waitForTaskResult(launcher.defaultApplicationForType(QStringLiteral("audio/mpeg")));
    const auto malformedType =
        waitForTaskResult(launcher.defaultApplicationForType(QStringLiteral("audio/mpeg --help")));
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_DIRS", savedData);
    EXPECT_EQ(handler,
              (LaunchableApplication{QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal")}));
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(malformed, std::nullopt);
    EXPECT_EQ(player, handler) << "a file type's choice is read the same way";
    EXPECT_EQ(malformedType, std::nullopt);
}

} // namespace
} // namespace plumora

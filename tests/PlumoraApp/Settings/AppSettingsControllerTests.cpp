#include "PlumoraApp/Settings/LaunchAtLoginProgram.h"
#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"
#include "PlumoraApp/Settings/SettingsTestParts.h"
#include "PlumoraPlatformKit/FileManager/SimFileManagerReveal.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraServices/Updater/UpdateInstallation.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TemporaryHome.h"
#include "TestSupport/ZipEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace plumora::testing {
namespace {

class SettingsOperations : public ::testing::Test
{
protected:
    // Takes the oldest refresh the spy has seen, waiting for it if it has not landed yet.
    void waitForLaunchAtLoginRefresh()
    {
        ASSERT_TRUE(waitUntil([&] { return !launchAtLoginRefreshes.isEmpty(); }));
        launchAtLoginRefreshes.removeFirst();
    }

    TemporaryHome home;
    SettingsTestParts parts;
    std::shared_ptr<AutostartLaunchAtLogin> autostartEntry =
        std::make_shared<AutostartLaunchAtLogin>(QStringLiteral("/usr/bin/fablewisp"));
    AutostartLaunchAtLogin& autostart = *autostartEntry;
    AppSettingsController controller{AppSettingsParts{.clock = parts.clock,
                                                      .defaults = *parts.defaults,
                                                      .settings = parts.settings,
                                                      .status = parts.status,
                                                      .gate = parts.gate,
                                                      .menu = parts.menu,
                                                      .diagnostics = &parts.diagnostics,
                                                      .permissions = parts.platform.permissions.get(),
                                                      .launchAtLogin = autostartEntry,
                                                      .fileManager = parts.platform.fileManager.get()}};
    // Made with the controller, before any call that starts a refresh.
    QSignalSpy launchAtLoginRefreshes{&controller, &AppSettingsController::launchAtLoginStateRefreshed};
};

// Launch at login: the autostart entry under the user's XDG config folder.

TEST_F(SettingsOperations, LaunchAtLoginWritesTheAutostartEntryAndRemovesItWhenTurnedOff)
{
    const QString entry = QDir(home.path()).filePath(QStringLiteral(".config/autostart/fablewisp.desktop"));
    ASSERT_EQ(QFileInfo(autostart.entryPath()).absoluteFilePath(), QFileInfo(entry).absoluteFilePath());

    controller.setLaunchAtLogin(true);
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Fablewisp will launch when you sign in"));
    waitForLaunchAtLoginRefresh();
    EXPECT_TRUE(parts.settings.launchAtLoginEnabled());
    EXPECT_FALSE(parts.settings.launchAtLoginNeedsApproval());

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=\"/usr/bin/fablewisp\"\n")) << text.toStdString();

    controller.setLaunchAtLogin(false);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Launch at login turned off"));
    waitForLaunchAtLoginRefresh();
    EXPECT_FALSE(parts.settings.launchAtLoginEnabled());
}

TEST_F(SettingsOperations, TurningOnWhileOnWritesNothing)
{
    autostart.registerLoginItem();
    controller.refreshLaunchAtLoginState();
    waitForLaunchAtLoginRefresh();
    QFile::remove(autostart.entryPath());

    controller.setLaunchAtLogin(true);

    EXPECT_FALSE(QFile::exists(autostart.entryPath())) << "no call was needed, so nothing was written";
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Fablewisp will launch when you sign in"));
}

TEST_F(SettingsOperations, SwitchingOnCountsForTheMissionsOnceTheStateSaysItIsOn)
{
    QSignalSpy switchedOn(&controller, &AppSettingsController::launchAtLoginSwitchedOn);

    controller.setLaunchAtLogin(true);
    EXPECT_EQ(switchedOn.count(), 0) << "the refresh that knows it is on has not landed yet";
    waitForLaunchAtLoginRefresh();
    controller.setLaunchAtLogin(true);
    EXPECT_EQ(switchedOn.count(), 1);
    waitForLaunchAtLoginRefresh();
    controller.setLaunchAtLogin(false);
    EXPECT_EQ(switchedOn.count(), 1);
    waitForLaunchAtLoginRefresh();
}

TEST_F(SettingsOperations, AGuestGetsTheSignInSheetAndNoEntry)
{
    parts.gate.unlocked = false;
    controller.setLaunchAtLogin(true);
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    EXPECT_EQ(parts.gate.sheets,
              std::vector<QString>{QStringLiteral("Create an account to manage Fablewisp settings.")});
}

TEST_F(SettingsOperations, AFolderThatCannotBeWrittenReportsTheFailure)
{
    // A file where the autostart folder should be.
    const QString blocked = QDir(home.path()).filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto unwritable = std::make_shared<AutostartLaunchAtLogin>(QStringLiteral("/usr/bin/fablewisp"),
                                                               blocked + QStringLiteral("/autostart"));
    AppSettingsController failing{AppSettingsParts{.clock = parts.clock,
                                                   .defaults = *parts.defaults,
                                                   .settings = parts.settings,
                                                   .status = parts.status,
                                                   .gate = parts.gate,
                                                   .menu = parts.menu,
                                                   .launchAtLogin = unwritable}};
    failing.setLaunchAtLogin(true);
    EXPECT_TRUE(parts.status.statusMessage().startsWith(QStringLiteral("Launch at login failed: ")))
        << parts.status.statusMessage().toStdString();
}

TEST_F(SettingsOperations, AnEntryTheUserSwitchedOffCountsAsNotRegistered)
{
    autostart.registerLoginItem();
    QFile file(autostart.entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_EQ(autostart.status(), LaunchAtLoginStatus::notRegistered);
}

TEST(AutostartEntry, QuotesTheProgramPathAsTheDesktopEntryFormatAsks)
{
    const QByteArray entry =
        AutostartLaunchAtLogin::desktopEntry(QStringLiteral("/opt/my app/100% \"fw\"/bin"));
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my app/100%% \\\\\"fw\\\\\"/bin\"\n")) << entry.toStdString();
}

TEST_F(SettingsOperations, TheFirstRunRegistersOnceOnly)
{
    controller.registerLaunchAtLoginIfFirstRun();
    EXPECT_TRUE(QFile::exists(autostart.entryPath()));
    EXPECT_EQ(parts.defaults->boolean(QString::fromUtf8(AppSettingsController::launchAtLoginConfiguredKey)),
              std::optional<bool>(true));
    autostart.unregisterLoginItem();
    controller.registerLaunchAtLoginIfFirstRun();
    EXPECT_FALSE(QFile::exists(autostart.entryPath())) << "the user's later choice stands";
}

// Whatever an earlier run stored under the key, false or a value of another type, the first run
// is over: the entry the person removed stays removed.
TEST_F(SettingsOperations, AnyStoredFirstRunMarkRegistersNothing)
{
    const QString key = QString::fromUtf8(AppSettingsController::launchAtLoginConfiguredKey);
    const std::vector<std::function<void()>> marks = {
        [&] { parts.defaults->setBoolean(key, false); },
        [&] { parts.defaults->setString(key, QStringLiteral("yes")); },
        [&] { parts.defaults->setInteger(key, 0); },
    };
    for (const auto& mark : marks) {
        mark();
        controller.registerLaunchAtLoginIfFirstRun();
        EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    }
}

// A run that is not installed (a build tree, a loose copy) has no program to register.
class UninstalledLaunchAtLogin : public SettingsOperations
{
protected:
    std::shared_ptr<AutostartLaunchAtLogin> uninstalled =
        std::make_shared<AutostartLaunchAtLogin>(std::nullopt);
    AppSettingsController fromBuildTree{AppSettingsParts{.clock = parts.clock,
                                                         .defaults = *parts.defaults,
                                                         .settings = parts.settings,
                                                         .status = parts.status,
                                                         .gate = parts.gate,
                                                         .menu = parts.menu,
                                                         .launchAtLogin = uninstalled}};
};

TEST_F(UninstalledLaunchAtLogin, TheFirstRunWritesNoEntryAndLeavesTheFirstRunToTheInstalledProgram)
{
    EXPECT_EQ(uninstalled->status(), LaunchAtLoginStatus::notFound);
    fromBuildTree.registerLaunchAtLoginIfFirstRun();
    EXPECT_FALSE(QFile::exists(uninstalled->entryPath()));
    EXPECT_FALSE(
        parts.defaults->boolean(QString::fromUtf8(AppSettingsController::launchAtLoginConfiguredKey)));

    // The installed program's first run, with the same defaults, still registers.
    controller.registerLaunchAtLoginIfFirstRun();
    EXPECT_TRUE(QFile::exists(autostart.entryPath()));
}

TEST_F(UninstalledLaunchAtLogin, TurningItOnSaysWhyAndWritesNothing)
{
    fromBuildTree.setLaunchAtLogin(true);
    EXPECT_FALSE(QFile::exists(uninstalled->entryPath()));
    EXPECT_EQ(parts.status.statusMessage(),
              QStringLiteral("Launch at login failed: only an installed Fablewisp can open at login, not a "
                             "build folder or a loose copy"));
    EXPECT_FALSE(parts.settings.launchAtLoginEnabled());
}

// Which program a login item starts, decided from where the running program lives.
class LaunchProgramLayout : public ::testing::Test
{
protected:
    // Makes an executable file at `relative` below the temporary folder and answers its path.
    QString program(const QString& relative)
    {
        const QString path = root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return QFileInfo(path).canonicalFilePath();
    }
    void touch(const QString& relative)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void userInstall(const QString& appRoot, int build)
    {
        program(QStringLiteral("%1/versions/%2/bin/fablewisp").arg(appRoot).arg(build));
        ASSERT_TRUE(
            QFile::link(QStringLiteral("versions/%1").arg(build), root.filePath(appRoot + "/current")));
    }

    TemporaryHome home;
    QDir root{home.path()};
};

TEST_F(LaunchProgramLayout, AUserInstallRegistersItsLauncherThroughCurrent)
{
    userInstall(QStringLiteral("app"), 12);
    const QString running = root.filePath(QStringLiteral("app/versions/12/bin/fablewisp"));
    EXPECT_EQ(launchAtLoginProgram(running),
              std::optional<QString>(QDir(home.path()).canonicalPath() + "/app/current/bin/fablewisp"));
    // Run through the launcher itself, the answer is the same.
    EXPECT_EQ(launchAtLoginProgram(root.filePath(QStringLiteral("app/current/bin/fablewisp"))),
              launchAtLoginProgram(running));
}

TEST_F(LaunchProgramLayout, ABuildTreeOrALooseCopyRegistersNothing)
{
    touch(QStringLiteral("checkout/build/dev/CMakeCache.txt"));
    EXPECT_EQ(launchAtLoginProgram(program(QStringLiteral("checkout/build/dev/bin/fablewisp"))),
              std::nullopt);
    EXPECT_EQ(launchAtLoginProgram(program(QStringLiteral("Downloads/fablewisp"))), std::nullopt);
    // Even in the user install's layout, a build tree stays a build tree.
    touch(QStringLiteral("staged/CMakeCache.txt"));
    userInstall(QStringLiteral("staged/app"), 3);
    EXPECT_EQ(launchAtLoginProgram(root.filePath(QStringLiteral("staged/app/versions/3/bin/fablewisp"))),
              std::nullopt);
    // This test program runs from the project's build tree.
    EXPECT_TRUE(isInsideCMakeBuildTree(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(launchAtLoginProgram(QCoreApplication::applicationFilePath()), std::nullopt);
}

TEST(LaunchProgram, APackagedProgramRegistersItselfAndNothingElseDoes)
{
    const QString packaged = QStringLiteral("/usr/bin/fablewisp");
    EXPECT_EQ(
        launchAtLoginProgram(UpdateInstallation::announceOnly(UpdateInstallKind::packageManaged), packaged),
        std::optional<QString>(packaged));
    EXPECT_EQ(launchAtLoginProgram(UpdateInstallation::announceOnly(UpdateInstallKind::developmentBuild),
                                   QStringLiteral("/home/ada/fablewisp/fablewisp")),
              std::nullopt);
    EXPECT_EQ(launchAtLoginProgram(UpdateInstallation::announceOnly(UpdateInstallKind::packageManaged), {}),
              std::nullopt);
}

// Diagnostics: the folder and the archive.

TEST_F(SettingsOperations, ExportWritesTheNamedZipAndShowsIt)
{
    const QString name = controller.defaultDiagnosticsExportName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Fablewisp-Diagnostics-\\d{8}-\\d{6}\\.zip$"))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    const QString destination = QDir(home.path()).filePath(name);
    parts.status.setStatusMessage(QString());

    controller.exportDiagnosticsBundle(QUrl::fromLocalFile(destination));

    ASSERT_TRUE(waitUntil([&] { return !parts.status.statusMessage().isEmpty(); }));
    ASSERT_TRUE(QFile::exists(destination));
    EXPECT_FALSE(readZipEntries(destination).empty());
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Exported diagnostics bundle"));
    ASSERT_EQ(parts.sim.fileManager->revealed().size(), 1u);
    EXPECT_EQ(parts.sim.fileManager->revealed()[0], QStringList{destination});
    const auto entries = parts.diagnosticsEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().message, QStringLiteral("Exported diagnostics bundle"));
    EXPECT_EQ(entries.back().metadata.value(QStringLiteral("path")).toString(), destination);
}

TEST_F(SettingsOperations, ACancelledSaveDialogWritesAnInfoEventWithoutMetadata)
{
    controller.exportDiagnosticsBundle(QUrl());
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Diagnostics export cancelled"));
    const auto entries = parts.diagnosticsEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, QStringLiteral("info"));
    EXPECT_EQ(entries[0].message, QStringLiteral("Cancelled diagnostics export"));
    EXPECT_TRUE(entries[0].metadata.isEmpty());
}

TEST_F(SettingsOperations, AnExportThatFailsIsReportedAndLeavesNoArchive)
{
    const QString destination = QDir(home.path()).filePath(QStringLiteral("missing-folder/out.zip"));
    parts.status.setStatusMessage(QString());
    controller.exportDiagnosticsBundle(QUrl::fromLocalFile(destination));
    ASSERT_TRUE(waitUntil([&] { return !parts.status.statusMessage().isEmpty(); }));
    EXPECT_EQ(parts.status.statusMessage(),
              QStringLiteral("Fablewisp couldn't export the diagnostics bundle"));
    EXPECT_TRUE(parts.sim.fileManager->revealed().empty());
    ASSERT_FALSE(parts.errorReporting.reports.empty());
    EXPECT_EQ(parts.errorReporting.reports.back().message,
              QStringLiteral("Failed to export diagnostics bundle"));
}

// A journal that takes its time over the archive: the main thread's loop keeps turning while it
// is written, and the outcome is reported only once it is there.
TEST_F(SettingsOperations, ExportWritesOffTheMainThreadAndReportsWhenTheArchiveIsDone)
{
    std::atomic<bool> slow = false;
    QTemporaryDir slowRoot;
    const AppPaths slowPaths = AppPaths::underRoot(slowRoot.path());
    PlumoraDiagnosticsStore slowStore(slowPaths, nullptr, {.now = [&slow] {
                                          if (slow)
                                              std::this_thread::sleep_for(std::chrono::milliseconds(400));
                                          return QDateTime::currentDateTimeUtc();
                                      }});
    slowStore.startSession();
    AppSettingsController exporting{AppSettingsParts{.clock = parts.clock,
                                                     .defaults = *parts.defaults,
                                                     .settings = parts.settings,
                                                     .status = parts.status,
                                                     .gate = parts.gate,
                                                     .menu = parts.menu,
                                                     .diagnostics = &slowStore,
                                                     .fileManager = parts.platform.fileManager.get()}};
    QTemporaryDir folder;
    const QString destination = folder.filePath(QStringLiteral("bundle.zip"));
    slow = true;
    parts.status.setStatusMessage(QString());

    exporting.exportDiagnosticsBundle(QUrl::fromLocalFile(destination));
    EXPECT_TRUE(parts.status.statusMessage().isEmpty()) << "reported before the archive was written";
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(20);
    ASSERT_TRUE(waitUntil([&] { return !parts.status.statusMessage().isEmpty(); }));
    EXPECT_GE(turns, 5) << "the main thread waited for the archive";
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Exported diagnostics bundle"));
    EXPECT_FALSE(readZipEntries(destination).empty());
    ASSERT_EQ(parts.sim.fileManager->revealed().size(), 1u);
    EXPECT_EQ(parts.sim.fileManager->revealed()[0], QStringList{destination});
    slow = false;
}

TEST_F(SettingsOperations, RevealCreatesTheMissingFolderFirst)
{
    const QString root = parts.diagnostics.diagnosticsRootURL();
    ASSERT_TRUE(QDir(root).removeRecursively());
    controller.revealDiagnosticsFolder();
    EXPECT_TRUE(QFileInfo(root).isDir());
    ASSERT_EQ(parts.sim.fileManager->revealed().size(), 1u);
    EXPECT_EQ(parts.sim.fileManager->revealed()[0], QStringList{root});
    EXPECT_EQ(parts.status.statusMessage(), QStringLiteral("Revealed diagnostics folder"));
}

// Cloud context sharing.

TEST_F(SettingsOperations, CloudContextSharingIsStoredAndReported)
{
    controller.setCloudContextSharing(false);
    EXPECT_FALSE(parts.settings.cloudContextSharingEnabled());
    EXPECT_EQ(parts.defaults->boolean(QStringLiteral("plumora.cloudContextSharingEnabled")),
              std::optional<bool>(false));
    EXPECT_EQ(parts.status.statusMessage(),
              QStringLiteral("Fablewisp will keep cloud replies context-blind"));
    // A restart reads it back.
    const AppSettingsModel restored({.defaults = *parts.defaults});
    EXPECT_FALSE(restored.cloudContextSharingEnabled());

    parts.status.setStatusMessage(QString());
    controller.setCloudContextSharing(true);
    controller.setCloudContextSharing(true);
    EXPECT_EQ(parts.status.statusMessage(),
              QStringLiteral("Fablewisp can use your visible context in cloud replies"));

    parts.gate.unlocked = false;
    controller.setCloudContextSharing(false);
    EXPECT_TRUE(parts.settings.cloudContextSharingEnabled());
    EXPECT_EQ(parts.gate.sheets.back(), QStringLiteral("Create an account to change context-aware replies."));
}

} // namespace
} // namespace plumora::testing

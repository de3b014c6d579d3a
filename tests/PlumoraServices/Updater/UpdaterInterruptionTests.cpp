#include "PlumoraServices/Updater/UpdateInstallation.h"
#include "PlumoraServices/Updater/UpdaterTestArtifacts.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <unistd.h>

namespace plumora {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::waitUntil;

// Rounds of kills over the stages before the switch, five kills each.
constexpr int killRounds = 10;

// The updater runs in a child process that is killed at one stage after another, over the same
// install. After every kill the version `current` names must be complete and start; a last,
// uninterrupted run must still finish the update.
class UpdaterInterruption : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::writeUpdateTestVersion(installation.versionFolder(1), 1);
        ASSERT_EQ(::symlink("versions/1", QFile::encodeName(installation.currentLink()).constData()), 0);
        // Enough files that unpacking takes a while, so a kill can land in the middle of it.
        const QByteArray artifact = testing::makeUpdateTestArchive(testing::updateTestVersionEntries(2, 400));
        server.on("GET", "/feed.json",
                  ScriptedReply::json(testing::signUpdateFeed(
                      Json{{"version", "0.2.0"},
                           {"build", 2},
                           {"url", "fablewisp-2.tar.gz"},
                           {"length", artifact.size()},
                           {"signature", key.sign(artifact).toBase64().toStdString()}},
                      key)));
        server.on(
            "GET", "/fablewisp-2.tar.gz",
            ScriptedReply::text(artifact, 200, "application/gzip").afterDelay(std::chrono::milliseconds(50)));
    }

    // Runs the child until it prints `killAt` and `killWhen` holds, then lets it run `delay`
    // longer and kills it; or until it ends. Answers what it printed.
    QByteArray runChild(const QByteArray& killAt, const std::function<bool()>& killWhen = {},
                        std::chrono::milliseconds delay = {})
    {
        QProcess child;
        QByteArray printed;
        QObject::connect(&child, &QProcess::readyReadStandardOutput,
                         [&] { printed += child.readAllStandardOutput(); });
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(PLUMORA_UPDATER_INTERRUPTION_CHILD),
                    {server.url(QStringLiteral("/feed.json")).toString(), installation.root(),
                     QString::fromLatin1(key.publicKey().toBase64()), QStringLiteral("1")});
        const auto ended = [&] { return child.state() == QProcess::NotRunning; };
        if (!killAt.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return ended() || printed.split('\n').contains(killAt); },
                                  std::chrono::seconds(30)));
            if (killWhen) {
                EXPECT_TRUE(waitUntil([&] { return ended() || killWhen(); }, std::chrono::seconds(30)));
            }
            QElapsedTimer since;
            since.start();
            waitUntil([&] { return ended() || since.hasExpired(delay.count()); }, std::chrono::seconds(30));
            child.kill();
        }
        EXPECT_TRUE(waitUntil(ended, std::chrono::seconds(30)));
        printed += child.readAllStandardOutput();
        return printed;
    }

    // Files unpacked so far into the half-made version folder in staging/.
    int unpackedFiles() const
    {
        int count = 0;
        QDirIterator files(installation.stagingFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            count += files.filePath().contains(QLatin1String("/unpacked-")) ? 1 : 0;
        }
        return count;
    }

    // The build `current` names is complete, and its program starts and says which it is.
    void expectCurrentVersionStarts(const std::string& when)
    {
        SCOPED_TRACE(when);
        const std::optional<std::int64_t> build = installation.currentBuild();
        ASSERT_TRUE(build.has_value());
        EXPECT_NO_THROW(UpdateInstallation::checkVersionFolder(installation.versionFolder(*build), *build));
        QProcess program;
        program.start(installation.launcherPath(), {});
        ASSERT_TRUE(program.waitForFinished(5000));
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray::number(*build));
    }

    QTemporaryDir home;
    UpdateInstallation installation = UpdateInstallation::userInstall(home.filePath(QStringLiteral("app")));
    LoopbackServer server;
    testing::UpdateTestSigningKey key;
};

TEST_F(UpdaterInterruption, TheCurrentVersionAlwaysStartsAndALaterRunFinishes)
{
    struct KillPoint
    {
        QByteArray stage;
        int unpackedAtLeast = 0; // for "verifying": wait until unpacking has got this far
        std::chrono::milliseconds delay{0};
    };
    // The stages before the switch round after round (each run starts over), each kill at a
    // random moment after its stage began and, while verifying, a random way into unpacking;
    // then the switch and the relaunch.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> delayMs(0, 30);
    std::uniform_int_distribution<int> unpacked(1, 399);
    std::vector<KillPoint> killPoints;
    for (int round = 0; round < killRounds; ++round) {
        for (const char* stage : {"checking", "downloading", "verifying", "installed"})
            killPoints.push_back({stage, 0, std::chrono::milliseconds(delayMs(random))});
        killPoints.push_back({"verifying", unpacked(random), std::chrono::milliseconds(delayMs(random))});
    }
    killPoints.push_back({"switched"});
    killPoints.push_back({"relaunching"});

    for (const KillPoint& point : killPoints) {
        const std::function<bool()> farEnough = [&] { return unpackedFiles() >= point.unpackedAtLeast; };
        runChild(point.stage, point.unpackedAtLeast > 0 ? farEnough : std::function<bool()>(), point.delay);
        expectCurrentVersionStarts(QStringLiteral("killed at %1 (%2 unpacked, %3 ms on)")
                                       .arg(point.stage)
                                       .arg(point.unpackedAtLeast)
                                       .arg(point.delay.count())
                                       .toStdString());
    }

    const QByteArray printed = runChild({});
    // The last run relaunched into the new version, which printed its build.
    EXPECT_EQ(printed.trimmed().split('\n').last(), "2") << printed.toStdString();
    EXPECT_EQ(installation.currentBuild(), 2);
    expectCurrentVersionStarts("after the uninterrupted run");
    EXPECT_EQ(
        QDir(installation.stagingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

} // namespace
} // namespace plumora

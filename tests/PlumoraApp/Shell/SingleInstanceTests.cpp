#include "PlumoraApp/Shell/SingleInstance.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plumora {
namespace {

using testing::waitUntil;

// A running instance on a socket in a temporary folder: it holds the lock and listens.
class SingleInstanceTest : public ::testing::Test
{
protected:
    // Listening with the shell ready, unless `shellReady` is false (a start-up still running).
    void becomeTheRunningInstance(bool shellReady = true)
    {
        ASSERT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::running);
        ASSERT_TRUE(server.listen());
        if (shellReady)
            server.shellIsReady();
    }

    // A later launch with these arguments, in a process of its own; answers its exit code.
    // `patienceMs` is how long it waits for the running instance (the program's own 5 s when 0).
    int launchAgain(const QStringList& arguments, int patienceMs = 0)
    {
        QStringList helperArguments{socketPath};
        if (patienceMs > 0)
            helperArguments =
                QStringList{QStringLiteral("--patience-ms"), QString::number(patienceMs)} + helperArguments;
        QProcess process;
        process.start(QStringLiteral(PLUMORA_SECOND_LAUNCH_HELPER), helperArguments + arguments);
        // The running instance answers from this event loop, so the wait must keep it turning.
        if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(10)))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    QTemporaryDir folder;
    QString socketPath = folder.path() + QStringLiteral("/fablewisp-instance");
    VirtualClock clock;
    SingleInstanceLock lock{socketPath};
    SingleInstanceServer server{clock, socketPath};
    QSignalSpy links{&server, &SingleInstanceServer::linkReceived};
    QSignalSpy showRequests{&server, &SingleInstanceServer::showMenuPanelRequested};
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsItsLinkOverAndEnds)
{
    becomeTheRunningInstance();
    const QString link = QStringLiteral("fablewisp://auth-callback?code=abc");
    EXPECT_EQ(launchAgain({QStringLiteral("--runtime"), QStringLiteral("local"), link}), 0);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), link);
    EXPECT_EQ(showRequests.count(), 0);
}

TEST_F(SingleInstanceTest, ALaterLaunchWithoutALinkAsksForThePanel)
{
    becomeTheRunningInstance();
    EXPECT_EQ(launchAgain({}), 0);
    EXPECT_EQ(showRequests.count(), 1);
    EXPECT_EQ(links.count(), 0);
}

TEST_F(SingleInstanceTest, OnlyTheUserCanReachTheSocket)
{
    becomeTheRunningInstance();
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(socketPath).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0077, 0u) << std::oct << (status.st_mode & 0777);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedInstanceDoesNotBlockStartUp)
{
    // A bound socket file that nobody listens on any more.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(socketPath));

    becomeTheRunningInstance();
    EXPECT_EQ(launchAgain({QStringLiteral("fablewisp://shop-callback?status=cancelled")}), 0);
    EXPECT_EQ(links.count(), 1);
}

TEST_F(SingleInstanceTest, ALockLeftByACrashedInstanceIsTakenOver)
{
    QProcess crashed;
    crashed.start(QStringLiteral(PLUMORA_SECOND_LAUNCH_HELPER),
                  {QStringLiteral("--lock-and-vanish"), socketPath});
    ASSERT_TRUE(crashed.waitForFinished(10000));
    ASSERT_EQ(crashed.exitCode(), 0);
    ASSERT_TRUE(QFileInfo::exists(socketPath + QStringLiteral(".lock")));

    EXPECT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::running);
}

TEST_F(SingleInstanceTest, ALaunchWhileNoneRunsStartsTheProgram)
{
    EXPECT_EQ(launchAgain({QStringLiteral("fablewisp://auth-callback?code=abc")}), 3);
}

TEST_F(SingleInstanceTest, ARunningInstanceThatNeverListensFailsTheLaterLaunch)
{
    ASSERT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::running); // but no server
    // A short wait instead of the program's 5 s: the length changes nothing in how it gives up.
    EXPECT_EQ(launchAgain({}, 200), 1);
}

// The running instance listens from its first moments, long before its shell can act: a later
// launch is answered at once, and what it asked happens once the shell is ready, in order.
TEST_F(SingleInstanceTest, ALaunchDuringAStartUpIsAnsweredAndActedOnOnceTheShellIsReady)
{
    becomeTheRunningInstance(false);
    QStringList delivered;
    QObject::connect(&server, &SingleInstanceServer::linkReceived,
                     [&](const QString& link) { delivered.append(link); });
    QObject::connect(&server, &SingleInstanceServer::showMenuPanelRequested,
                     [&] { delivered.append(QStringLiteral("show")); });
    const QString link = QStringLiteral("fablewisp://auth-callback?code=abc");
    EXPECT_EQ(launchAgain({link}), 0) << "a launch during the start-up was not answered";
    EXPECT_EQ(launchAgain({}), 0);
    EXPECT_TRUE(delivered.isEmpty()) << "acted on before the shell was ready";

    server.shellIsReady();
    EXPECT_EQ(delivered, QStringList({link, QStringLiteral("show")}));
    EXPECT_EQ(launchAgain({}), 0);
    EXPECT_EQ(delivered.size(), 3) << "a request after the start-up waits for nothing";
}

// Listening but never turning its event loop, as a hung instance: the later launch gives up.
TEST_F(SingleInstanceTest, AnInstanceThatIsHungFailsTheLaterLaunch)
{
    becomeTheRunningInstance();
    QProcess process;
    process.start(QStringLiteral(PLUMORA_SECOND_LAUNCH_HELPER),
                  {QStringLiteral("--patience-ms"), QStringLiteral("300"), socketPath});
    // Waits without running this thread's event loop, so the server reads nothing.
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(showRequests.count(), 0);
}

TEST_F(SingleInstanceTest, RefusesRequestsThatAreTooLongOrUnknownWithoutAnswering)
{
    becomeTheRunningInstance();
    struct Request
    {
        const char* name;
        QByteArray bytes;
    };
    const Request requests[] = {
        {"overLongWithoutEnd", "open fablewisp://auth-callback?code=" + QByteArray(4096, 'a')},
        {"overLongLine", "open fablewisp://auth-callback?code=" + QByteArray(4096, 'a') + '\n'},
        {"unknownCommand", "delete everything\n"},
    };
    for (const Request& request : requests) {
        QLocalSocket client;
        client.connectToServer(socketPath);
        ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }))
            << request.name;
        client.write(request.bytes);
        EXPECT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }))
            << request.name;
        EXPECT_EQ(client.readAll(), QByteArray()) << request.name;
    }
    EXPECT_EQ(links.count(), 0);
    EXPECT_EQ(showRequests.count(), 0);
}

TEST_F(SingleInstanceTest, DropsAClientThatNeverFinishesItsRequest)
{
    becomeTheRunningInstance();
    QLocalSocket client;
    client.connectToServer(socketPath);
    ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    client.write("open fablewisp://auth");
    ASSERT_TRUE(waitUntil([&] { return clock.pendingTimerCount() == 1; }));
    clock.advance(seconds(4.9));
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(client.state(), QLocalSocket::ConnectedState);
    clock.advance(seconds(0.1));
    EXPECT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
}

struct LinkArgumentCase
{
    const char* name;
    QStringList arguments;
    QString link;
};

TEST(SingleInstanceLinkArgument, FindsTheLinkAmongTheOptions)
{
    const LinkArgumentCase cases[] = {
        {"none", {QStringLiteral("fablewisp")}, {}},
        {"alone",
         {QStringLiteral("fablewisp"), QStringLiteral("fablewisp://auth-callback")},
         QStringLiteral("fablewisp://auth-callback")},
        {"afterAnOptionWithItsValue",
         {QStringLiteral("fablewisp"), QStringLiteral("--runtime"), QStringLiteral("bundled"),
          QStringLiteral("fablewisp://shop-callback")},
         QStringLiteral("fablewisp://shop-callback")},
        {"optionsOnly", {QStringLiteral("fablewisp"), QStringLiteral("--runtime=local")}, {}},
        {"afterDoubleDash",
         {QStringLiteral("fablewisp"), QStringLiteral("--"), QStringLiteral("-odd:link")},
         QStringLiteral("-odd:link")},
    };
    for (const LinkArgumentCase& each : cases)
        EXPECT_EQ(SingleInstance::linkArgument(each.arguments), each.link) << each.name;
}

} // namespace
} // namespace plumora

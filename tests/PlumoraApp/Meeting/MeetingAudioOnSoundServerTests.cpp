#include "PlumoraApp/Meeting/AudioProcessActivityMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioProcessActivitySource.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();

// A private sound server, a folder of installed applications holding Zoom's, and `pacat`
// playing silence under the name a meeting application gives its streams.
class MeetingAudioOnSoundServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        if (!PrivatePulseServer::shared(&error))
            GTEST_SKIP() << error.toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("pacat")).isEmpty())
            GTEST_SKIP() << "pacat is not installed";
        QFile entry(applications.filePath(QStringLiteral("Zoom.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Zoom Workplace\nExec=zoom\n");
    }

    void TearDown() override
    {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
    }

    void play(const char* binary)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_PROP"),
                           QStringLiteral("application.name=Meeting application.process.binary=%1")
                               .arg(QString::fromLatin1(binary)));
        player.setProcessEnvironment(environment);
        player.start(QStringLiteral("pacat"),
                     {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("/dev/zero")});
        ASSERT_TRUE(player.waitForStarted());
    }

    QTemporaryDir applications;
    QProcess player;
};

TEST_F(MeetingAudioOnSoundServer, APlayingMeetingApplicationIsReportedRunningThenStopped)
{
    auto index = std::make_shared<DesktopFileIndex>(QStringList{applications.path()});
    DesktopAudioProcessActivitySource source(index);
    AudioProcessActivityMonitor monitor(source);
    const auto stream = monitor.start();
    std::vector<AudioProcessEvent> events;
    // Goes first: the monitor finishes its stream when it goes, after `events`.
    QObject reading;
    QObject::connect(stream.get(), &AudioProcessEventStream::changed, &reading, [&] {
        while (auto event = stream->takeNext())
            events.push_back(*event);
    });

    play("zoom");
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); })) << "no running event";
    EXPECT_EQ(events[0], (AudioProcessEvent{QStringLiteral("us.zoom"), true}));
    const std::vector<std::int64_t> processes = monitor.processIDs(QStringLiteral("us.zoom"));
    EXPECT_EQ(processes, std::vector<std::int64_t>{player.processId()});

    player.kill();
    player.waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; })) << "no stopped event";
    EXPECT_EQ(events[1], (AudioProcessEvent{QStringLiteral("us.zoom"), false}));
}

TEST_F(MeetingAudioOnSoundServer, OtherProgramsAreNotFollowed)
{
    auto index = std::make_shared<DesktopFileIndex>(QStringList{applications.path()});
    DesktopAudioProcessActivitySource source(index);
    AudioProcessActivityMonitor monitor(source);
    const auto stream = monitor.start();

    play("rhythmbox");
    ASSERT_TRUE(waitUntil([&] {
        for (const AudioProcessStream& audio : source.streams())
            if (audio.identity == QLatin1String("rhythmbox"))
                return true;
        return false;
    }));
    EXPECT_FALSE(stream->hasPending());
    EXPECT_TRUE(monitor.activeBundles().isEmpty());
}

} // namespace
} // namespace plumora::testing

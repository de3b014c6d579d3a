#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestMain.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace plumora::testing {
namespace {

// Other tests of the program may touch audio first: the server must be up before them.
PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();

// The microphone and device facts against a private sound server whose default source is a
// silent null source.
class SpeechInputOnSoundServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        if (!PrivatePulseServer::shared(&error))
            GTEST_SKIP() << error.toStdString();
    }
};

TEST_F(SpeechInputOnSoundServer, CaptureDeliversBlocksOfTheTapsSizeOnItsOwnThread)
{
    const DesktopAudioDeviceInfo devices;
    DesktopAudioCapture capture(devices);
    auto stream = capture.makeStream();
    EXPECT_EQ(stream->inputFormat(), (AudioCaptureFormat{16000, 1}));
    std::mutex lock;
    std::vector<qint64> frames;
    bool onMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    stream->installTap(1024, [&](const AudioSampleBlock& block) {
        std::lock_guard guard(lock);
        frames.push_back(block.frameCount);
        onMainThread = onMainThread || std::this_thread::get_id() == mainThread;
    });
    stream->start();
    EXPECT_TRUE(stream->isRunning());
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard guard(lock);
        return frames.size() >= 3;
    }));
    stream->stop();
    EXPECT_FALSE(stream->isRunning());
    std::lock_guard guard(lock);
    EXPECT_EQ(frames[0], 1024);
    EXPECT_FALSE(onMainThread);
}

TEST_F(SpeechInputOnSoundServer, DefaultInputIsTheNullSourceAttachedVirtually)
{
    DesktopAudioDeviceInfo devices;
    EXPECT_TRUE(devices.hasDefaultInputDevice());
    ASSERT_TRUE(waitUntil([&] { return devices.defaultInputDeviceID().has_value(); }));
    const auto facts = devices.inputDeviceFacts(*devices.defaultInputDeviceID());
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->transport, QStringLiteral("virtual"));
    EXPECT_EQ(facts->name, QStringLiteral("PlumoraTestMicrophone"));
    EXPECT_EQ(devices.inputDeviceFacts(9999), std::nullopt);
}

// What pactl answers on the private server; none when it fails.
std::optional<QString> pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number the server gives the source named `name`; empty when it has none.
QString sourceIndex(const QString& name)
{
    const QString listing =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")})
            .value_or(QString());
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        const QStringList columns = line.split(QLatin1Char('\t'));
        if (columns.size() > 1 && columns[1] == name)
            return columns[0];
    }
    return {};
}

// A headset plugged in after the microphone: the desktop makes it the default source, and the
// capture records from it rather than from the first source the server lists.
TEST_F(SpeechInputOnSoundServer, CaptureRecordsFromTheDefaultSourceNotTheFirstListed)
{
    const QString headset = QStringLiteral("plumora_test_headset");
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                  QStringLiteral("source_name=") + headset})
                               .value_or(QString())
                               .trimmed();
    ASSERT_FALSE(module.isEmpty()) << "the headset could not be added";
    ASSERT_TRUE(pactl({QStringLiteral("set-default-source"), headset}));
    const auto restore = qScopeGuard([&] {
        pactl({QStringLiteral("set-default-source"),
               QString::fromLatin1(PrivatePulseServer::microphoneSource)});
        pactl({QStringLiteral("unload-module"), module});
    });
    const DesktopAudioDeviceInfo devices;
    const auto listed = [&] {
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            if (device.id() == headset.toUtf8())
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return devices.defaultInputDeviceName() == headset && listed(); }))
        << "the server's default did not become the headset";

    DesktopAudioCapture capture(devices);
    auto stream = capture.makeStream();
    stream->installTap(1024, [](const AudioSampleBlock&) {});
    stream->start();
    const QString recording = QStringLiteral("Source: ") + sourceIndex(headset) + QLatin1Char('\n');
    const QString ownProcess =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(waitUntil([&] {
        const QString outputs =
            pactl({QStringLiteral("list"), QStringLiteral("source-outputs")}).value_or(QString());
        for (const QString& output : outputs.split(QStringLiteral("Source Output #")))
            if (output.contains(ownProcess) && output.contains(recording))
                return true;
        return false;
    })) << "the capture does not record from the headset";
    stream->stop();
}

} // namespace
} // namespace plumora::testing

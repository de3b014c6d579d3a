#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraServices/Voice/ElevenLabsAgentAudioGraph.h"

#include "AgentAudioTestSupport.h"
#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/TestMain.h"
#include "VoiceDiagnosticsSink.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Other tests of the program may touch audio first: the server must be up before them.
PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();

// The conversation's audio on a real sound server: a null sink as the speaker, a silent null
// source as the microphone.
TEST(AgentAudioOnSoundServer, PlaysTheAgentAndSendsEchoCancelledMicrophoneAudio)
{
    QString error;
    if (!PrivatePulseServer::shared(&error))
        GTEST_SKIP() << error.toStdString();
    RealClock clock;
    const DesktopAudioDeviceInfo devices;
    DesktopAudioCapture capture(devices);
    DesktopAudioOutput output(&clock);
    VoiceDiagnostics diagnostics;
    ElevenLabsAgentAudioGraph graph(
        {.capture = capture, .output = output, .clock = clock, .diagnostics = &diagnostics.store()});
    RecordingAgentAudioSink sink;

    graph.start(sink);
    ASSERT_TRUE(graph.play(tonePcm16(22050, 22050), 22050)); // a second at espeak-ng's rate
    // The microphone's audio leaves the canceller in whole 10 ms blocks (a raw block would be
    // the 1,024 captured frames).
    EXPECT_TRUE(waitUntil([&] { return sink.chunkBytes() >= 16000; }, std::chrono::seconds(10)))
        << sink.chunkBytes() << " bytes";
    for (const QByteArray& chunk : sink.chunks)
        EXPECT_EQ(chunk.size() % 320, 0);
    const auto events = diagnostics.events();
    for (const VoiceDiagnosticsEvent& event : events)
        EXPECT_NE(event.message, QStringLiteral("aec_init_failed"));
    graph.stop();
    EXPECT_FALSE(graph.isRunning());
}

} // namespace
} // namespace plumora::testing

#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalUtteranceDetector.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraServices/Voice/VoiceConversationAudioGraph.h"

#include "AgentAudioTestSupport.h"
#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/TestMain.h"
#include "VoiceDiagnosticsSink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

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
    VoiceConversationAudioGraph graph(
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

// A room on the private server while it lives: what the speaker plays, the microphone hears
// `delayMs` later and `attenuationDb` down (a loopback from the speaker's monitor into the sink
// the microphone listens to).
class SpeakerHeardByTheMicrophone
{
public:
    SpeakerHeardByTheMicrophone(int delayMs, double attenuationDb)
    {
        m_module =
            pactl({QStringLiteral("load-module"), QStringLiteral("module-loopback"),
                   QStringLiteral("source=%1.monitor").arg(QLatin1String(PrivatePulseServer::speakerSink)),
                   QStringLiteral("sink=%1").arg(QLatin1String(PrivatePulseServer::microphoneSink)),
                   QStringLiteral("latency_msec=%1").arg(delayMs), QStringLiteral("source_dont_move=true"),
                   QStringLiteral("sink_dont_move=true"), QStringLiteral("adjust_time=0")});
        const QString inputs = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
        for (const QString& input : inputs.split(QStringLiteral("Sink Input #")))
            if (!m_module.isEmpty() && input.contains(QStringLiteral("Owner Module: %1\n").arg(m_module)))
                m_input = input.section(QLatin1Char('\n'), 0, 0).trimmed();
        // A plain factor is the amplitude's (a negative decibel figure would read as an option).
        if (!m_input.isEmpty())
            pactl({QStringLiteral("set-sink-input-volume"), m_input,
                   QString::number(std::pow(10.0, -attenuationDb / 20), 'f', 4)});
    }
    ~SpeakerHeardByTheMicrophone()
    {
        if (!m_module.isEmpty())
            pactl({QStringLiteral("unload-module"), m_module});
    }
    bool isJoined() const { return !m_input.isEmpty(); }

private:
    static QString pactl(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString m_module;
    QString m_input;
};

std::vector<std::int16_t> cleanedSamples(const RecordingAgentAudioSink& sink)
{
    std::vector<std::int16_t> samples;
    for (const QByteArray& chunk : sink.chunks) {
        const auto* begin = reinterpret_cast<const std::int16_t*>(chunk.constData());
        samples.insert(samples.end(), begin, begin + chunk.size() / 2);
    }
    return samples;
}

double meanSquare(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? sum / double(to - from) : 0;
}

// Where the voice agent's own detector opens an utterance (a barge-in while the agent speaks).
std::vector<std::size_t> utterancesOpenedAt(const std::vector<std::int16_t>& samples)
{
    LocalUtteranceDetector detector;
    std::vector<std::size_t> opened;
    for (std::size_t at = 0; at + LocalUtteranceDetector::blockSamples <= samples.size();
         at += LocalUtteranceDetector::blockSamples)
        for (const LocalUtteranceDetector::Piece& piece :
             detector.feed(samples.data() + at, LocalUtteranceDetector::blockSamples))
            if (piece.starts)
                opened.push_back(at);
    return opened;
}

// The companion's reply comes back from the speaker through the room into the microphone (as
// loud as a person speaking, which opens the agent's utterances when nothing cancels it): the
// conversation hears no barge-in in it, what is left of it is far below the speech level, and a
// person who talks over the next reply is heard.
TEST(AgentAudioOnSoundServer, TheReplysEchoIsCancelledAndAPersonTalkingOverItIsHeard)
{
    QString error;
    if (!PrivatePulseServer::shared(&error))
        GTEST_SKIP() << error.toStdString();
    const SpeakerHeardByTheMicrophone room(60, 12);
    ASSERT_TRUE(room.isJoined());
    const LocalEspeakSynthesizer voice;
    const LocalSynthesizedSpeech reply = voice.synthesize(
        QStringLiteral("I looked at the weather for you. It will be sunny in the morning, with a few "
                       "clouds after lunch, and a light rain later in the evening."),
        {});
    const LocalSynthesizedSpeech person =
        voice.synthesize(QStringLiteral("Wait, stop, I have a question."), {QStringLiteral("en-us+klatt3")});
    const QByteArray replyPcm(reinterpret_cast<const char*>(reply.samples.data()),
                              qsizetype(reply.samples.size() * 2));
    QTemporaryDir folder;
    QFile personFile(folder.filePath(QStringLiteral("person.wav")));
    ASSERT_TRUE(personFile.open(QIODevice::WriteOnly));
    personFile.write(encodeWaveFile(person.samples, person.sampleRate));
    personFile.close();

    RealClock clock;
    const DesktopAudioDeviceInfo devices;
    DesktopAudioCapture capture(devices);
    DesktopAudioOutput output(&clock);
    VoiceConversationAudioGraph graph({.capture = capture, .output = output, .clock = clock});
    RecordingAgentAudioSink sink;
    constexpr std::size_t rate = VoiceConversationAudioGraph::agentSampleRate;
    auto heard = [&] { return std::size_t(sink.chunkBytes() / 2); };
    auto hearFor = [&](double seconds) {
        const std::size_t until = heard() + std::size_t(seconds * rate);
        return waitUntil([&] { return heard() >= until; },
                         std::chrono::milliseconds(qint64(seconds * 1000) + 10000));
    };
    graph.start(sink);
    ASSERT_TRUE(hearFor(0.5));

    const std::size_t replyFrom = heard();
    ASSERT_TRUE(graph.play(replyPcm, reply.sampleRate));
    const double replySeconds = double(reply.samples.size()) / reply.sampleRate;
    ASSERT_TRUE(hearFor(replySeconds + 0.5));
    const std::size_t replyTo = heard();
    ASSERT_TRUE(graph.play(replyPcm, reply.sampleRate));
    ASSERT_TRUE(hearFor(1.5));
    const std::size_t personFrom = heard();
    QProcess talker;
    talker.start(QStringLiteral("paplay"),
                 {QStringLiteral("--device=%1").arg(QLatin1String(PrivatePulseServer::microphoneSink)),
                  personFile.fileName()});
    ASSERT_TRUE(waitUntil([&] { return talker.state() == QProcess::NotRunning; }, std::chrono::seconds(15)));
    ASSERT_TRUE(hearFor(0.5));
    graph.stop();

    const std::vector<std::int16_t> cleaned = cleanedSamples(sink);
    const std::vector<std::size_t> opened = utterancesOpenedAt(cleaned);
    const auto openedWithin = [&](std::size_t from, std::size_t to) {
        return std::count_if(opened.begin(), opened.end(),
                             [&](std::size_t at) { return at >= from && at < to; });
    };
    EXPECT_EQ(openedWithin(replyFrom, personFrom), 0) << "a barge-in on the companion's own voice";
    EXPECT_GE(openedWithin(personFrom, cleaned.size()), 1)
        << "the person talking over the reply was not heard";
    // The echo as the microphone hears it: the reply, 12 dB down. Past the canceller's first
    // second it is at least 25 dB lower still.
    const double echoPower = meanSquare(reply.samples, 0, reply.samples.size()) * std::pow(10.0, -12.0 / 10);
    const double leftPower = meanSquare(cleaned, replyFrom + rate, replyTo);
    EXPECT_LT(10 * std::log10(leftPower / echoPower), -25.0);
}

} // namespace
} // namespace plumora::testing

// The echo canceller on a real sound server, as a person in a voice conversation meets it (a
// program that prints its figures). A private PulseAudio server whose speaker is heard back by
// the microphone through a loopback with a set delay and attenuation (the room); the
// conversation's own audio graph plays two synthesised replies through the program's sound mix
// and takes the microphone through the canceller. During the first reply nobody else speaks;
// during the second a person talks over it. The cancelled microphone goes through the voice
// agent's own utterance detector, whose utterance start while the companion speaks is a
// barge-in. It prints:
//   leak_db            the echo left after the canceller, against the echo the microphone heard
//                      (the whole first reply, and from its third second on, once converged)
//   false_barge_ins    utterances the detector opened on the echo alone
//   true_barge_in      whether the person talking over the second reply opened one
//   person_kept_db     what is left of the microphone while the person talks over the reply
//   raw_false_barge_ins the same detector on the uncancelled microphone, for comparison
// Options: --delay-ms N (the room's delay, 60), --attenuation-db N (its loss, 12).

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalUtteranceDetector.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraServices/Voice/VoiceConversationAudio.h"
#include "PlumoraServices/Voice/VoiceConversationAudioGraph.h"
#include "TestSupport/PrivatePulseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace plumora;

constexpr int kSessionRate = 16000;

class CollectingSink final : public VoiceConversationAudioSink
{
public:
    void enqueueAudioChunk(const QByteArray& pcm, float) override
    {
        const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
        cleaned.insert(cleaned.end(), samples, samples + pcm.size() / 2);
    }
    void microphoneLevel(float) override {}
    void audioRebuilt() override { ++rebuilds; }
    void audioFailed(const QString&) override { ++failures; }

    std::vector<std::int16_t> cleaned;
    int rebuilds = 0;
    int failures = 0;
};

void runEventsFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(qint64(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
}

QString pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The room: what the speaker plays reaches the microphone `delayMs` later, `attenuationDb` down.
bool joinSpeakerToMicrophone(int delayMs, double attenuationDb)
{
    const QString module = pactl(
        {QStringLiteral("load-module"), QStringLiteral("module-loopback"),
         QStringLiteral("source=%1.monitor").arg(QLatin1String(testing::PrivatePulseServer::speakerSink)),
         QStringLiteral("sink=%1").arg(QLatin1String(testing::PrivatePulseServer::microphoneSink)),
         QStringLiteral("latency_msec=%1").arg(delayMs), QStringLiteral("source_dont_move=true"),
         QStringLiteral("sink_dont_move=true"), QStringLiteral("adjust_time=0")});
    if (module.isEmpty())
        return false;
    // The loopback's stream into the microphone's sink is the one whose owner is that module.
    const QString inputs = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    QString input;
    for (const QString& block : inputs.split(QStringLiteral("Sink Input #"))) {
        if (block.contains(QStringLiteral("Owner Module: %1").arg(module)))
            input = block.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    if (input.isEmpty())
        return false;
    // A plain factor is the amplitude's (a negative decibel figure would read as an option).
    pactl({QStringLiteral("set-sink-input-volume"), input,
           QString::number(std::pow(10.0, -attenuationDb / 20), 'f', 4)});
    return true;
}

// Never quite zero, so that a span the canceller made silent reads as very low, not minus infinity.
double energy(const std::vector<std::int16_t>& samples, double fromSeconds, double toSeconds)
{
    double sum = 1;
    const std::size_t to = std::min(samples.size(), std::size_t(toSeconds * kSessionRate));
    for (std::size_t i = std::size_t(fromSeconds * kSessionRate); i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return sum;
}

// The seconds at which the agent's detector opens an utterance.
std::vector<double> utteranceStarts(const std::vector<std::int16_t>& samples)
{
    LocalUtteranceDetector detector;
    std::vector<double> starts;
    const std::size_t block = LocalUtteranceDetector::blockSamples;
    for (std::size_t at = 0; at + block <= samples.size(); at += block) {
        for (const LocalUtteranceDetector::Piece& piece : detector.feed(samples.data() + at, block))
            if (piece.starts)
                starts.push_back(double(at) / kSessionRate);
    }
    return starts;
}

int countWithin(const std::vector<double>& starts, double from, double to)
{
    return int(std::count_if(starts.begin(), starts.end(), [&](double at) { return at >= from && at < to; }));
}

double option(const QStringList& arguments, const QString& name, double fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toDouble() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int delayMs = int(option(arguments, QStringLiteral("--delay-ms"), 60));
    const double attenuationDb = option(arguments, QStringLiteral("--attenuation-db"), 12);

    testing::PrivatePulseServer server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "no private sound server: %s\n", qPrintable(error));
        return 1;
    }
    if (!joinSpeakerToMicrophone(delayMs, attenuationDb)) {
        std::fprintf(stderr, "the speaker could not be joined to the microphone\n");
        return 1;
    }

    const LocalEspeakSynthesizer voice;
    const LocalSynthesizedSpeech replyA = voice.synthesize(
        QStringLiteral("I looked at the weather for you. It will be sunny in the morning, with a few "
                       "clouds after lunch, and a light rain later in the evening. Take a coat."),
        {});
    const LocalSynthesizedSpeech replyB = voice.synthesize(
        QStringLiteral("Here is another thought. The garden could use some water today, and the "
                       "tomatoes are nearly ready to pick. Shall I remind you at six?"),
        {});
    const LocalSynthesizedSpeech person =
        voice.synthesize(QStringLiteral("Wait, stop, I have a question."), {QStringLiteral("en-us+klatt3")});
    const double replyASeconds = double(replyA.samples.size()) / replyA.sampleRate;
    const double replyBSeconds = double(replyB.samples.size()) / replyB.sampleRate;
    const double personSeconds = double(person.samples.size()) / person.sampleRate;
    QTemporaryDir folder;
    const QString personFile = folder.filePath(QStringLiteral("person.wav"));
    {
        QFile file(personFile);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(encodeWaveFile(person.samples, person.sampleRate)) < 0)
            return 1;
    }

    // What the microphone hears before the canceller, recorded beside the conversation.
    QProcess recorder;
    recorder.start(
        QStringLiteral("parec"),
        {QStringLiteral("--device=%1").arg(QLatin1String(testing::PrivatePulseServer::microphoneSource)),
         QStringLiteral("--rate=16000"), QStringLiteral("--channels=1"), QStringLiteral("--format=s16le"),
         QStringLiteral("--raw"), QStringLiteral("--latency-msec=10")});
    recorder.waitForStarted(5000);

    RealClock clock;
    const DesktopAudioDeviceInfo devices;
    DesktopAudioCapture capture(devices);
    DesktopAudioOutput output(&clock);
    VoiceConversationAudioGraph graph({.capture = capture, .output = output, .clock = clock});
    CollectingSink sink;
    QElapsedTimer since;
    graph.start(sink);
    since.start();
    runEventsFor(1);

    auto pcmOf = [](const LocalSynthesizedSpeech& speech) {
        return QByteArray(reinterpret_cast<const char*>(speech.samples.data()),
                          qsizetype(speech.samples.size() * 2));
    };
    const double replyAAt = double(since.elapsed()) / 1000;
    graph.play(pcmOf(replyA), replyA.sampleRate);
    runEventsFor(replyASeconds + 1.5);
    const double replyBAt = double(since.elapsed()) / 1000;
    graph.play(pcmOf(replyB), replyB.sampleRate);
    runEventsFor(2.5);
    const double personAt = double(since.elapsed()) / 1000;
    QProcess talker;
    talker.start(
        QStringLiteral("paplay"),
        {QStringLiteral("--device=%1").arg(QLatin1String(testing::PrivatePulseServer::microphoneSink)),
         personFile});
    runEventsFor(replyBSeconds - 2.5 + 1.5);
    talker.waitForFinished(5000);
    graph.stop();
    recorder.terminate();
    recorder.waitForFinished(5000);
    const QByteArray rawBytes = recorder.readAllStandardOutput();
    std::vector<std::int16_t> raw(std::size_t(rawBytes.size() / 2));
    std::memcpy(raw.data(), rawBytes.constData(), raw.size() * 2);
    // The recorder began before the graph; both end at the graph's stop.
    const double rawLead = double(raw.size()) / kSessionRate - double(sink.cleaned.size()) / kSessionRate;
    if (rawLead > 0)
        raw.erase(raw.begin(), raw.begin() + std::ptrdiff_t(rawLead * kSessionRate));

    // The reply's echo reaches the microphone after the output's and the room's delays; the
    // spans below are generous on both sides.
    const double echoFrom = replyAAt + 0.3, echoTo = replyAAt + replyASeconds + 0.3;
    const double leakWhole =
        10 * std::log10(energy(sink.cleaned, echoFrom, echoTo) / energy(raw, echoFrom, echoTo));
    const double leakConverged =
        10 * std::log10(energy(sink.cleaned, echoFrom + 2, echoTo) / energy(raw, echoFrom + 2, echoTo));
    const double echoLevel = 10 * std::log10(energy(raw, echoFrom, echoTo) /
                                             ((echoTo - echoFrom) * kSessionRate) / (32768.0 * 32768.0));

    const std::vector<double> cleanedStarts = utteranceStarts(sink.cleaned);
    const std::vector<double> rawStarts = utteranceStarts(raw);
    const double replyAEnd = replyAAt + replyASeconds + 0.5;
    const int falseA = countWithin(cleanedStarts, replyAAt, replyAEnd);
    const int falseB = countWithin(cleanedStarts, replyBAt, personAt);
    const bool heard = countWithin(cleanedStarts, personAt, personAt + personSeconds + 0.5) > 0;
    // What the microphone heard while the person spoke is their voice over the reply's echo.
    const double personKept = 10 * std::log10(energy(sink.cleaned, personAt + 0.2, personAt + personSeconds) /
                                              energy(raw, personAt + 0.2, personAt + personSeconds));
    const int rawFalse =
        countWithin(rawStarts, replyAAt, replyAEnd) + countWithin(rawStarts, replyBAt, personAt);

    std::printf("room_delay_ms %d\nroom_attenuation_db %.1f\n", delayMs, attenuationDb);
    std::printf("echo_at_microphone_dbfs %.1f\n", echoLevel);
    std::printf("leak_db %.1f\nleak_db_converged %.1f\n", leakWhole, leakConverged);
    std::printf("false_barge_ins %d\ntrue_barge_in %s\nraw_false_barge_ins %d\n", falseA + falseB,
                heard ? "heard" : "missed", rawFalse);
    std::printf("person_kept_db %.1f\n", personKept);
    std::printf("audio_rebuilds %d\naudio_failures %d\n", sink.rebuilds, sink.failures);
    std::fflush(stdout);
    return 0;
}

// The wake word's figures, printed one a line:
//   idle_core_percent: the program's CPU time over 30 s of listening on a silent microphone,
//     through the real capture on a private sound server, as a share of one core (target ≤ 0.5).
//   false_wakes_per_hour: wakes over an hour of espeak-ng reading Debian's licence texts, which
//     never say the name, through the spotter at Zuva's shipped threshold (target ≤ 1).
//   heard_of_said: how many of a set of spoken "Hey Zuva" lines woke it.
// Options: --idle-seconds N, --speech-seconds N (the corpus' length), --threshold T.

#include "PlumoraApp/Voice/WakeWordSpotter.h"
#include "PlumoraApp/Voice/WakeWordThresholds.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/PcmResampler.h"
#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterModule.h"
#include "TestSupport/PrivatePulseServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace plumora;

namespace {

const QString kZuvaDictionary =
    QStringLiteral(PLUMORA_SOURCE_DIR "/resources/CompanionWakeWord/zuva/hey_zuva.dict");

WakeWordTarget zuva(double threshold)
{
    return {.packID = QStringLiteral("zuva"),
            .phrases = {QStringLiteral("hey zuva")},
            .classifierPaths = {kZuvaDictionary},
            .threshold = threshold};
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runEventsFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(qint64(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
}

// Listening through the real capture on a microphone that hears nothing.
double idleCorePercent(KeywordSpotterModule& module, double seconds)
{
    testing::PrivatePulseServer server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "no private sound server: %s\n", qPrintable(error));
        return -1;
    }
    DesktopAudioDeviceInfo devices;
    DesktopAudioCapture capture(devices);
    WakeWordSpotter spotter({.capture = capture, .library = module});
    spotter.follow(zuva(WakeWordThresholds::mapping(QStringLiteral("zuva"))->threshold));
    spotter.setHearing(true);
    if (!spotter.isHearing())
        return -1;
    runEventsFor(3); // the stream settles and the model loads
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")});
    pactl.waitForFinished(5000);
    // This program's streams on the server (its microphone's remapping holds one of its own).
    const QString ours =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    std::printf("recording_streams %lld\n",
                static_cast<long long>(QString::fromUtf8(pactl.readAllStandardOutput()).count(ours)));
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventsFor(seconds);
    const double percent = 100.0 * (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
    spotter.setHearing(false);
    return percent;
}

// Sentences of Debian's licence texts: plenty of varied English, never the name.
QStringList corpusSentences()
{
    QStringList sentences;
    const QDir licences(QStringLiteral("/usr/share/common-licenses"));
    static const QRegularExpression ends(QStringLiteral("(?<=[.;:!?])\\s+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& name : licences.entryList(QDir::Files, QDir::Name)) {
        QFile file(licences.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll()).replace(spaces, QStringLiteral(" "));
        for (const QString& sentence : text.split(ends, Qt::SkipEmptyParts))
            if (sentence.size() > 12 && !sentence.contains(QStringLiteral("zuva"), Qt::CaseInsensitive))
                sentences.append(sentence.left(400));
    }
    return sentences;
}

// 16 kHz blocks of the spotter's size for `speech`, with `pauseSeconds` of silence after it.
std::vector<std::vector<float>> blocksOf(const LocalSynthesizedSpeech& speech, double pauseSeconds)
{
    PcmResampler resampler(speech.sampleRate, 16000);
    std::vector<std::int16_t> pcm =
        resampler.process(speech.samples.data(), std::int64_t(speech.samples.size()));
    pcm.resize(pcm.size() + std::size_t(pauseSeconds * 16000), 0);
    std::vector<std::vector<float>> blocks;
    for (std::size_t offset = 0; offset + WakeWordSpotter::framesPerBlock <= pcm.size();
         offset += WakeWordSpotter::framesPerBlock) {
        std::vector<float> block(WakeWordSpotter::framesPerBlock);
        for (std::size_t index = 0; index < block.size(); ++index)
            block[index] = float(pcm[offset + index]) / 32768.0F;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

struct Spoken
{
    double seconds = 0;
    int wakes = 0;
};

// Says each line into a scripted microphone and counts the wakes.
Spoken say(KeywordSpotterModule& module, double threshold, const QStringList& lines, double limitSeconds,
           double pauseSeconds)
{
    SimAudioCapture capture;
    capture.setInputFormat({16000, 1});
    Spoken spoken;
    WakeWordSpotter spotter({.capture = capture, .library = module});
    QObject::connect(&spotter, &WakeWordSpotter::wakeWordHeard, [&] { ++spoken.wakes; });
    spotter.follow(zuva(threshold));
    spotter.setHearing(true);
    const LocalEspeakSynthesizer voice;
    // espeak-ng's Klatt voices, which the English acoustic model hears as speech (its default
    // voices it mostly does not, which would make any count of false wakes meaningless).
    const QStringList voices{QStringLiteral("en-us+klatt"), QStringLiteral("en-us+klatt2"),
                             QStringLiteral("en-us+klatt3"), QStringLiteral("en-us+klatt4"),
                             QStringLiteral("en-us+klatt6")};
    int index = 0;
    while ((limitSeconds <= 0 || spoken.seconds < limitSeconds) && !lines.isEmpty()) {
        const QString& line = lines[index % lines.size()];
        const LocalSynthesizedSpeech speech =
            voice.synthesize(line, {voices[(index + index / voices.size()) % voices.size()]});
        const std::vector<std::vector<float>> blocks = blocksOf(speech, pauseSeconds);
        capture.deliver(blocks);
        QCoreApplication::processEvents();
        spoken.seconds += double(blocks.size() * WakeWordSpotter::framesPerBlock) / 16000.0;
        ++index;
        if (limitSeconds <= 0 && index >= lines.size())
            break;
    }
    QCoreApplication::processEvents();
    return spoken;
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
    const double threshold = option(arguments, QStringLiteral("--threshold"),
                                    WakeWordThresholds::mapping(QStringLiteral("zuva"))->threshold);
    KeywordSpotterModule module{QStringLiteral(PLUMORA_WAKE_WORD_MODULE)};
    if (!module.library()) {
        std::fprintf(stderr, "%s\n", qPrintable(module.loadError()));
        return 1;
    }

    const double idle = idleCorePercent(module, option(arguments, QStringLiteral("--idle-seconds"), 30));
    std::printf("idle_core_percent %.3f\n", idle);

    const QStringList called{QStringLiteral("Hey Zuva."), QStringLiteral("Hey Zuva, what time is it?"),
                             QStringLiteral("Hey Zuva, can you help me?"), QStringLiteral("Okay. Hey Zuva!"),
                             QStringLiteral("Hey Zuva, tell me a joke.")};
    QStringList calledInVoices;
    for (int repeat = 0; repeat < 4; ++repeat)
        calledInVoices.append(called);
    const Spoken heard = say(module, threshold, calledInVoices, 0, 3.0);
    std::printf("heard_of_said %d/%lld\n", heard.wakes, static_cast<long long>(calledInVoices.size()));

    const double speechSeconds = option(arguments, QStringLiteral("--speech-seconds"), 3600);
    QElapsedTimer took;
    took.start();
    const Spoken corpus = say(module, threshold, corpusSentences(), speechSeconds, 0.4);
    std::printf("corpus_seconds %.0f (decoded in %.0f s)\n", corpus.seconds, double(took.elapsed()) / 1000.0);
    std::printf("false_wakes %d\n", corpus.wakes);
    std::printf("false_wakes_per_hour %.2f\n",
                corpus.seconds > 0 ? corpus.wakes * 3600.0 / corpus.seconds : -1.0);
    return 0;
}

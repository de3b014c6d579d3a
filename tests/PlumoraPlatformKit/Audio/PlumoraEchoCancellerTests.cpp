#include "PlumoraPlatformKit/Audio/EchoCancellerModule.h"
#include "PlumoraPlatformKit/Audio/PlumoraEchoCanceller.h"

#include "TestSupport/UnusableModules.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using namespace plumora;
using plumora::testing::UnusableModule;
using plumora::testing::unusableModules;

namespace {

// The echo canceller module as built, loaded once for the program.
EchoProcessingLibrary* echoLibrary()
{
    static EchoCancellerModule module{QStringLiteral(PLUMORA_ECHO_CANCELLER_MODULE)};
    return module.library();
}

// Warnings the canceller logs while it lives; each status the module answers is checked and
// the first failure logged, so a test sees a skipped stage here.
class EchoCancellerWarnings
{
public:
    EchoCancellerWarnings() { s_previous = qInstallMessageHandler(&EchoCancellerWarnings::handle); }
    ~EchoCancellerWarnings() { qInstallMessageHandler(s_previous); }
    static QStringList& seen()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.startsWith(QLatin1String("Echo canceller:")))
            seen() << message;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

constexpr int kEchoRate = 16000;
constexpr std::size_t kEchoBlock = 160;

QByteArray echoPcm(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                   std::size_t count = SIZE_MAX)
{
    count = std::min(count, samples.size() - from);
    return QByteArray(reinterpret_cast<const char*>(samples.data() + from), qsizetype(count * 2));
}

std::vector<std::int16_t> echoSamplesOf(const QByteArray& bytes)
{
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// The capture blocks that the playback after a gap is placed past what has arrived.
std::size_t echoResumeLeadBlocks()
{
    return std::size_t(PlumoraEchoCanceller::playbackResumeLead.count()) * kEchoRate / 1000 / kEchoBlock;
}

QByteArray echoRamp(std::size_t samples)
{
    std::vector<std::int16_t> values(samples);
    for (std::size_t i = 0; i < samples; ++i)
        values[i] = std::int16_t((i % 200) * 10);
    return echoPcm(values);
}

TEST(PlumoraEchoCanceller, WorksInTenMillisecondBlocks)
{
    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    ASSERT_TRUE(canceller);
    EXPECT_EQ(canceller->blockSamples(), kEchoBlock);
    EXPECT_FALSE(PlumoraEchoCanceller::create(echoLibrary(), 44100)) << "a rate the module cannot process";
}

// Without its module (missing, no library, another plugin) no canceller is made, so the
// conversation runs without one, and the reason is kept.
TEST(PlumoraEchoCanceller, WithoutItsModuleNoneIsMade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const UnusableModule& module : unusableModules(QStringLiteral("echo-webrtc.so"))) {
        EchoCancellerModule loader(module.place(folder.path()));
        EXPECT_FALSE(PlumoraEchoCanceller::create(loader.library(), kEchoRate)) << module.says;
        EXPECT_TRUE(loader.loadError().contains(QLatin1String(module.says)))
            << loader.loadError().toStdString();
    }
}

TEST(PlumoraEchoCanceller, CaptureWaitsForItsRenderAndTheDrainHandlerReleasesIt)
{
    std::vector<QByteArray> drained;
    const auto canceller = PlumoraEchoCanceller::create(
        echoLibrary(), kEchoRate, [&](const QByteArray& processed) { drained.push_back(processed); });
    EXPECT_TRUE(canceller->processCaptureData(echoRamp(kEchoBlock)).isEmpty());
    EXPECT_FALSE(canceller->hasReleasedCapture());
    canceller->pushRenderData(echoRamp(kEchoBlock));
    ASSERT_EQ(drained.size(), 1u);
    EXPECT_EQ(drained[0].size(), 320);
    EXPECT_TRUE(canceller->hasReleasedCapture());
    EXPECT_FALSE(canceller->didProcessUnreferencedCapture());
}

TEST(PlumoraEchoCanceller, WithoutADrainHandlerWaitingCaptureLeavesWithTheNextCapture)
{
    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    EXPECT_TRUE(canceller->processCaptureData(echoRamp(kEchoBlock)).isEmpty());
    canceller->pushRenderData(echoRamp(2 * kEchoBlock));
    EXPECT_EQ(canceller->processCaptureData(echoRamp(kEchoBlock)).size(), 640);
}

TEST(PlumoraEchoCanceller, PartialBlocksAndOddBytesWait)
{
    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    canceller->pushRenderData(echoRamp(10 * kEchoBlock));
    EXPECT_EQ(canceller->processCaptureData(echoRamp(165)).size(), 320)
        << "330 bytes: one block out, 10 bytes kept";
    EXPECT_EQ(canceller->processCaptureData(echoRamp(155)).size(), 320)
        << "the kept 5 samples complete a block";
    QByteArray odd = echoRamp(kEchoBlock);
    odd.append('\x7f');
    EXPECT_EQ(canceller->processCaptureData(odd).size(), 320) << "the odd byte is dropped, not carried";
    EXPECT_EQ(canceller->processCaptureData(echoRamp(kEchoBlock)).size(), 320);
}

TEST(PlumoraEchoCanceller, CaptureWithoutRenderForHalfASecondIsProcessedAgainstSilence)
{
    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    // 8,000 samples may wait; the block that takes the backlog beyond releases all of it.
    for (int block = 0; block < 50; ++block)
        EXPECT_TRUE(canceller->processCaptureData(echoRamp(kEchoBlock)).isEmpty()) << "block " << block;
    EXPECT_FALSE(canceller->didProcessUnreferencedCapture());
    EXPECT_EQ(canceller->processCaptureData(echoRamp(kEchoBlock)).size(), 51 * 320);
    EXPECT_TRUE(canceller->didProcessUnreferencedCapture());
    EXPECT_TRUE(canceller->processCaptureData(echoRamp(2 * kEchoBlock)).isEmpty())
        << "the next capture waits for its playback again";
    // The playback that comes references the capture a lead past what has arrived; the two
    // blocks that waited through the gap, the one that comes with it and the lead heard the
    // gap's silence.
    canceller->pushRenderData(echoRamp(kEchoBlock));
    EXPECT_EQ(canceller->processCaptureData(echoRamp(kEchoBlock)).size(), 3 * 320);
    for (std::size_t block = 0; block < echoResumeLeadBlocks(); ++block)
        EXPECT_EQ(canceller->processCaptureData(echoRamp(kEchoBlock)).size(), 320) << "block " << block;
    EXPECT_TRUE(canceller->processCaptureData(echoRamp(kEchoBlock)).isEmpty());
}

// A sound server that takes the first 170 ms of the mix and pulls nothing more for 1.9 s, then
// pulls steadily a little ahead of what it plays: once the playback comes, capture is referenced
// again (it waits whenever the playback falls behind), and every block leaves once, in order.
TEST(PlumoraEchoCanceller, APlaybackThatStartsLateIsTheReferenceOnceItComes)
{
    std::vector<QByteArray> drained;
    const auto canceller = PlumoraEchoCanceller::create(
        echoLibrary(), kEchoRate, [&](const QByteArray& processed) { drained.push_back(processed); });
    qsizetype released = 0;
    canceller->pushRenderData(echoRamp(17 * kEchoBlock));
    for (int block = 0; block < 190; ++block)
        released += canceller->processCaptureData(echoRamp(kEchoBlock)).size();
    EXPECT_TRUE(canceller->didProcessUnreferencedCapture());
    for (int block = 0; block < 100; ++block) {
        canceller->pushRenderData(echoRamp(kEchoBlock));
        ASSERT_EQ(canceller->processCaptureData(echoRamp(kEchoBlock)).size(), 320) << "block " << block;
        released += 320;
    }
    // The playback since the gap references the capture a lead past what had arrived when it
    // came: that much capture more has its playback already.
    for (std::size_t block = 0; block < 10; ++block) {
        const qsizetype out = canceller->processCaptureData(echoRamp(kEchoBlock)).size();
        released += out;
        EXPECT_EQ(out, block < echoResumeLeadBlocks() ? 320 : 0) << "block " << block;
    }
    canceller->pushRenderData(echoRamp(10 * kEchoBlock));
    for (const QByteArray& chunk : drained)
        released += chunk.size();
    EXPECT_EQ(released, qsizetype(300 * 320)) << "every block out, none twice";
}

// Speech-like sound: voiced syllables (a gliding pitch with its harmonics, plus a little breath)
// of 120 to 320 ms between pauses of 40 to 160 ms. Unlike a steady tone, noise suppression keeps it.
std::vector<std::int16_t> speechLike(unsigned seed, double seconds, double pitch, double level)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> breath(0.0, 1.0);
    std::vector<std::int16_t> out(std::size_t(seconds * kEchoRate), 0);
    std::size_t at = 0;
    double phase = 0;
    while (at < out.size()) {
        const std::size_t syllable = std::size_t((0.12 + 0.2 * unit(random)) * kEchoRate);
        const double start = pitch * (0.8 + 0.4 * unit(random));
        const double glide = pitch * (unit(random) - 0.5) * 0.4;
        for (std::size_t i = 0; i < syllable && at + i < out.size(); ++i) {
            const double t = double(i) / syllable;
            const double envelope = std::sin(M_PI * t);
            const double f0 = start + glide * t;
            phase += 2 * M_PI * f0 / kEchoRate;
            double voiced = 0;
            for (int harmonic = 1; harmonic <= 12; ++harmonic)
                voiced += std::sin(harmonic * phase) / harmonic;
            out[at + i] = std::int16_t(level * envelope * (voiced * 0.6 + 0.15 * breath(random)));
        }
        at += syllable + std::size_t((0.04 + 0.12 * unit(random)) * kEchoRate);
    }
    return out;
}

double echoEnergy(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return sum;
}

double echoDecibels(double ratio)
{
    return 10 * std::log10(ratio);
}

// The companion speaks (far end); the microphone hears it back through the room 40 ms later, in
// three paths, about 18 dB down, and later the user speaks (near end): alone, then over the
// companion. While both speak, this version's echo suppressor also holds the near end down
// (about 15 dB here, more the louder the echo); the test only checks it is not cut away.
TEST(PlumoraEchoCanceller, AttenuatesTheEchoAndKeepsTheNearEnd)
{
    const double seconds = 16;
    const std::size_t total = std::size_t(seconds * kEchoRate);
    const std::size_t farEnds = 10 * kEchoRate, nearStarts = 10 * kEchoRate, doubleTalk = 13 * kEchoRate;
    std::vector<std::int16_t> far = speechLike(1, seconds, 190, 9000);
    for (std::size_t i = farEnds; i < doubleTalk; ++i)
        far[i] = 0;
    std::vector<std::int16_t> near = speechLike(2, seconds, 120, 5000);
    for (std::size_t i = 0; i < nearStarts; ++i)
        near[i] = 0;
    std::vector<std::int16_t> echo(total, 0), microphone(total, 0);
    const std::size_t delay = 40 * kEchoRate / 1000;
    for (std::size_t i = 0; i < total; ++i) {
        auto tap = [&](std::size_t lag, double gain) { return i >= lag ? gain * far[i - lag] : 0.0; };
        echo[i] = std::int16_t(tap(delay, 0.12) + tap(delay + 37, -0.06) + tap(delay + 101, 0.03));
        microphone[i] = std::int16_t(std::clamp(echo[i] + near[i], -32768, 32767));
    }

    EchoCancellerWarnings warnings;
    EchoCancellerWarnings::seen().clear();
    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    ASSERT_TRUE(canceller);
    std::vector<std::int16_t> output;
    for (std::size_t at = 0; at + kEchoBlock <= total; at += kEchoBlock) {
        canceller->pushRenderData(echoPcm(far, at, kEchoBlock));
        const auto processed =
            echoSamplesOf(canceller->processCaptureData(echoPcm(microphone, at, kEchoBlock)));
        output.insert(output.end(), processed.begin(), processed.end());
    }
    ASSERT_EQ(output.size(), total);
    EXPECT_FALSE(canceller->didProcessUnreferencedCapture());
    EXPECT_TRUE(EchoCancellerWarnings::seen().isEmpty())
        << EchoCancellerWarnings::seen().join('\n').toStdString();

    // After convergence, echo alone (6 to 10 s).
    const double echoAttenuation = echoDecibels(echoEnergy(microphone, 6 * kEchoRate, farEnds) /
                                                echoEnergy(output, 6 * kEchoRate, farEnds));
    // The user alone (10.5 to 13 s) and over the companion (13.5 to 16 s).
    const double nearAlone = echoDecibels(echoEnergy(output, nearStarts + kEchoRate / 2, doubleTalk) /
                                          echoEnergy(near, nearStarts + kEchoRate / 2, doubleTalk));
    const double nearOverEcho = echoDecibels(echoEnergy(output, doubleTalk + kEchoRate / 2, total) /
                                             echoEnergy(near, doubleTalk + kEchoRate / 2, total));
    std::printf("echo attenuated by %.1f dB; near end alone %.1f dB, over the echo %.1f dB\n",
                echoAttenuation, nearAlone, nearOverEcho);
    EXPECT_GT(echoAttenuation, 25.0);
    EXPECT_NEAR(nearAlone, 0.0, 1.5);
    EXPECT_GT(nearOverEcho, -20.0);
}

} // namespace

namespace {

// A sound server's timing, millisecond by millisecond: the mix is pulled in 20 ms pieces a
// wandering 60 to 300 ms ahead of what the speaker plays (the puller runs on a busy thread), and
// the microphone hands its audio over in 64 ms pieces 10 ms after the last of it was heard. The
// microphone hears the speaker `echoLagMs` later, in three paths, about 18 dB down.
struct ServerTimedEcho
{
    std::vector<std::int16_t> far;
    std::vector<std::int16_t> microphone;
    std::vector<std::int16_t> output;
    bool unreferenced = false;
};

ServerTimedEcho cancelOnAServersTiming(double seconds, std::size_t echoLagMs)
{
    ServerTimedEcho run;
    const std::size_t total = std::size_t(seconds * kEchoRate);
    const std::size_t perMs = kEchoRate / 1000;
    run.far = speechLike(3, seconds + 1, 190, 9000);
    run.microphone.assign(total, 0);
    const std::size_t lag = echoLagMs * perMs;
    for (std::size_t i = lag; i < total; ++i)
        run.microphone[i] =
            std::int16_t(0.12 * run.far[i - lag] - 0.06 * (i >= lag + 37 ? run.far[i - lag - 37] : 0) +
                         0.03 * (i >= lag + 101 ? run.far[i - lag - 101] : 0));

    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> leadMs(60, 300);
    std::size_t lead = 120 * perMs, pulled = 0, delivered = 0;
    const std::size_t pullPiece = 20 * perMs, capturePiece = 1024;
    for (std::size_t now = 0; now <= total; now += perMs) {
        if (now % (150 * perMs) == 0)
            lead = leadMs(random) * perMs;
        while (pulled + pullPiece <= now + lead && pulled + pullPiece <= run.far.size()) {
            canceller->pushRenderData(echoPcm(run.far, pulled, pullPiece));
            pulled += pullPiece;
        }
        while (delivered + capturePiece + 10 * perMs <= now) {
            const auto processed = echoSamplesOf(
                canceller->processCaptureData(echoPcm(run.microphone, delivered, capturePiece)));
            run.output.insert(run.output.end(), processed.begin(), processed.end());
            delivered += capturePiece;
        }
    }
    run.unreferenced = canceller->didProcessUnreferencedCapture();
    return run;
}

} // namespace

// How far ahead of the speaker the mix is pulled changes from moment to moment and is no part
// of the echo's way to the microphone: however it wanders, the echo is cancelled once converged.
TEST(PlumoraEchoCanceller, TheEchoIsCancelledHoweverFarAheadOfTheSpeakerThePlaybackIsPulled)
{
    for (const std::size_t echoLagMs : {10, 70, 140}) {
        const ServerTimedEcho run = cancelOnAServersTiming(10, echoLagMs);
        ASSERT_GT(run.output.size(), std::size_t(9 * kEchoRate));
        EXPECT_FALSE(run.unreferenced);
        const double attenuation = echoDecibels(echoEnergy(run.microphone, 4 * kEchoRate, 9 * kEchoRate) /
                                                echoEnergy(run.output, 4 * kEchoRate, 9 * kEchoRate));
        std::printf("echo %zu ms behind the speaker: attenuated by %.1f dB\n", echoLagMs, attenuation);
        EXPECT_GT(attenuation, 25.0) << "echo " << echoLagMs << " ms behind the speaker";
    }
}

namespace {

// The speaker's timeline as the sound server reports it, in samples at 16 kHz: the mix plays
// from `playsFromMs`, pulled in 20 ms pieces 60 to 200 ms ahead of the speaker; at `stallAtMs`
// the puller stalls for `stallMs`, the server runs dry and plays silence until the mix comes
// again, and everything after sounds that much later. The microphone starts recording at
// `recordsFromMs` and hands over 64 ms pieces 10 ms after their last sample, now and then 40 ms
// later still; it hears the speaker 40 ms later, in three paths, about 18 dB down. Each piece of
// the mix carries the moment it is heard, each piece of the microphone the moment by which it
// had been recorded.
struct ServerTimeline
{
    std::size_t playsFromMs = 0;
    std::size_t recordsFromMs = 0;
    std::size_t stallAtMs = 0;
    std::size_t stallMs = 0;
};

struct TimedEchoRun
{
    std::vector<std::int16_t> microphone; // from the first sample recorded
    std::vector<std::int16_t> output;
};

AudioTimestamp echoMoment(std::size_t sample)
{
    return AudioTimestamp{} + std::chrono::seconds(1000) +
           std::chrono::microseconds(std::int64_t(sample) * 1'000'000 / kEchoRate);
}

TimedEchoRun cancelOnATimedServer(const ServerTimeline& server, double seconds)
{
    const std::size_t perMs = kEchoRate / 1000, piece = 20 * perMs, capturePiece = 1024;
    const std::size_t total = std::size_t(seconds * kEchoRate);
    const std::vector<std::int16_t> far = speechLike(5, seconds, 190, 9000);
    // When each piece of the mix is heard, and what the speaker plays.
    std::vector<std::size_t> heardAt;
    std::vector<std::int16_t> speaker(total, 0);
    for (std::size_t at = 0; at + piece <= far.size(); at += piece) {
        std::size_t heard = server.playsFromMs * perMs + at;
        if (heard >= server.stallAtMs * perMs)
            heard += server.stallMs * perMs;
        heardAt.push_back(heard);
        for (std::size_t i = 0; i < piece && heard + i < total; ++i)
            speaker[heard + i] = far[at + i];
    }
    const std::size_t lag = 40 * perMs;
    const std::size_t recordsFrom = server.recordsFromMs * perMs;
    TimedEchoRun run;
    for (std::size_t t = recordsFrom; t < total; ++t) {
        auto tap = [&](std::size_t delay, double gain) {
            return t >= delay ? gain * speaker[t - delay] : 0.0;
        };
        run.microphone.push_back(std::int16_t(tap(lag, 0.12) + tap(lag + 37, -0.06) + tap(lag + 101, 0.03)));
    }

    const auto canceller = PlumoraEchoCanceller::create(echoLibrary(), kEchoRate);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> leadMs(60, 200);
    std::size_t pulled = 0, delivered = 0, lead = 100 * perMs;
    for (std::size_t now = 0; now <= total; now += perMs) {
        if (now % (150 * perMs) == 0)
            lead = leadMs(random) * perMs;
        const bool stalled =
            now >= server.stallAtMs * perMs && now < (server.stallAtMs + server.stallMs) * perMs;
        while (!stalled && pulled < heardAt.size() && heardAt[pulled] <= now + lead) {
            canceller->pushRenderData(echoPcm(far, pulled * piece, piece), echoMoment(heardAt[pulled]));
            ++pulled;
        }
        const std::size_t late = delivered / capturePiece % 7 == 3 ? 40 * perMs : 0;
        const std::size_t recordedBy = recordsFrom + delivered + capturePiece + 10 * perMs + late;
        if (delivered + capturePiece <= run.microphone.size() && recordedBy <= now) {
            const auto processed = echoSamplesOf(canceller->processCaptureData(
                echoPcm(run.microphone, delivered, capturePiece), echoMoment(recordedBy)));
            run.output.insert(run.output.end(), processed.begin(), processed.end());
            delivered += capturePiece;
        }
    }
    return run;
}

} // namespace

// The moments the sound server reports put each piece of the mix beside the microphone's audio
// of the moment it was heard, whatever the streams' own sample counts say: a microphone that
// starts long after the playback, and silence the server played in a stall, are in the
// reference too, so the echo is cancelled once converged and again soon after a stall.
TEST(PlumoraEchoCanceller, TheStreamsTimingPlacesThePlaybackWhereItWasHeard)
{
    struct Case
    {
        const char* what;
        ServerTimeline server;
    };
    const std::vector<Case> cases{
        {"the microphone starts 300 ms after the speaker", {.playsFromMs = 200, .recordsFromMs = 500}},
        {"the speaker starts 250 ms after the microphone", {.playsFromMs = 450, .recordsFromMs = 200}},
        {"the microphone starts 2 s after the speaker", {.playsFromMs = 200, .recordsFromMs = 2200}},
        {"the mix stalls for 250 ms mid-reply",
         {.playsFromMs = 200, .recordsFromMs = 200, .stallAtMs = 6000, .stallMs = 250}},
        {"a late microphone and a stall of 120 ms",
         {.playsFromMs = 200, .recordsFromMs = 400, .stallAtMs = 5000, .stallMs = 120}},
    };
    for (const Case& row : cases) {
        const TimedEchoRun run = cancelOnATimedServer(row.server, 12);
        ASSERT_GT(run.output.size(), run.microphone.size() - std::size_t(kEchoRate / 2)) << row.what;
        // Two seconds after the last disturbance the canceller has found the echo again.
        const std::size_t from = std::max<std::size_t>({4000, row.server.recordsFromMs + 2000,
                                                        row.server.stallAtMs + row.server.stallMs + 2000}) *
                                     16 -
                                 row.server.recordsFromMs * 16;
        const std::size_t to = run.output.size() - std::size_t(kEchoRate / 2);
        const double attenuation =
            echoDecibels(echoEnergy(run.microphone, from, to) / echoEnergy(run.output, from, to));
        std::printf("%s: attenuated by %.1f dB\n", row.what, attenuation);
        EXPECT_GT(attenuation, 25.0) << row.what;
    }
}

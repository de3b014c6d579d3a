// Costs of speaking a line: the mouth timeline of a 200-character line (target: 2 ms or less,
// the rules compiled once per process, outside the loop), and a timed request answered from the
// reply cache (target: 1 ms or less besides the file read).
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"
#include "PlumoraCompanionKit/Models/CompanionTextVisemeTokenizer.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace plumora;

namespace {

const QString kLine = QStringLiteral(
    "Hello there! I found three new songs while you were working, and honestly the second one is "
    "perfect for a rainy afternoon. Want me to queue it up, or should we take a short break first?");

CompanionTimedTextAlignment alignmentOf(const QString& text)
{
    CompanionTimedTextAlignment alignment;
    for (qsizetype index = 0; index < text.size(); ++index) {
        alignment.characters.push_back(text.mid(index, 1));
        alignment.characterStartTimesSeconds.push_back(double(index) * 0.06);
        alignment.characterEndTimesSeconds.push_back(double(index + 1) * 0.06);
    }
    return alignment;
}

// A mouth that maps every viseme of the rules to one of four shapes.
CompanionMouthManifest fourShapeMouth()
{
    CompanionMouthManifest mouth;
    for (const char* shape : {"open", "wide", "round", "closed"})
        mouth.shapes.push_back(
            {.shape = QString::fromLatin1(shape), .animation = QStringLiteral("mouth_") + shape});
    const std::vector<std::pair<const char*, const char*>> map{
        {"aa", "open"},  {"E", "wide"},    {"I", "wide"},    {"O", "round"}, {"U", "round"}, {"EE", "wide"},
        {"OO", "round"}, {"PP", "closed"}, {"FF", "closed"}, {"TH", "wide"}, {"DD", "wide"}, {"kk", "open"},
        {"nn", "wide"},  {"SS", "wide"},   {"CH", "round"},  {"RR", "round"}};
    for (const auto& [viseme, shape] : map)
        mouth.textVisemeMap.push_back(
            {.viseme = QString::fromLatin1(viseme), .shape = QString::fromLatin1(shape)});
    return mouth;
}

void BM_MouthTimelineFor200Characters(benchmark::State& state)
{
    const QString line = kLine.left(200);
    const CompanionTimedTextAlignment alignment = alignmentOf(line);
    const CompanionMouthManifest mouth = fourShapeMouth();
    // Compiles the rules once, outside the measured loop.
    benchmark::DoNotOptimize(CompanionTextVisemeTokenizer::visemeSlots(QStringLiteral("warm")));
    bool built = true;
    for (auto _ : state) {
        const auto timeline = CompanionMouthTimelineBuilder::build(alignment, mouth);
        built = built && timeline.has_value();
        benchmark::DoNotOptimize(timeline);
    }
    if (!built)
        state.SkipWithError("no timeline for the line");
}
BENCHMARK(BM_MouthTimelineFor200Characters)->Unit(benchmark::kMicrosecond);

QByteArray timedReplyFor(const QString& text)
{
    const CompanionTimedTextAlignment alignment = alignmentOf(text);
    Json characters = Json::array();
    Json starts = Json::array();
    Json ends = Json::array();
    for (size_t index = 0; index < alignment.characters.size(); ++index) {
        characters.push_back(alignment.characters[index].toStdString());
        starts.push_back(alignment.characterStartTimesSeconds[index]);
        ends.push_back(alignment.characterEndTimesSeconds[index]);
    }
    const Json timing{{"characters", characters},
                      {"character_start_times_seconds", starts},
                      {"character_end_times_seconds", ends}};
    // About eleven seconds of 8 kHz 8-bit audio, as a short line's reply would carry.
    const Json reply{{"audio_base64", QByteArray(90'000, 'a').toBase64().toStdString()},
                     {"alignment", timing},
                     {"normalized_alignment", timing}};
    return QByteArray::fromStdString(reply.dump());
}

// QCoro::waitFor never returns from a task that throws: the failure is caught inside.
QCoro::Task<> collectTimedSpeech(QCoro::Task<ElevenLabsTimedSpeech> request,
                                 std::optional<ElevenLabsTimedSpeech>* into)
{
    try {
        into->emplace(co_await std::move(request));
    } catch (const std::exception&) {
        into->reset();
    }
}

void BM_TimedSpeechCacheHit(benchmark::State& state)
{
    QTemporaryDir folder;
    VirtualClock clock;
    const ElevenLabsSpeechRuntimeConfig vendor{.apiKey = QStringLiteral("key"),
                                               .speechModel = QStringLiteral("model"),
                                               .baseURL = QUrl(QStringLiteral("http://127.0.0.1:9"))};
    ElevenLabsSpeechService service(ElevenLabsSpeechService::Setup{
        .clock = clock, .runtimeConfigOverride = vendor, .cacheDirectoryOverride = folder.path()});
    const QString voice = QStringLiteral("voice-1");
    const auto context = ElevenLabsSpeechRequests::makeRequestContext(
        kLine, voice, std::nullopt, ElevenLabsSpeechRequestKind::timed, vendor);
    QFile file(folder.path() + u'/' + *context.cacheKey + QStringLiteral(".json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(timedReplyFor(kLine)) <= 0) {
        state.SkipWithError("the cache file could not be written");
        return;
    }
    file.close();
    bool served = true;
    for (auto _ : state) {
        std::optional<ElevenLabsTimedSpeech> speech;
        QCoro::waitFor(collectTimedSpeech(service.synthesizeTimedSpeech(kLine, voice, std::nullopt,
                                                                        QStringLiteral("bench"),
                                                                        QStringLiteral("desktopReply")),
                                          &speech));
        served = served && speech && !speech->audioData.isEmpty();
        benchmark::DoNotOptimize(speech);
    }
    if (!served)
        state.SkipWithError("the line was not served from the cache");
}
BENCHMARK(BM_TimedSpeechCacheHit)->Unit(benchmark::kMicrosecond);

} // namespace

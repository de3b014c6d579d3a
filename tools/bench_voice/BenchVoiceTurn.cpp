// One spoken turn with the voice agent on this machine, timed as a person meets it: the local
// backend with the real PocketSphinx and espeak-ng, a chat model that answers at once (or, with
// "--word-pace-ms N", makes a word every N ms), and a client on loopback that plays each utterance
// into the conversation at the microphone's pace (1,024-sample blocks, each sent once it would
// have been captured). For every utterance it prints the time from the end of speech to the first
// audio of the reply, split into the hang-over (the ending silence the detector waits for, to the
// block that holds its end), the recogniser's finish, the model's answer up to its first sentence
// and that sentence's synthesis, with the transcript and its word error rate beside the one of the
// whole utterance recognised at once after a 0.8 s hang-over (how utterances were heard before
// they were decoded while spoken). The two error rates are compared again off the clock, on their
// means over small shifts of the audio against the recogniser's frames.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalUtteranceDetector.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraPlatformKit/Audio/PcmResampler.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHttpServerRequest>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

using namespace plumora;

namespace {

constexpr int kRate = LocalUtteranceDetector::sampleRate;
constexpr int kCaptureBlock = 1024;
const char* const kAnswer = "Sure, I can help with that. Tell me a little more about what you need, and we "
                            "can work it out together, one step at a time.";

// An OpenAI-compatible server on 127.0.0.1. With no pace it answers every chat completion at once;
// with one it makes its answer a word every `wordPace`, as a small local model does: streamed, a
// word per chunk as it is made, and otherwise the whole body once the last word is made. It notes
// when the first sentence's last word went out.
class BenchChatModel final : public QAbstractHttpServer
{
public:
    BenchChatModel(std::chrono::milliseconds wordPace, const QElapsedTimer& wall)
        : m_pace(wordPace), m_wall(wall)
    {
        m_port = listen(QHostAddress::LocalHost, 0);
    }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port)); }
    // When the answer's first sentence was complete on the wire (the wall's nanoseconds).
    std::optional<qint64> firstSentenceAt;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const QString path = request.url().path();
        if (path == QLatin1StringView("/v1/models")) {
            reply(socket, "application/json",
                  R"({"object":"list","data":[{"id":"bench-model","object":"model"}]})");
            return true;
        }
        if (path != QLatin1StringView("/v1/chat/completions"))
            return false;
        const bool streamed = parseJsonOrDiscarded(request.body()).value("stream", false);
        const QStringList words = QString::fromLatin1(kAnswer).split(u' ');
        if (!streamed) {
            const Json message{{"role", "assistant"}, {"content", kAnswer}};
            const QByteArray body = QByteArray::fromStdString(
                Json{{"id", "c"},
                     {"object", "chat.completion"},
                     {"model", "bench-model"},
                     {"choices", {{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}}}
                    .dump());
            QPointer<QTcpSocket> client(socket);
            later(m_pace * words.size(), [this, client, body] {
                if (!client)
                    return;
                firstSentenceAt = m_wall.nsecsElapsed();
                reply(client, "application/json", body);
            });
            return true;
        }
        // Streamed until the connection closes.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
        QPointer<QTcpSocket> client(socket);
        for (qsizetype index = 0; index <= words.size(); ++index) {
            later(m_pace * (index + 1), [this, client, words, index] {
                if (!client)
                    return;
                if (index == words.size()) {
                    client->write("data: " + chunk(Json::object(), "stop") + "\n\ndata: [DONE]\n\n");
                    client->disconnectFromHost();
                    return;
                }
                const QString word = (index ? QStringLiteral(" ") : QString()) + words[index];
                client->write("data: " + chunk(Json{{"content", word.toStdString()}}, nullptr) + "\n\n");
                client->flush();
                if (!firstSentenceAt && word.endsWith(u'.'))
                    firstSentenceAt = m_wall.nsecsElapsed();
            });
        }
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override
    {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    }

private:
    static void reply(QTcpSocket* socket, const QByteArray& type, const QByteArray& body)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    static QByteArray chunk(const Json& delta, const char* finishReason)
    {
        Json choice{{"index", 0}, {"delta", delta}};
        choice["finish_reason"] = finishReason ? Json(finishReason) : Json(nullptr);
        return QByteArray::fromStdString(
            Json{{"id", "c"}, {"object", "chat.completion.chunk"}, {"choices", Json::array({choice})}}
                .dump());
    }
    void later(std::chrono::milliseconds delay, std::function<void()> work)
    {
        if (delay.count() == 0) {
            work();
            return;
        }
        QTimer::singleShot(delay, this, std::move(work));
    }

    std::chrono::milliseconds m_pace;
    const QElapsedTimer& m_wall;
    quint16 m_port = 0;
};

struct Utterance
{
    QString name;
    QString reference;
    std::vector<std::int16_t> samples;
};

std::vector<std::int16_t> readPcm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (path.endsWith(QLatin1String(".wav")))
        bytes = bytes.mid(44);
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

std::vector<Utterance> recordedUtterances()
{
    const QString data = QStringLiteral("/usr/share/pocketsphinx/test/data/");
    std::vector<Utterance> utterances{
        {QStringLiteral("goforward"), QStringLiteral("go forward ten meters"), {}},
        {QStringLiteral("austen-0870"),
         QStringLiteral("and mister john dashwood had then leisure to consider how much there might be "
                        "prudently in his power to do for them"),
         {}},
        {QStringLiteral("austen-0880"), QStringLiteral("he was not an ill disposed young man"), {}},
        {QStringLiteral("austen-0890"),
         QStringLiteral("unless to be rather cold hearted and rather selfish is to be ill disposed"),
         {}},
        {QStringLiteral("austen-0920"),
         QStringLiteral("had he married a more amiable woman he might have been made still more respectable "
                        "than he was"),
         {}},
        {QStringLiteral("austen-0930"), QStringLiteral("he might even have been made amiable himself"), {}},
    };
    utterances[0].samples = readPcm(data + QStringLiteral("goforward.raw"));
    for (std::size_t index = 1; index < utterances.size(); ++index)
        utterances[index].samples =
            readPcm(data + QStringLiteral("librivox/sense_and_sensibility_01_austen_64kb-%1.wav")
                               .arg(utterances[index].name.mid(7)));
    return utterances;
}

std::vector<Utterance> synthesisedUtterances(const LocalEspeakSynthesizer& synthesizer)
{
    std::vector<Utterance> utterances;
    const QStringList sentences{
        QStringLiteral("what is the weather like today"),
        QStringLiteral("can you tell me a joke about cats"),
        QStringLiteral("remind me to drink some water in ten minutes"),
        QStringLiteral("hello there how are you doing this morning"),
        QStringLiteral("i finished my work and now i want to relax"),
    };
    int number = 0;
    for (const QString& sentence : sentences) {
        const LocalSynthesizedSpeech speech = synthesizer.synthesize(sentence, {});
        PcmResampler resampler(speech.sampleRate, kRate);
        std::vector<std::int16_t> samples =
            resampler.process(speech.samples.data(), qint64(speech.samples.size()));
        const std::vector<std::int16_t> flush(1024, 0);
        const std::vector<std::int16_t> tail = resampler.process(flush.data(), qint64(flush.size()));
        samples.insert(samples.end(), tail.begin(), tail.end());
        utterances.push_back({QStringLiteral("espeak-%1").arg(++number), sentence, std::move(samples)});
    }
    return utterances;
}

// Word error rate of `heard` against `reference` (edit distance over words).
double wordErrorRate(const QString& reference, const QString& heard)
{
    const QStringList want = reference.toLower().split(u' ', Qt::SkipEmptyParts);
    const QStringList got = heard.toLower().split(u' ', Qt::SkipEmptyParts);
    std::vector<std::vector<int>> distance(std::size_t(want.size() + 1),
                                           std::vector<int>(std::size_t(got.size() + 1)));
    for (qsizetype i = 0; i <= want.size(); ++i)
        distance[std::size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= got.size(); ++j)
        distance[0][std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= want.size(); ++i)
        for (qsizetype j = 1; j <= got.size(); ++j)
            distance[std::size_t(i)][std::size_t(j)] = std::min(
                {distance[std::size_t(i - 1)][std::size_t(j)] + 1,
                 distance[std::size_t(i)][std::size_t(j - 1)] + 1,
                 distance[std::size_t(i - 1)][std::size_t(j - 1)] + (want[i - 1] == got[j - 1] ? 0 : 1)});
    return want.isEmpty() ? 0.0 : double(distance.back().back()) / double(want.size());
}

void waitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
}

// The end of the last 20 ms block that the detector counts as speech.
std::size_t endOfSpeech(const std::vector<std::int16_t>& samples)
{
    std::size_t end = 0;
    for (std::size_t block = 0; block + LocalUtteranceDetector::blockSamples <= samples.size();
         block += LocalUtteranceDetector::blockSamples) {
        double sum = 0;
        for (std::size_t index = block; index < block + LocalUtteranceDetector::blockSamples; ++index)
            sum += double(samples[index]) * double(samples[index]);
        if (std::sqrt(sum / LocalUtteranceDetector::blockSamples) / 32768.0 >
            LocalUtteranceDetector::speechLevel)
            end = block + LocalUtteranceDetector::blockSamples;
    }
    return end;
}

// The transcript of the whole utterance recognised at once, as it was before decoding while
// speaking: the lead-in, the speech and a 0.8 s hang-over in one request after the end.
QString wholeUtteranceTranscript(LocaleSpeechRecognizer& recognizer, const std::vector<std::int16_t>& samples,
                                 double& finishMs)
{
    std::vector<float> audio;
    for (const std::int16_t sample : samples)
        audio.push_back(float(sample) / 32768.0f);
    audio.resize(std::min(audio.size(), endOfSpeech(samples) + std::size_t(kRate * 8 / 10)));
    auto request = recognizer.makeRequest({.shouldReportPartialResults = false});
    QString text;
    bool finished = false;
    QElapsedTimer timer;
    timer.start();
    auto task = recognizer.startTask(request);
    QObject::connect(task.get(), &SpeechRecognitionTask::recognizedFinal,
                     [&](const QString& final) { text = final; });
    QObject::connect(task.get(), &SpeechRecognitionTask::finished, [&](bool) { finished = true; });
    request->append(AudioSampleBlock{audio.data(), qint64(audio.size()), 1, double(kRate)});
    request->endAudio();
    waitUntil([&] { return finished; });
    finishMs = double(timer.nsecsElapsed()) / 1e6;
    return text;
}

// The recogniser's final search alone: the utterance fed block by block, time left for the
// first pass to keep up, then the end of the audio to the final result.
double finalPassMs(LocaleSpeechRecognizer& recognizer, const std::vector<std::int16_t>& samples)
{
    std::vector<float> audio;
    for (const std::int16_t sample : samples)
        audio.push_back(float(sample) / 32768.0f);
    auto request = recognizer.makeRequest({.shouldReportPartialResults = false});
    bool finished = false;
    auto task = recognizer.startTask(request);
    QObject::connect(task.get(), &SpeechRecognitionTask::finished, [&](bool) { finished = true; });
    for (std::size_t offset = 0; offset < audio.size(); offset += kCaptureBlock)
        request->append(AudioSampleBlock{audio.data() + offset,
                                         qint64(std::min<std::size_t>(kCaptureBlock, audio.size() - offset)),
                                         1, double(kRate)});
    waitUntil([] { return false; }, int(audio.size() * 1000 / kRate) + 500);
    QElapsedTimer timer;
    timer.start();
    request->endAudio();
    waitUntil([&] { return finished; });
    return double(timer.nsecsElapsed()) / 1e6;
}

// The transcript of the first utterance the agent's detector finds in `stream`, recognised block
// by block as the agent does, but as fast as the decoder goes. The detector carries on across
// calls, as in one conversation.
QString streamedTranscript(LocaleSpeechRecognizer& recognizer, LocalUtteranceDetector& detector,
                           const std::vector<std::int16_t>& stream)
{
    std::vector<QString> heard;
    std::shared_ptr<SpeechAudioBufferRequest> request;
    std::unique_ptr<SpeechRecognitionTask> task;
    bool finished = false;
    for (std::size_t offset = 0; offset < stream.size(); offset += kCaptureBlock) {
        const std::size_t count = std::min<std::size_t>(kCaptureBlock, stream.size() - offset);
        for (const LocalUtteranceDetector::Piece& piece : detector.feed(stream.data() + offset, count)) {
            if (piece.starts) {
                request = recognizer.makeRequest({.shouldReportPartialResults = false});
                task = recognizer.startTask(request);
                finished = false;
                QObject::connect(task.get(), &SpeechRecognitionTask::recognizedFinal,
                                 [&heard](const QString& final) { heard.push_back(final); });
                QObject::connect(task.get(), &SpeechRecognitionTask::finished,
                                 [&finished](bool) { finished = true; });
            }
            std::vector<float> audio;
            for (const std::int16_t sample : piece.samples)
                audio.push_back(float(sample) / 32768.0f);
            if (request && !audio.empty())
                request->append(AudioSampleBlock{audio.data(), qint64(audio.size()), 1, double(kRate)});
            if (piece.ends && task) {
                task->finish();
                waitUntil([&] { return finished; });
                task.reset();
                request.reset();
            }
        }
    }
    return heard.empty() ? QString() : heard.front();
}

// One frame of the recogniser's analysis is 10 ms (160 samples); where the speech falls against
// the frames moves a mean word error rate on these few utterances by up to about 0.05 either way,
// so the two ways of hearing are compared on the means over shifts that step through one frame.
constexpr int kShifts = 16;
constexpr std::size_t kShiftSamples = 10;

struct ShiftedErrors
{
    double streamed = 0;
    double whole = 0;
};

// The mean word errors over the shifts, each with new recognizers that hear the utterances in
// order (the streamed one after an empty recognition, as the agent's prewarm does).
ShiftedErrors shiftedErrors(SpeechRecognitionEngine& engine,
                            const std::vector<std::pair<QString, std::vector<std::int16_t>>>& corpus)
{
    ShiftedErrors errors;
    int count = 0;
    for (int shift = 0; shift < kShifts; ++shift) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const auto streamed = engine.makeRecognizer(english);
        const auto whole = engine.makeRecognizer(english);
        {
            auto request = streamed->makeRequest({.shouldReportPartialResults = false});
            bool finished = false;
            auto task = streamed->startTask(request);
            QObject::connect(task.get(), &SpeechRecognitionTask::finished, [&](bool) { finished = true; });
            task->finish();
            waitUntil([&] { return finished; });
        }
        LocalUtteranceDetector detector;
        const std::size_t lead = std::size_t(shift) * kShiftSamples;
        for (const auto& [reference, samples] : corpus) {
            std::vector<std::int16_t> stream(std::size_t(kRate / 2) + lead, 0);
            stream.insert(stream.end(), samples.begin(), samples.end());
            stream.resize(stream.size() + std::size_t(kRate * 2), 0);
            errors.streamed += wordErrorRate(reference, streamedTranscript(*streamed, detector, stream));
            std::vector<std::int16_t> padded(std::size_t(kRate / 5) + lead, 0);
            padded.insert(padded.end(), samples.begin(), samples.end());
            padded.resize(
                std::max(padded.size(), std::size_t(kRate / 5) + lead + endOfSpeech(samples) + kRate), 0);
            double unused = 0;
            errors.whole += wordErrorRate(reference, wholeUtteranceTranscript(*whole, padded, unused));
            ++count;
        }
    }
    errors.streamed /= std::max(1, count);
    errors.whole /= std::max(1, count);
    return errors;
}

struct Turn
{
    QString name;
    double hangOverMs = 0;
    double recogniserMs = 0;
    double modelMs = 0;
    double speechMs = 0;
    double totalMs = 0;
    QString transcript;
    QString wholeTranscript;
    double wer = 0;
    double wholeWer = 0;
    double wholeDecodeMs = 0;
    double finalPassMs = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // "--word-pace-ms N": the model makes a word every N ms instead of answering at once.
    std::chrono::milliseconds wordPace{0};
    const QStringList arguments = application.arguments();
    if (const qsizetype flag = arguments.indexOf(QStringLiteral("--word-pace-ms"));
        flag >= 0 && flag + 1 < arguments.size())
        wordPace = std::chrono::milliseconds(arguments[flag + 1].toInt());
    RealClock clock;
    QNetworkAccessManager network;
    QElapsedTimer wall;
    wall.start();
    BenchChatModel model(wordPace, wall);
    std::unique_ptr<SpeechRecognitionEngine> recognition = makeDesktopSpeechRecognitionEngine();
    const auto reference = recognition->makeRecognizer(QLocale(QLocale::English, QLocale::UnitedStates));
    // Its own recognizer, so the reference's decoder hears the utterances in the agent's order.
    const auto timing = recognition->makeRecognizer(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!reference || !reference->isAvailable() || !timing) {
        std::fprintf(stderr, "PocketSphinx's English model or its module is not installed\n");
        return 1;
    }

    LocalBackendOptions options;
    options.apiKey = "bench-key";
    options.jwtSecret = QByteArray(64, 's');
    options.chatModel.discoveryUrls = {};
    options.chatModel.baseUrl = model.baseUrl();
    options.chatModel.model = QStringLiteral("bench-model");
    options.speechRecognition = recognition.get();
    LocalBackend backend(std::move(options), clock, network);
    LocalBackendServer server(backend);
    if (!server.start()) {
        std::fprintf(stderr, "the local backend did not start\n");
        return 1;
    }

    // A start minted ahead of the conversation, as the pill's prewarm does.
    LocalRequest mint;
    mint.method = "POST";
    mint.path = QStringLiteral("/functions/v1/realtime-voice");
    mint.headers = {{"Content-Type", "application/json"},
                    {"Host", QStringLiteral("127.0.0.1:%1").arg(server.port()).toLatin1()}};
    mint.body = R"({"companion_id":"mochi","intent":"start_session","is_onboarding":false})";
    LocalCaller caller;
    caller.userId = QStringLiteral("7d1c2a3b-4e5f-4a6b-9c7d-8e9f0a1b2c3d");
    std::optional<LocalReply> minted;
    auto minting = [&]() -> QCoro::Task<> {
        QCoro::Task<LocalReply> asking = backend.functions().handle(mint, caller);
        minted = co_await std::move(asking);
    };
    QCoro::Task<> running = minting();
    waitUntil([&] { return minted.has_value(); });
    if (!minted || minted->status != 200) {
        std::fprintf(stderr, "no voice conversation could be minted\n");
        return 1;
    }

    QWebSocket socket;
    std::optional<qint64> transcriptAt, responseAt, audioAt;
    qint64 audioBytes = 0;
    QString transcript;
    bool initiated = false;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& text) {
        const Json frame = parseJsonOrDiscarded(text.toUtf8());
        const std::string type = frame.value("type", std::string());
        const qint64 now = wall.nsecsElapsed();
        if (type == "conversation_initiation_metadata")
            initiated = true;
        else if (type == "user_transcript" && !transcriptAt) {
            transcriptAt = now;
            transcript = QString::fromStdString(
                frame.at("user_transcription_event").at("user_transcript").get<std::string>());
        } else if (type == "agent_response" && !responseAt)
            responseAt = now;
        else if (type == "audio") {
            if (!audioAt)
                audioAt = now;
            audioBytes +=
                QByteArray::fromBase64(QByteArray::fromStdString(frame.at("audio_event").at("audio_base_64")))
                    .size();
        }
    });
    socket.open(QUrl(QString::fromStdString(parseJson(minted->body).at("signed_url").get<std::string>())));
    waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    socket.sendTextMessage(QStringLiteral(R"({"type":"conversation_initiation_client_data"})"));
    waitUntil([&] { return initiated; });
    // The pill is open; the person starts to speak a moment later.
    waitUntil([] { return false; }, 1000);

    std::vector<Utterance> utterances = recordedUtterances();
    const LocalEspeakSynthesizer synthesizer;
    for (Utterance& utterance : synthesisedUtterances(synthesizer))
        utterances.push_back(std::move(utterance));

    std::vector<Turn> turns;
    for (const Utterance& utterance : utterances) {
        if (utterance.samples.empty())
            continue;
        // Quiet before, the utterance, and the quiet of a person waiting for the answer.
        std::vector<std::int16_t> stream(std::size_t(kRate / 2), 0);
        const std::size_t speechEnd = stream.size() + endOfSpeech(utterance.samples);
        stream.insert(stream.end(), utterance.samples.begin(), utterance.samples.end());
        stream.resize(stream.size() + std::size_t(kRate * 2), 0);

        transcriptAt.reset();
        responseAt.reset();
        audioAt.reset();
        model.firstSentenceAt.reset();
        audioBytes = 0;
        const qint64 start = wall.nsecsElapsed();
        const auto capturedAt = [start](std::size_t sample) {
            return start + qint64(double(sample) * 1e9 / kRate);
        };
        for (std::size_t offset = 0; offset < stream.size(); offset += kCaptureBlock) {
            const std::size_t count = std::min<std::size_t>(kCaptureBlock, stream.size() - offset);
            const qint64 due = capturedAt(offset + count);
            waitUntil([&] { return wall.nsecsElapsed() >= due; });
            const QByteArray pcm(reinterpret_cast<const char*>(stream.data() + offset), qsizetype(count * 2));
            socket.sendTextMessage(
                QString::fromStdString(Json{{"user_audio_chunk", pcm.toBase64().toStdString()}}.dump()));
        }
        waitUntil([&] { return audioAt.has_value() && responseAt.has_value(); });
        if (!audioAt || !transcriptAt || !responseAt || !model.firstSentenceAt) {
            std::fprintf(stderr, "%s: no reply\n", qPrintable(utterance.name));
            continue;
        }
        // The detector decides with the capture block that completes the ending silence.
        const std::size_t decidedSample =
            speechEnd + std::size_t(LocalUtteranceDetector::endingSilence.count() * kRate / 1000);
        const std::size_t decidedBlockEnd =
            (decidedSample + kCaptureBlock - 1) / kCaptureBlock * kCaptureBlock;
        const qint64 speechEndAt = capturedAt(speechEnd);
        const qint64 decidedAt = capturedAt(decidedBlockEnd);
        Turn turn;
        turn.name = utterance.name;
        turn.hangOverMs = double(decidedAt - speechEndAt) / 1e6;
        turn.recogniserMs = double(*transcriptAt - decidedAt) / 1e6;
        // The model's share ends when its first sentence is complete on the wire (its whole
        // answer when it does not stream); the synthesis and hand-over of that sentence follow.
        turn.modelMs = double(*model.firstSentenceAt - *transcriptAt) / 1e6;
        turn.speechMs = double(*audioAt - *model.firstSentenceAt) / 1e6;
        // The last sentence's audio follows the whole answer.
        waitUntil([] { return false; }, 300);
        turn.totalMs = double(*audioAt - speechEndAt) / 1e6;
        turn.transcript = transcript;
        turn.wer = wordErrorRate(utterance.reference, transcript);
        // The agent speaks its whole answer before the next utterance, so none interrupts it.
        const qint64 spokenUntil = *audioAt + qint64(double(audioBytes) / 2 / 22050 * 1e9) + 300'000'000;
        waitUntil([&] { return wall.nsecsElapsed() >= spokenUntil; }, 30000);
        // The same utterance as it was heard before: whole, after the old 0.8 s hang-over.
        std::vector<std::int16_t> whole(std::size_t(kRate / 5), 0);
        whole.insert(whole.end(), utterance.samples.begin(), utterance.samples.end());
        whole.resize(std::max(whole.size(), std::size_t(kRate / 5) + endOfSpeech(utterance.samples) + kRate),
                     0);
        turn.wholeTranscript = wholeUtteranceTranscript(*reference, whole, turn.wholeDecodeMs);
        turn.wholeWer = wordErrorRate(utterance.reference, turn.wholeTranscript);
        turn.finalPassMs = finalPassMs(*timing, stream);
        turns.push_back(turn);
    }

    std::printf("%-12s %9s %9s %9s %9s %9s | %6s %6s %9s  transcript\n", "utterance", "hangover", "recognise",
                "model", "speech", "total", "WER", "WERold", "oldDecode");
    std::vector<double> totals, programs, hangOvers, finalPasses, plumbing;
    double errors = 0, wholeErrors = 0;
    for (const Turn& turn : turns) {
        std::printf("%-12s %9.0f %9.0f %9.0f %9.0f %9.0f | %6.2f %6.2f %9.0f  \"%s\" (whole: \"%s\")\n",
                    qPrintable(turn.name), turn.hangOverMs, turn.recogniserMs, turn.modelMs, turn.speechMs,
                    turn.totalMs, turn.wer, turn.wholeWer, turn.wholeDecodeMs, qPrintable(turn.transcript),
                    qPrintable(turn.wholeTranscript));
        totals.push_back(turn.totalMs);
        hangOvers.push_back(turn.hangOverMs);
        // The program's own share: everything after the detector's decision but the model's answer.
        programs.push_back(turn.recogniserMs + turn.speechMs);
        finalPasses.push_back(turn.finalPassMs);
        plumbing.push_back(turn.recogniserMs + turn.speechMs - turn.finalPassMs);
        errors += turn.wer;
        wholeErrors += turn.wholeWer;
    }
    const double count = double(std::max<std::size_t>(1, turns.size()));
    std::printf("\nend of speech -> first audio (a word every %lld ms): median %.0f ms (min %.0f, max %.0f) "
                "over %zu turns\n",
                static_cast<long long>(wordPace.count()), median(totals),
                totals.empty() ? 0 : *std::min_element(totals.begin(), totals.end()),
                totals.empty() ? 0 : *std::max_element(totals.begin(), totals.end()), turns.size());
    std::printf("of which the hang-over (to the capture block that completes it): median %.0f ms\n",
                median(hangOvers));
    std::printf("program's own share (recogniser finish + first sentence's synthesis and hand-over): "
                "median %.0f ms\n",
                median(programs));
    std::printf(
        "  of which the recogniser's finish at the end of the audio (measured alone on the same audio): "
        "median %.0f ms; the rest (detector, hand-overs, synthesis): median %.0f ms\n",
        median(finalPasses), median(plumbing));
    std::printf("mean word error rate: %.3f streamed, %.3f whole utterance after the old hang-over\n",
                errors / count, wholeErrors / count);
    std::vector<std::pair<QString, std::vector<std::int16_t>>> corpus;
    for (const Utterance& utterance : utterances)
        if (!utterance.samples.empty())
            corpus.emplace_back(utterance.reference, utterance.samples);
    const ShiftedErrors shifted = shiftedErrors(*recognition, corpus);
    std::printf("  over %d shifts of the audio by %zu samples (off the clock): %.3f streamed, %.3f whole\n",
                kShifts, kShiftSamples, shifted.streamed, shifted.whole);
    socket.close();
    waitUntil([] { return false; }, 200);
    return 0;
}

#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechFunction.h"

#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechTimings.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"

namespace plumora {

namespace {

LocalReply failure(const char* message, int status)
{
    return LocalReply::json(Json{{"error", message}}, status);
}

std::optional<QString> textMember(const Json& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

Json alignmentJson(const LocalCharacterTimings& timings)
{
    Json characters = Json::array();
    for (const QString& character : timings.characters)
        characters.push_back(character.toStdString());
    return Json{{"characters", std::move(characters)},
                {"character_start_times_seconds", timings.startSeconds},
                {"character_end_times_seconds", timings.endSeconds}};
}

// What the reply carries, made on the worker: encoding a long text's audio takes a while too.
struct LocalSpeechAnswer
{
    QByteArray wave;
    LocalCharacterTimings timings;
};

} // namespace

LocalSpeechFunction::LocalSpeechFunction(LocalSpeechSettings settings, Clock& clock,
                                         QNetworkAccessManager& network)
    : m_relay(settings, clock, network),
      m_synthesizer(std::make_shared<const LocalEspeakSynthesizer>(settings.espeakDataPath)),
      m_worker(localEspeakThread()), m_signedOutLines(clock, signedOutLinesPerMinute, std::chrono::minutes(1))
{
}

LocalSpeechFunction::~LocalSpeechFunction() = default;

QCoro::Task<LocalReply> LocalSpeechFunction::answer(std::shared_ptr<LocalSpeechFunction> function,
                                                    LocalRequest request, LocalCaller caller)
{
    co_return co_await function->handle(std::move(request), std::move(caller));
}

QCoro::Task<LocalReply> LocalSpeechFunction::handle(LocalRequest request, LocalCaller caller)
{
    if (request.method != "POST")
        co_return failure("method_not_allowed", 405);
    if (!caller.isSignedIn() && !m_signedOutLines.admit())
        co_return failure("rate_limited", 429)
            .withHeader("Retry-After", QByteArray::number(60 / signedOutLinesPerMinute));
    Json body;
    try {
        body = request.json();
    } catch (const DecodeError&) {
        co_return failure("bad_json", 400);
    }
    if (!body.is_object())
        co_return failure("bad_json", 400);

    const QString text = textMember(body, "text").value_or(QString());
    if (text.trimmed().isEmpty())
        co_return failure("text is required", 400);
    if (text.size() > maxTextLength)
        co_return failure("text is too long", 400);
    const std::optional<QString> voice = textMember(body, "voice_id");
    if (!voice || voice->trimmed().isEmpty())
        co_return failure("voice_id is required", 400);
    const QString kind = textMember(body, "request_kind").value_or(QStringLiteral("timed"));
    if (kind != u"timed" && kind != u"audio")
        co_return failure("request_kind must be timed or audio", 400);
    const bool timed = kind == u"timed";

    if (m_relay.isConfigured())
        co_return co_await m_relay.relay(std::move(body), timed);
    // A vendor voice is no espeak-ng voice; the language then picks one, else English.
    QStringList voices{*voice};
    if (const std::optional<QString> language = textMember(body, "language_code"))
        voices.append(*language);
    co_return co_await synthesizeHere(text, voices, timed);
}

QCoro::Task<LocalReply> LocalSpeechFunction::synthesizeHere(QString text, QStringList voices, bool timed)
{
    // Named first: GCC 12 destroys a lambda temporary inside co_await twice.
    auto work = [synthesizer = m_synthesizer, text, voices, timed] {
        const LocalSynthesizedSpeech speech = synthesizer->synthesize(text, voices);
        LocalSpeechAnswer answer{.wave = encodeWaveFile(speech.samples, speech.sampleRate), .timings = {}};
        if (timed)
            answer.timings =
                localCharacterTimings(text, speech.words, speech.silenceStarts, speech.durationSeconds());
        return answer;
    };
    LocalSpeechAnswer made;
    try {
        made = co_await m_worker.run(std::move(work));
    } catch (const LocalSpeechUnavailable&) {
        co_return failure("speech synthesis is unavailable on this machine", 503);
    }
    if (!timed)
        co_return LocalReply::bytes(std::move(made.wave), "audio/wav");
    const Json alignment = alignmentJson(made.timings);
    co_return LocalReply::json(Json{{"audio_base64", made.wave.toBase64().toStdString()},
                                    {"alignment", alignment},
                                    {"normalized_alignment", alignment}});
}

} // namespace plumora

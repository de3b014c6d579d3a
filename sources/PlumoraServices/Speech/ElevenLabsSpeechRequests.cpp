#include "PlumoraServices/Speech/ElevenLabsSpeechRequests.h"

#include "PlumoraServices/Speech/ElevenLabsSpeechConfiguration.h"

#include "PlumoraAppSupport/WireNumbers.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumora::ElevenLabsSpeechRequests {

namespace {

ElevenLabsSpeechOptions speechOptionsOrFailure(const std::optional<QString>& voiceConfig)
{
    try {
        return ElevenLabsSpeechConfiguration::normalizedSpeechOptions(voiceConfig);
    } catch (const ElevenLabsSpeechConfigurationError&) {
        throw ElevenLabsSpeechServiceError::requestFailed(
            ElevenLabsSpeechConfigurationError::invalidVoiceConfigDescription());
    }
}

std::optional<QString> hashedDescriptor(const Json& descriptor)
{
    try {
        const std::string text = descriptor.dump();
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> sortedBase64(const Json& object)
{
    try {
        return QByteArray::fromStdString(object.dump()).toBase64();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> textAt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A month and a day: the longest wait a credit limit names (a monthly allowance).
constexpr std::int64_t longestRetrySeconds = 32LL * 24 * 3600;

// Whole seconds held to [0, longestRetrySeconds]; a fraction is cut off only where allowed.
std::optional<std::int64_t> wholeSeconds(const Json& object, const char* key, bool truncateFraction)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (!truncateFraction && found->is_number_float()) {
        const double value = found->get<double>();
        if (std::trunc(value) != value)
            return std::nullopt;
    }
    return clampedWireInteger(*found, 0, longestRetrySeconds);
}

std::optional<ElevenLabsSpeechServiceError> creditLimitFailure(const Json& body)
{
    const std::optional<QString> error = textAt(body, "error");
    const std::optional<std::int64_t> retry = wholeSeconds(body, "retry_after_seconds", true);
    const auto limitType = body.find("limit_type");
    const auto tier = body.find("tier");
    if (!error || !retry || limitType == body.end() || !limitType->is_string() || tier == body.end() ||
        !tier->is_string())
        return std::nullopt;
    if (*error != u"credit_limit_exceeded")
        return std::nullopt;
    return ElevenLabsSpeechServiceError::creditLimitExceeded(
        *retry, QString::fromStdString(limitType->get<std::string>()),
        QString::fromStdString(tier->get<std::string>()));
}

std::optional<ElevenLabsSpeechServiceError> quotaFailure(const Json& body)
{
    const std::optional<std::int64_t> retry = wholeSeconds(body, "retry_after_seconds", false);
    if (!retry)
        return std::nullopt;
    QString limitType = QStringLiteral("unknown");
    const auto found = body.find("limit_type");
    if (found != body.end() && !found->is_null()) {
        if (!found->is_string())
            return std::nullopt;
        limitType = QString::fromStdString(found->get<std::string>());
    }
    return ElevenLabsSpeechServiceError::rateLimited(*retry, limitType);
}

std::optional<CompanionTimedTextAlignment> alignmentAt(const Json& reply, const char* key)
{
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null())
        return std::nullopt;
    if (!found->is_object())
        throw DecodeError("alignment is not an object");
    CompanionTimedTextAlignment alignment;
    const Json& characters = found->at("characters");
    const Json& starts = found->at("character_start_times_seconds");
    const Json& ends = found->at("character_end_times_seconds");
    if (!characters.is_array() || !starts.is_array() || !ends.is_array())
        throw DecodeError("alignment member is not a list");
    for (const Json& character : characters)
        alignment.characters.push_back(decodeText(character));
    for (const Json& start : starts)
        alignment.characterStartTimesSeconds.push_back(decodeNumber(start));
    for (const Json& end : ends)
        alignment.characterEndTimesSeconds.push_back(decodeNumber(end));
    return alignment;
}

} // namespace

Json makeAITTSRequestBody(const QString& text, const QString& voiceID,
                          const std::optional<QString>& voiceConfig, const QString& companionID,
                          const QString& surface, ElevenLabsSpeechRequestKind kind, const QString& timeZoneID)
{
    const ElevenLabsSpeechOptions options = speechOptionsOrFailure(voiceConfig);
    Json body = Json::object();
    body["companion_id"] = companionID.toStdString();
    body["surface"] = surface.toStdString();
    body["request_kind"] = rawValue(kind).toStdString();
    body["text"] = text.toStdString();
    body["voice_provider"] = "elevenlabs";
    body["voice_id"] = voiceID.toStdString();
    ElevenLabsSpeechConfiguration::addSharedBodyFields(body, options);
    if (options.outputFormat)
        body["output_format"] = options.outputFormat->toStdString();
    if (options.applyTextNormalization)
        body["apply_text_normalization"] = options.applyTextNormalization->toStdString();
    if (options.enableLogging)
        body["enable_logging"] = *options.enableLogging;
    if (options.optimizeStreamingLatency)
        body["optimize_streaming_latency"] = *options.optimizeStreamingLatency;
    body["timezone"] = timeZoneID.toStdString();
    return body;
}

ElevenLabsSpeechRequestContext makeRequestContext(const QString& trimmedText, const QString& trimmedVoiceID,
                                                  const std::optional<QString>& voiceConfig,
                                                  ElevenLabsSpeechRequestKind kind,
                                                  const ElevenLabsSpeechRuntimeConfig& config)
{
    const bool timed = kind == ElevenLabsSpeechRequestKind::timed;
    QString path = config.baseURL.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    // The voice is one path component, whatever it holds.
    path +=
        QStringLiteral("/v1/text-to-speech/") + QString::fromLatin1(QUrl::toPercentEncoding(trimmedVoiceID));
    if (timed)
        path += QStringLiteral("/with-timestamps");

    const ElevenLabsSpeechOptions options = speechOptionsOrFailure(voiceConfig);
    const Json payload =
        ElevenLabsSpeechConfiguration::requestPayload(trimmedText, config.speechModel, options);

    QList<QPair<QString, QString>> queryItems;
    queryItems.append(
        {QStringLiteral("output_format"), options.outputFormat.value_or(QStringLiteral("mp3_44100_128"))});
    if (options.enableLogging)
        queryItems.append({QStringLiteral("enable_logging"),
                           *options.enableLogging ? QStringLiteral("true") : QStringLiteral("false")});
    if (options.optimizeStreamingLatency)
        queryItems.append({QStringLiteral("optimize_streaming_latency"),
                           QString::number(*options.optimizeStreamingLatency)});

    QUrl url = config.baseURL;
    url.setPath(path, QUrl::StrictMode);
    QUrlQuery query;
    query.setQueryItems(queryItems);
    url.setQuery(query);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw ElevenLabsSpeechServiceError::invalidResponse();

    ElevenLabsSpeechRequestContext context;
    context.request = QNetworkRequest(url);
    context.request.setRawHeader("xi-api-key", config.apiKey.toUtf8());
    context.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    context.request.setRawHeader("Accept", timed ? "application/json" : "application/octet-stream");
    context.body = QByteArray::fromStdString(payload.dump());
    context.kind = kind;
    context.cacheKey = makeCacheKey(config.baseURL, trimmedVoiceID, kind, payload, queryItems);
    return context;
}

std::optional<QString> makeCacheKey(const QUrl& baseURL, const QString& voiceID,
                                    ElevenLabsSpeechRequestKind kind, const Json& payload,
                                    const QList<QPair<QString, QString>>& queryItems)
{
    const std::optional<QByteArray> payloadBase64 = sortedBase64(payload);
    if (!payloadBase64)
        return std::nullopt;
    QList<QPair<QString, QString>> sorted = queryItems;
    std::sort(sorted.begin(), sorted.end());
    Json items = Json::array();
    for (const auto& [name, value] : sorted)
        items.push_back(Json::array({name.toStdString(), value.toStdString()}));
    Json descriptor = Json::object();
    descriptor["base_url"] = baseURL.toString(QUrl::FullyEncoded).toStdString();
    descriptor["voice_id"] = voiceID.toStdString();
    descriptor["kind"] = rawValue(kind).toStdString();
    descriptor["payload_base64"] = payloadBase64->toStdString();
    descriptor["query_items"] = std::move(items);
    return hashedDescriptor(descriptor);
}

std::optional<QString> makeSupabaseCacheKey(const QString& voiceID, ElevenLabsSpeechRequestKind kind,
                                            const Json& requestBody)
{
    const std::optional<QByteArray> bodyBase64 = sortedBase64(requestBody);
    if (!bodyBase64)
        return std::nullopt;
    Json descriptor = Json::object();
    descriptor["version"] = "ai-tts-v1";
    descriptor["voice_id"] = voiceID.toStdString();
    descriptor["kind"] = rawValue(kind).toStdString();
    descriptor["body_base64"] = bodyBase64->toStdString();
    return hashedDescriptor(descriptor);
}

std::optional<QString> errorMessage(const QByteArray& body)
{
    Json reply;
    try {
        reply = parseJson(body);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
    if (!reply.is_object())
        return std::nullopt;
    const auto detail = reply.find("detail");
    if (detail != reply.end()) {
        if (detail->is_object()) {
            if (auto message = textAt(*detail, "message"))
                return message;
        } else if (detail->is_string()) {
            if (auto message = textAt(reply, "detail"))
                return message;
        } else if (detail->is_array() && std::all_of(detail->begin(), detail->end(), [](const Json& element) {
                       return element.is_object();
                   })) {
            QStringList texts;
            for (const Json& element : *detail) {
                if (auto message = textAt(element, "message"))
                    texts.append(*message);
                else if (auto msg = textAt(element, "msg"))
                    texts.append(*msg);
            }
            if (!texts.isEmpty())
                return texts.join(QStringLiteral("; "));
        }
    }
    const auto error = reply.find("error");
    if (error != reply.end() && error->is_object()) {
        if (auto message = textAt(*error, "message"))
            return message;
    }
    return textAt(reply, "message");
}

ElevenLabsSpeechServiceError aiTTSFailure(int status, const QByteArray& body)
{
    if (status == 401)
        return ElevenLabsSpeechServiceError::missingAuthenticatedSession();
    if (status == 429) {
        Json reply;
        try {
            reply = parseJson(body);
        } catch (const DecodeError&) {
            reply = Json();
        }
        if (reply.is_object()) {
            if (auto credit = creditLimitFailure(reply))
                return *credit;
            if (auto quota = quotaFailure(reply))
                return *quota;
        }
        return ElevenLabsSpeechServiceError::rateLimited(60, QStringLiteral("unknown"));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return ElevenLabsSpeechServiceError::requestFailed(QStringLiteral("TTS request failed."));
    return ElevenLabsSpeechServiceError::requestFailed(text);
}

ElevenLabsTimedSpeech decodeTimedSpeechResponse(const QByteArray& bytes, bool* malformed)
{
    if (malformed)
        *malformed = false;
    ElevenLabsTimedSpeech speech;
    QByteArray audioBase64;
    try {
        const Json reply = parseJson(bytes);
        requireObject(reply);
        audioBase64 = decodeText(reply.at("audio_base64")).toLatin1();
        speech.alignment = alignmentAt(reply, "alignment");
        speech.normalizedAlignment = alignmentAt(reply, "normalized_alignment");
    } catch (const std::exception&) {
        if (malformed)
            *malformed = true;
        throw ElevenLabsSpeechServiceError::invalidResponse();
    }
    auto decoded = QByteArray::fromBase64Encoding(audioBase64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        throw ElevenLabsSpeechServiceError::invalidResponse();
    speech.audioData = std::move(decoded.decoded);
    return speech;
}

} // namespace plumora::ElevenLabsSpeechRequests

#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Network/CappedReplyRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

namespace plumora {

namespace {

struct TrimmedSpeechLine
{
    QString text;
    QString voiceID;
};

// The text is checked first: an empty line is no reply at all, whatever the voice.
TrimmedSpeechLine checkedSpeechLine(const QString& text, const QString& voiceID)
{
    TrimmedSpeechLine line{.text = text.trimmed(), .voiceID = voiceID.trimmed()};
    if (line.text.isEmpty())
        throw ElevenLabsSpeechServiceError::invalidResponse();
    if (line.voiceID.isEmpty())
        throw ElevenLabsSpeechServiceError::missingVoiceID();
    return line;
}

} // namespace

QCoro::Task<> ElevenLabsSpeechService::requireSession(QString surface)
{
    if (!m_client)
        throw ServiceError::missingAuthenticatedSession();
    bool signedIn = false;
    try {
        signedIn = (co_await m_client->session().validAccessToken()).has_value();
    } catch (const std::exception&) {
        signedIn = false;
    }
    if (!signedIn) {
        record(surface == QLatin1String(onboardingSurface) ? PlumoraDiagnosticsLogLevel::info
                                                           : PlumoraDiagnosticsLogLevel::warning,
               QStringLiteral("auth_session_unavailable"));
        throw ServiceError::missingAuthenticatedSession();
    }
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::invokeAITTS(Json body)
{
    std::shared_ptr<BackendClient> client = m_client;
    try {
        co_return co_await client->invokeFunctionForBytes(QStringLiteral("ai-tts"), std::move(body));
    } catch (const BackendError& error) {
        if (error.status())
            throw ElevenLabsSpeechRequests::aiTTSFailure(*error.status(), error.answerBody());
        if (error.code() == QLatin1String(BackendClient::relayErrorCode))
            throw ServiceError::requestFailed(error.description());
        if (error.kind() == BackendErrorKind::notSignedIn)
            throw ServiceError::missingAuthenticatedSession();
        throw;
    }
}

QCoro::Task<ElevenLabsTimedSpeech>
ElevenLabsSpeechService::timedViaSupabase(QString text, QString voiceID, std::optional<QString> voiceConfig,
                                          QString companionID, QString surface)
{
    co_await requireSession(surface);
    const TrimmedSpeechLine line = checkedSpeechLine(text, voiceID);
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        line.text, line.voiceID, voiceConfig, companionID, surface, RequestKind::timed, m_timeZoneID());
    const std::optional<QString> key =
        ElevenLabsSpeechRequests::makeSupabaseCacheKey(line.voiceID, RequestKind::timed, body);
    if (!key) {
        const QByteArray reply = co_await invokeAITTS(body);
        co_return decodeTimedReply(reply);
    }
    // Named first: GCC 12 destroys a lambda temporary inside co_await twice.
    Exchange exchange = [this, body]() { return invokeAITTS(body); };
    co_return co_await keyedTimedSpeech(*key, std::move(exchange));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::audioViaSupabase(QString text, QString voiceID,
                                                                  std::optional<QString> voiceConfig,
                                                                  QString companionID, QString surface)
{
    co_await requireSession(surface);
    const TrimmedSpeechLine line = checkedSpeechLine(text, voiceID);
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        line.text, line.voiceID, voiceConfig, companionID, surface, RequestKind::audio, m_timeZoneID());
    const std::optional<QString> key =
        ElevenLabsSpeechRequests::makeSupabaseCacheKey(line.voiceID, RequestKind::audio, body);
    if (!key) {
        const QByteArray reply = co_await invokeAITTS(body);
        if (reply.isEmpty())
            throw ServiceError::invalidResponse();
        co_return reply;
    }
    Exchange exchange = [this, body]() { return invokeAITTS(body); };
    co_return co_await keyedAudio(*key, std::move(exchange));
}

QCoro::Task<ElevenLabsSpeechRequestContext>
ElevenLabsSpeechService::makeRequestContext(QString text, QString voiceID, std::optional<QString> voiceConfig,
                                            RequestKind kind)
{
    const TrimmedSpeechLine line = checkedSpeechLine(text, voiceID);
    const RuntimeConfig config = co_await resolvedRuntimeConfig();
    co_return ElevenLabsSpeechRequests::makeRequestContext(line.text, line.voiceID, voiceConfig, kind,
                                                           config);
}

QCoro::Task<ElevenLabsTimedSpeech> ElevenLabsSpeechService::timedDirect(QString text, QString voiceID,
                                                                        std::optional<QString> voiceConfig)
{
    const ElevenLabsSpeechRequestContext context =
        co_await makeRequestContext(text, voiceID, voiceConfig, RequestKind::timed);
    if (!context.cacheKey) {
        const QByteArray reply = co_await sendDirect(context);
        co_return decodeTimedReply(reply);
    }
    Exchange exchange = [this, context]() { return sendDirect(context); };
    co_return co_await keyedTimedSpeech(*context.cacheKey, std::move(exchange));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::audioDirect(QString text, QString voiceID,
                                                             std::optional<QString> voiceConfig)
{
    const ElevenLabsSpeechRequestContext context =
        co_await makeRequestContext(text, voiceID, voiceConfig, RequestKind::audio);
    if (!context.cacheKey) {
        const QByteArray reply = co_await sendDirect(context);
        if (reply.isEmpty())
            throw ServiceError::invalidResponse();
        co_return reply;
    }
    Exchange exchange = [this, context]() { return sendDirect(context); };
    co_return co_await keyedAudio(*context.cacheKey, std::move(exchange));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::sendDirect(ElevenLabsSpeechRequestContext context)
{
    QNetworkRequest request = context.request;
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The key rides in a header: never follow a redirect to another origin with it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QPointer<ElevenLabsSpeechService> self(this);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        m_network->post(request, context.body), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();
    bool fellSilent = false;
    ClockTimer idle(m_clock);
    auto expire = [raw, &fellSilent] {
        fellSilent = true;
        raw->abort();
    };
    idle.start(directIdleTimeout, expire);
    // Data arriving either way keeps the request alive until the overall deadline; a silence
    // ends it sooner.
    auto keepAlive = [&idle, expire] { idle.start(directIdleTimeout, expire); };
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, keepAlive);
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, keepAlive);
    const ReplyLimits limits{.maxBodyBytes = maxDirectReplyBytes, .deadline = directOverallTimeout};
    CappedReply read = co_await readCappedReply(m_clock, *raw, limits);
    idle.stop();

    if (fellSilent || read.end == CappedReplyEnd::timedOut)
        throw ElevenLabsSpeechTransportError(QStringLiteral("the voice service did not answer in time"));
    if (read.end == CappedReplyEnd::tooLarge)
        throw ElevenLabsSpeechTransportError(
            QStringLiteral("the voice service's answer is too large (%1)").arg(read.limitFailure()));
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (raw->error() != QNetworkReply::NoError && !status.isValid())
        throw ElevenLabsSpeechTransportError(
            QStringLiteral("the voice service could not be reached (%1)").arg(int(raw->error())));
    if (!status.isValid())
        throw ServiceError::invalidResponse();
    const QByteArray body = std::move(read.body);
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        if (self)
            record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("synthesis_http_error"),
                   DiagnosticsMetadata{{QStringLiteral("status"), QString::number(code)}});
        throw ServiceError::requestFailed(ElevenLabsSpeechRequests::errorMessage(body).value_or(
            QStringLiteral("ElevenLabs request failed with status %1.").arg(code)));
    }
    // A transfer that broke off after a good status is a transport failure, not a reply.
    if (raw->error() != QNetworkReply::NoError)
        throw ElevenLabsSpeechTransportError(QStringLiteral("the voice service's answer broke off"));
    co_return body;
}

} // namespace plumora

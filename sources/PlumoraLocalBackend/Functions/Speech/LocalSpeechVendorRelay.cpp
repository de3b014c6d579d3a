#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechVendorRelay.h"

#include "PlumoraAppSupport/ClockTimer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

namespace {

// The voice options the client sends that the vendor takes in its body under the same keys.
constexpr const char* bodyOptionKeys[] = {
    "language_code",    "seed",           "apply_language_text_normalization",
    "previous_text",    "next_text",      "previous_request_ids",
    "next_request_ids", "use_pvc_as_ivc", "pronunciation_dictionary_locators",
    "voice_settings"};

std::string stringOr(const Json& body, const char* key, const char* fallback)
{
    const auto found = body.find(key);
    if (found != body.end() && found->is_string() && !found->get<std::string>().empty())
        return found->get<std::string>();
    return fallback;
}

Json vendorBody(const Json& body)
{
    Json payload = Json::object();
    payload["text"] = body.at("text");
    payload["model_id"] = stringOr(body, "model_id", LocalSpeechVendorRelay::defaultModel);
    payload["apply_text_normalization"] = stringOr(body, "apply_text_normalization", "auto");
    for (const char* key : bodyOptionKeys) {
        const auto found = body.find(key);
        if (found != body.end() && !found->is_null())
            payload[key] = *found;
    }
    return payload;
}

QUrlQuery vendorQuery(const Json& body)
{
    QUrlQuery query;
    query.addQueryItem(
        QStringLiteral("output_format"),
        QString::fromStdString(stringOr(body, "output_format", LocalSpeechVendorRelay::defaultOutputFormat)));
    const auto logging = body.find("enable_logging");
    if (logging != body.end() && logging->is_boolean())
        query.addQueryItem(QStringLiteral("enable_logging"),
                           logging->get<bool>() ? QStringLiteral("true") : QStringLiteral("false"));
    const auto latency = body.find("optimize_streaming_latency");
    if (latency != body.end() && latency->is_number_integer())
        query.addQueryItem(QStringLiteral("optimize_streaming_latency"),
                           QString::number(latency->get<std::int64_t>()));
    return query;
}

} // namespace

LocalSpeechVendorRelay::LocalSpeechVendorRelay(LocalSpeechSettings settings, Clock& clock,
                                               QNetworkAccessManager& network)
    : m_settings(std::move(settings)), m_clock(clock), m_network(network)
{
}

LocalVendorSpeechRequest LocalSpeechVendorRelay::makeRequest(const Json& body, bool timed,
                                                             const LocalSpeechSettings& settings)
{
    QUrl url =
        settings.vendorBaseUrl.isEmpty() ? QUrl(QString::fromLatin1(defaultBaseUrl)) : settings.vendorBaseUrl;
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    // The voice is one path component, whatever it holds.
    const QString voice = decodeText(body.at("voice_id"));
    path += QStringLiteral("/v1/text-to-speech/") + QString::fromLatin1(QUrl::toPercentEncoding(voice));
    if (timed)
        path += QStringLiteral("/with-timestamps");
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(vendorQuery(body));

    LocalVendorSpeechRequest vendor;
    vendor.request = QNetworkRequest(url);
    vendor.request.setRawHeader("xi-api-key", settings.vendorApiKey.toUtf8());
    vendor.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    vendor.request.setRawHeader("Accept", timed ? "application/json" : "audio/mpeg");
    // The key rides in a header: never follow a redirect to another origin with it.
    vendor.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::SameOriginRedirectPolicy);
    vendor.request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    vendor.body = QByteArray::fromStdString(vendorBody(body).dump());
    return vendor;
}

LocalReply LocalSpeechVendorRelay::relayFailure(const QString& message)
{
    return LocalReply::json(Json{{"message", message}}, 200).withHeader("x-relay-error", "true");
}

QCoro::Task<LocalReply> LocalSpeechVendorRelay::relay(Json body, bool timed)
{
    const LocalVendorSpeechRequest vendor = makeRequest(body, timed, m_settings);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        m_network.post(vendor.request, vendor.body), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();
    bool timedOut = false;
    ClockTimer idle(m_clock);
    ClockTimer overall(m_clock);
    auto expire = [raw, &timedOut] {
        timedOut = true;
        raw->abort();
    };
    idle.start(idleTimeout, expire);
    overall.start(overallTimeout, expire);
    auto keepAlive = [&idle, expire] { idle.start(idleTimeout, expire); };
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, keepAlive);
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, keepAlive);
    co_await raw;
    idle.stop();
    overall.stop();

    if (timedOut)
        co_return relayFailure(QStringLiteral("the voice service did not answer in time"));
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return relayFailure(QStringLiteral("the voice service could not be reached"));
    const int code = status.toInt();
    const QByteArray answer = raw->readAll();
    QByteArray contentType = raw->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (contentType.isEmpty())
        contentType = timed ? "application/json" : "audio/mpeg";
    if (code == 429)
        co_return LocalReply::bytes(answer, contentType, 429);
    if (code < 200 || code > 299)
        co_return relayFailure(QStringLiteral("the voice service failed with status %1").arg(code));
    // A transfer that broke off after a good status is no answer.
    if (raw->error() != QNetworkReply::NoError)
        co_return relayFailure(QStringLiteral("the voice service's answer broke off"));
    co_return LocalReply::bytes(answer, contentType, 200);
}

} // namespace plumora

#include "PlumoraServices/Speech/ElevenLabsDirectExchange.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Network/CappedReplyRead.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

namespace plumora {

namespace {

// Direct requests keep nothing between them: no cookie is taken or sent.
class ElevenLabsNoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace

ElevenLabsDirectExchange::ElevenLabsDirectExchange(const Parts& parts)
    : m_clock(parts.clock), m_diagnostics(parts.diagnostics),
      m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setCookieJar(new ElevenLabsNoCookies(m_network.get()));
    m_network->setStrictTransportSecurityEnabled(false);
}

ElevenLabsDirectExchange::~ElevenLabsDirectExchange() = default;

QCoro::Task<QByteArray> ElevenLabsDirectExchange::send(ElevenLabsSpeechRequestContext context)
{
    QNetworkRequest request = context.request;
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The key rides in a header: never follow a redirect to another origin with it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    // Gone with the exchange, which may go while the reply is awaited.
    QPointer<QNetworkAccessManager> alive(m_network.get());
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        m_network->post(request, context.body), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();
    bool fellSilent = false;
    ClockTimer idle(m_clock);
    auto expire = [raw, &fellSilent] {
        fellSilent = true;
        raw->abort();
    };
    idle.start(idleTimeout, expire);
    // Data arriving either way keeps the request alive until the overall deadline; a silence
    // ends it sooner.
    auto keepAlive = [&idle, expire] { idle.start(idleTimeout, expire); };
    // A reply read only up to its cap goes on receiving until it is deleted later: the handlers,
    // which hold this frame's timer, end with the frame.
    QObject keepingAlive;
    QObject::connect(raw, &QNetworkReply::downloadProgress, &keepingAlive, keepAlive);
    QObject::connect(raw, &QNetworkReply::uploadProgress, &keepingAlive, keepAlive);
    const ReplyLimits limits{.maxBodyBytes = maxReplyBytes, .deadline = overallTimeout};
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
        throw ElevenLabsSpeechServiceError::invalidResponse();
    const QByteArray body = std::move(read.body);
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        if (alive && m_diagnostics)
            m_diagnostics->record(PlumoraDiagnosticsLogLevel::error,
                                  QString::fromLatin1(ElevenLabsSpeechService::diagnosticsCategory),
                                  QStringLiteral("synthesis_http_error"),
                                  DiagnosticsMetadata{{QStringLiteral("status"), QString::number(code)}});
        throw ElevenLabsSpeechServiceError::requestFailed(
            ElevenLabsSpeechRequests::errorMessage(body).value_or(
                QStringLiteral("ElevenLabs request failed with status %1.").arg(code)));
    }
    // A transfer that broke off after a good status is a transport failure, not a reply.
    if (raw->error() != QNetworkReply::NoError)
        throw ElevenLabsSpeechTransportError(QStringLiteral("the voice service's answer broke off"));
    co_return body;
}

} // namespace plumora

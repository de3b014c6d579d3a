#include "PlumoraServices/AccessGate/PlumoraAppAccessGateService.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServiceError.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateWire.h"
#include "PlumoraServices/Network/CappedReplyRead.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace plumora {

PlumoraAppAccessGateServicing::~PlumoraAppAccessGateServicing() = default;

namespace {

const QString kCategory = QStringLiteral("access-gate");

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

PlumoraAppAccessGateService::PlumoraAppAccessGateService(Parts parts)
    : m_baseURL(parts.baseURL && isAllowedBase(*parts.baseURL) ? parts.baseURL : std::nullopt),
      m_clock(parts.clock), m_diagnostics(parts.diagnostics),
      m_ownSession(parts.session ? nullptr : std::make_unique<QNetworkAccessManager>()),
      m_session(parts.session ? parts.session : m_ownSession.get())
{
    // The gate is asked without cookies: nothing of another site or of an earlier answer rides along.
    if (m_ownSession)
        m_ownSession->setCookieJar(nullptr);
}

PlumoraAppAccessGateService::~PlumoraAppAccessGateService() = default;

bool PlumoraAppAccessGateService::isAllowedBase(const QUrl& base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    const QString scheme = base.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return true;
    return scheme == QStringLiteral("http") && isLoopbackHost(base.host());
}

QUrl PlumoraAppAccessGateService::endpoint(const QUrl& base, const QString& path)
{
    QUrl address = base;
    QString basePath = base.path();
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    address.setPath(basePath + path);
    return address;
}

void PlumoraAppAccessGateService::reportFailure(const QString& message, const DiagnosticsMetadata& metadata)
{
    // The store hands the event to error reporting first, then journals it.
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::error, kCategory, message, metadata);
}

QCoro::Task<Json> PlumoraAppAccessGateService::performRequest(QString path, Json body)
{
    if (!m_baseURL)
        throw PlumoraAppAccessGateServiceError::missingConfiguration();
    QNetworkRequest request(endpoint(*m_baseURL, path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    const QByteArray payload = QByteArray::fromStdString(body.dump());
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        m_session->post(request, payload), [](QNetworkReply* r) { r->deleteLater(); });
    const ReplyLimits limits{.maxBodyBytes = maxReplyBytes, .deadline = requestTimeout};
    CappedReply read = co_await readCappedReply(m_clock, *reply, limits);
    if (read.endedByLimit())
        throw AccessGateTransportError(read.limitFailure());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            throw AccessGateTransportError(reply->errorString());
        throw PlumoraAppAccessGateServiceError::invalidResponse();
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        reportFailure(
            QStringLiteral("app_access_gate_http_error"),
            {{QStringLiteral("status_code"), QString::number(code)}, {QStringLiteral("path"), path}});
        throw PlumoraAppAccessGateServiceError::requestFailed(
            code, PlumoraAppAccessGateWire::errorEnvelopeMessage(read.body));
    }
    Json parsed = Json::parse(read.body.begin(), read.body.end(), nullptr, false);
    if (parsed.is_discarded()) {
        reportFailure(QStringLiteral("app_access_gate_decode_error"), {{QStringLiteral("path"), path}});
        throw PlumoraAppAccessGateServiceError::invalidResponse();
    }
    co_return parsed;
}

template <typename Reply>
Reply PlumoraAppAccessGateService::decodeReply(const QString& path, const Json& reply,
                                               const std::function<Reply(const Json&)>& decode)
{
    try {
        return decode(reply);
    } catch (const JsonDecodeError&) {
        reportFailure(QStringLiteral("app_access_gate_decode_error"), {{QStringLiteral("path"), path}});
        throw PlumoraAppAccessGateServiceError::invalidResponse();
    }
}

QCoro::Task<PlumoraAppAccessGateRequirements>
PlumoraAppAccessGateService::fetchRequirements(QString jurisdiction)
{
    const QString path = QStringLiteral("requirements");
    const Json reply =
        co_await performRequest(path, PlumoraAppAccessGateWire::requirementsRequest(jurisdiction));
    co_return decodeReply<PlumoraAppAccessGateRequirements>(path, reply,
                                                            &PlumoraAppAccessGateWire::decodeRequirements);
}

QCoro::Task<PlumoraAppAccessGateEvaluation>
PlumoraAppAccessGateService::evaluate(QString jurisdiction, std::optional<QDate> dateOfBirth,
                                      std::optional<int> age)
{
    const QString path = QStringLiteral("evaluate");
    const Json reply = co_await performRequest(
        path, PlumoraAppAccessGateWire::evaluationRequest(jurisdiction, dateOfBirth, age));
    co_return decodeReply<PlumoraAppAccessGateEvaluation>(path, reply,
                                                          &PlumoraAppAccessGateWire::decodeEvaluation);
}

QCoro::Task<PlumoraAppAccessGateEvaluation>
PlumoraAppAccessGateService::refreshSession(QString jurisdiction, std::optional<QString> sessionID,
                                            std::optional<QString> kuid)
{
    const QString path = QStringLiteral("session");
    const Json reply = co_await performRequest(
        path, PlumoraAppAccessGateWire::sessionRefreshRequest(jurisdiction, sessionID, kuid));
    co_return decodeReply<PlumoraAppAccessGateEvaluation>(path, reply,
                                                          &PlumoraAppAccessGateWire::decodeEvaluation);
}

} // namespace plumora

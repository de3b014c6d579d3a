#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatLogging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcorosignal.h>

#include <utility>

namespace plumora {

namespace {

// A list of models is a few kilobytes; anything much larger is not one.
constexpr qint64 maximumModelListBytes = 1024 * 1024;

QUrl underBase(const QUrl& baseUrl, const QString& name)
{
    QUrl url = baseUrl;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + name);
    return url;
}

QUrl modelsUrl(const QUrl& baseUrl)
{
    return underBase(baseUrl, QStringLiteral("models"));
}

} // namespace

QUrl LocalChatEndpoint::completionsUrl() const
{
    return underBase(baseUrl, QStringLiteral("chat/completions"));
}

LocalChatModel::LocalChatModel(LocalChatModelSettings settings, Clock& clock, QNetworkAccessManager& network,
                               QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_clock(clock), m_network(network)
{
    if (!m_settings.baseUrl.isEmpty() && !m_settings.model.isEmpty())
        m_endpoint = LocalChatEndpoint{m_settings.baseUrl, m_settings.model};
    else
        discover();
}

LocalChatModel::~LocalChatModel()
{
    // Aborting a reply emits its finished at once, and settling a probe frees the list: the
    // probes leave the member first and hear nothing more from their replies.
    const auto pending = std::exchange(m_probes, {});
    for (const auto& probe : pending) {
        probe->timeout->stop();
        if (QNetworkReply* reply = probe->reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

QCoro::Task<std::optional<LocalChatEndpoint>> LocalChatModel::endpoint()
{
    // Copied into a local first: GCC 12 loses a member returned straight from a coroutine.
    if (m_endpoint) {
        std::optional<LocalChatEndpoint> known = m_endpoint;
        co_return known;
    }
    if (m_probes.empty())
        discover();
    // Replies always come from the event loop, so the signal cannot pass before the wait.
    if (!m_probes.empty())
        co_await qCoro(this, &LocalChatModel::discoveryFinished);
    std::optional<LocalChatEndpoint> found = m_endpoint;
    co_return found;
}

void LocalChatModel::forget()
{
    // A configured address and model are never looked up, so there is nothing to find again.
    if (m_settings.baseUrl.isEmpty() || m_settings.model.isEmpty())
        m_endpoint.reset();
}

void LocalChatModel::authorize(QNetworkRequest& request) const
{
    if (!m_settings.apiKey.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_settings.apiKey.toUtf8());
}

void LocalChatModel::discover()
{
    const QList<QUrl> candidates =
        m_settings.baseUrl.isEmpty() ? m_settings.discoveryUrls : QList<QUrl>{m_settings.baseUrl};
    for (const QUrl& baseUrl : candidates) {
        auto probe = std::make_unique<Probe>();
        probe->baseUrl = baseUrl;
        QNetworkRequest request(modelsUrl(baseUrl));
        authorize(request);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        probe->reply = m_network.get(request);
        probe->timeout = std::make_unique<ClockTimer>(m_clock);
        Probe* raw = probe.get();
        probe->timeout->start(m_probeTimeout, [this, raw] { settle(*raw, std::nullopt); });
        connect(probe->reply, &QNetworkReply::finished, this, [this, raw] {
            QNetworkReply* reply = raw->reply;
            settle(*raw, reply ? modelFromList(*reply) : std::nullopt);
        });
        m_probes.push_back(std::move(probe));
    }
}

std::optional<QString> LocalChatModel::modelFromList(QNetworkReply& reply) const
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError || status < 200 || status >= 300)
        return std::nullopt;
    if (!m_settings.model.isEmpty())
        return m_settings.model;
    if (reply.bytesAvailable() > maximumModelListBytes)
        return std::nullopt;
    const QByteArray body = reply.readAll();
    const Json list = parseJsonOrDiscarded(body);
    if (!list.is_object() || !list.contains("data") || !list["data"].is_array())
        return std::nullopt;
    for (const Json& model : list["data"]) {
        if (model.is_object() && model.contains("id") && model["id"].is_string() &&
            !model["id"].get<std::string>().empty())
            return QString::fromStdString(model["id"].get<std::string>());
    }
    return std::nullopt;
}

void LocalChatModel::settle(Probe& probe, std::optional<QString> model)
{
    if (probe.settled)
        return;
    probe.settled = true;
    probe.model = std::move(model);
    probe.timeout->stop();
    if (QNetworkReply* reply = probe.reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    concludeIfDecided();
}

void LocalChatModel::concludeIfDecided()
{
    // Earlier candidates win: an answer counts once every candidate before it has failed.
    for (const auto& probe : m_probes) {
        if (!probe->settled)
            return;
        if (probe->model) {
            m_endpoint = LocalChatEndpoint{probe->baseUrl, *probe->model};
            break;
        }
    }
    if (m_endpoint)
        qCInfo(lcLocalChat) << "chat model" << m_endpoint->model << "at" << m_endpoint->baseUrl.toString();
    else
        qCInfo(lcLocalChat) << "no chat model server answered";
    auto finished = std::exchange(m_probes, {});
    for (const auto& probe : finished) {
        if (probe->reply) {
            probe->reply->disconnect(this);
            probe->reply->abort();
            probe->reply->deleteLater();
        }
    }
    Q_EMIT discoveryFinished();
}

} // namespace plumora

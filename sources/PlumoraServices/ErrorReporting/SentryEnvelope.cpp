#include "PlumoraServices/ErrorReporting/SentryEnvelope.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {

std::string envelopeTimestamp(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

std::string envelopeEventId(const QUuid& id)
{
    return id.toString(QUuid::Id128).toStdString();
}

Json envelopeMetadata(const DiagnosticsMetadata& metadata)
{
    Json object = Json::object();
    for (const auto& [key, value] : metadata)
        object[key.toStdString()] = value.toStdString();
    return object;
}

Json breadcrumbJson(const SentryBreadcrumb& breadcrumb)
{
    Json json{{"timestamp", envelopeTimestamp(breadcrumb.timestamp)},
              {"type", "default"},
              {"level", "info"},
              {"category", breadcrumb.category.toStdString()},
              {"message", breadcrumb.message.toStdString()}};
    if (breadcrumb.data)
        json["data"] = envelopeMetadata(*breadcrumb.data);
    return json;
}

Json eventJson(const SentryEvent& event, const SentryClientOptions& options)
{
    const std::string category = event.logger.toStdString();
    const std::string message = event.message.toStdString();
    Json json{{"event_id", envelopeEventId(event.eventId)},
              {"timestamp", envelopeTimestamp(event.timestamp)},
              {"platform", "native"},
              {"level", event.level == PlumoraDiagnosticsLogLevel::warning ? "warning" : "error"},
              {"logger", category},
              {"message", {{"formatted", message}}},
              {"tags", {{"category", category}}},
              {"fingerprint", {category, message}},
              {"environment", options.environment.toStdString()}};
    if (options.release)
        json["release"] = options.release->toStdString();
    if (options.distribution)
        json["dist"] = options.distribution->toStdString();
    if (event.extra)
        json["extra"] = envelopeMetadata(*event.extra);
    if (!event.breadcrumbs.empty()) {
        Json values = Json::array();
        for (const auto& breadcrumb : event.breadcrumbs)
            values.push_back(breadcrumbJson(breadcrumb));
        json["breadcrumbs"] = {{"values", std::move(values)}};
    }
    return json;
}

} // namespace

std::optional<SentryDsn> SentryDsn::parse(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        url.host().isEmpty() || url.userName().isEmpty())
        return std::nullopt;
    QString path = url.path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString projectId = path.mid(slash + 1);
    if (slash < 0 || projectId.isEmpty())
        return std::nullopt;
    QUrl envelope;
    envelope.setScheme(url.scheme());
    envelope.setHost(url.host());
    envelope.setPort(url.port());
    envelope.setPath(path.left(slash + 1) + QStringLiteral("api/") + projectId +
                     QStringLiteral("/envelope/"));
    return SentryDsn{text, url.userName(), projectId, envelope};
}

QByteArray SentryDsn::authHeader(const QString& clientName) const
{
    return "Sentry sentry_version=7, sentry_key=" + publicKey.toUtf8() +
           ", sentry_client=" + clientName.toUtf8();
}

namespace SentryEnvelope {

QByteArray encode(const SentryEvent& event, const SentryClientOptions& options, const QDateTime& sentAt)
{
    const Json header{{"event_id", envelopeEventId(event.eventId)},
                      {"sent_at", envelopeTimestamp(sentAt)},
                      {"dsn", options.dsn.text.toStdString()}};
    const std::string payload =
        eventJson(event, options).dump(-1, ' ', false, Json::error_handler_t::replace);
    const Json itemHeader{{"type", "event"}, {"length", payload.size()}};
    return QByteArray::fromStdString(header.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n' +
                                     itemHeader.dump() + '\n' + payload + '\n');
}

} // namespace SentryEnvelope

} // namespace plumora

#include "PlumoraServices/ErrorReporting/SentryService.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraAppSupport/TextValues.h"
#include "PlumoraServices/ErrorReporting/ErrorReportingLogging.h"
#include "PlumoraServices/ErrorReporting/TelemetryTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

namespace plumora {

namespace {

// The service answers an accepted envelope with a JSON object ({"id": ...}); anything else
// means the answer did not come from it whole.
bool isEnvelopeAnswer(const QByteArray& body)
{
    try {
        return parseJson(body).is_object();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

SentryService::SentryService(QNetworkAccessManager& network, Clock& clock, TelemetryScrubber scrubber,
                             QObject* parent)
    : QObject(parent), m_network(network), m_clock(clock), m_scrubber(std::move(scrubber))
{
}

SentryService::~SentryService() = default;

std::optional<SentryClientOptions> SentryService::clientOptions(const ErrorReportingSettings& settings)
{
    const auto dsnText = trimmedText(settings.dsn);
    if (!dsnText)
        return std::nullopt;
    auto dsn = SentryDsn::parse(*dsnText);
    if (!dsn) {
        qCWarning(lcErrorReporting)
            << "The error-report address is not a valid project address; reports stay off";
        return std::nullopt;
    }
    SentryClientOptions options{*std::move(dsn),
                                trimmedText(settings.environment).value_or(QStringLiteral("production")),
                                std::nullopt, settings.buildVersion};
    if (settings.shortVersion) {
        QString release = QStringLiteral("fablewisp@") + *settings.shortVersion;
        if (settings.buildVersion)
            release += QLatin1Char('+') + *settings.buildVersion;
        options.release = release;
    }
    return options;
}

void SentryService::start(const ErrorReportingSettings& settings)
{
    if (isStarted())
        return;
    m_options = clientOptions(settings);
    if (m_options)
        m_started.store(true, std::memory_order_release);
}

const QSet<QString>& SentryService::cloudExcludedMetadataKeys()
{
    static const QSet<QString> keys{QStringLiteral("error"), QStringLiteral("path"), QStringLiteral("url"),
                                    QStringLiteral("input_device"), QStringLiteral("reason")};
    return keys;
}

std::optional<DiagnosticsMetadata>
SentryService::cloudSafeMetadata(const std::optional<DiagnosticsMetadata>& metadata)
{
    if (!metadata)
        return std::nullopt;
    const QSet<QString>& excluded = cloudExcludedMetadataKeys();
    DiagnosticsMetadata kept;
    for (const auto& [key, value] : *metadata)
        if (!excluded.contains(key))
            kept.emplace(key, value);
    if (kept.empty())
        return std::nullopt;
    return kept;
}

void SentryService::report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                           const std::optional<DiagnosticsMetadata>& metadata)
{
    // A client that is not started drops reports, including those made before it starts.
    if (!isStarted())
        return;
    try {
        auto reduced = cloudSafeMetadata(metadata);
        if (reduced)
            for (auto& [key, value] : *reduced)
                value = m_scrubber.scrubValue(key, value);
        Report scrubbed{level, category, m_scrubber.scrub(message), std::move(reduced)};
        // Breadcrumbs, events and sending belong to the main thread; queued even from it, so
        // that the caller never waits.
        QMetaObject::invokeMethod(
            this, [this, scrubbed = std::move(scrubbed)]() mutable { accept(std::move(scrubbed)); },
            Qt::QueuedConnection);
    } catch (const std::exception& error) {
        qCWarning(lcErrorReporting) << "A report was dropped:" << error.what();
    }
}

void SentryService::accept(Report report)
{
    if (report.level == PlumoraDiagnosticsLogLevel::info) {
        m_breadcrumbs.push_back({m_clock.now(), std::move(report.category), std::move(report.message),
                                 std::move(report.metadata)});
        if (m_breadcrumbs.size() > maxBreadcrumbs)
            m_breadcrumbs.pop_front();
        return;
    }
    SentryEvent event{QUuid::createUuid(),
                      m_clock.now(),
                      report.level,
                      std::move(report.category),
                      std::move(report.message),
                      std::move(report.metadata),
                      {m_breadcrumbs.begin(), m_breadcrumbs.end()}};
    if (m_pending.size() >= maxPendingEvents) {
        fail(event.eventId, QStringLiteral("too many events waiting"));
        return;
    }
    m_pending.push_back(std::move(event));
    sendPending();
}

void SentryService::sendPending()
{
    if (m_sending || m_pending.empty())
        return;
    m_sending = true;
    startTask(m_clock, this, QStringLiteral("error-report-upload"), [this](TaskContext) -> QCoro::Task<> {
        QPointer<SentryService> self(this);
        while (!m_pending.empty()) {
            const SentryEvent event = std::move(m_pending.front());
            m_pending.pop_front();
            QNetworkRequest request(m_options->dsn.envelopeUrl);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(SentryEnvelope::contentType));
            request.setRawHeader("X-Sentry-Auth",
                                 m_options->dsn.authHeader(QString::fromLatin1(SentryEnvelope::clientName)));
            QByteArray envelope;
            try {
                envelope = SentryEnvelope::encode(event, *m_options, m_clock.now());
            } catch (const std::exception& error) {
                fail(event.eventId, QStringLiteral("not encodable: ") + QString::fromUtf8(error.what()));
                continue;
            }
            const TelemetryPostResult result = co_await postTelemetry(
                m_network, m_clock, std::move(request), envelope, requestTimeout, maxAnswerBytes);
            if (!self)
                co_return;
            if (!result.accepted()) {
                fail(event.eventId, result.failure);
            } else if (!isEnvelopeAnswer(result.body)) {
                fail(event.eventId, QStringLiteral("malformed answer"));
            } else {
                ++m_deliveredCount;
                Q_EMIT envelopeDelivered(event.eventId);
            }
        }
        m_sending = false;
    });
}

void SentryService::fail(const QUuid& eventId, const QString& reason)
{
    ++m_failedCount;
    qCWarning(lcErrorReporting) << "An error report was not delivered:" << reason;
    Q_EMIT envelopeFailed(eventId, reason);
}

} // namespace plumora

#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraServices/ErrorReporting/SentryEnvelope.h"
#include "PlumoraServices/ErrorReporting/TelemetryScrubber.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <deque>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

// What error reporting needs of the runtime configuration and the build.
struct ErrorReportingSettings
{
    // The project address; absent or blank leaves error reporting off for the run.
    std::optional<QString> dsn;
    // Blank or absent reports as "production".
    std::optional<QString> environment;
    // The marketing version and the build number, used as they stand.
    std::optional<QString> shortVersion;
    std::optional<QString> buildVersion;
};

// Error reporting: every diagnostics event becomes a breadcrumb (info) or an event (warning,
// error) of the error-report service, with the metadata reduced to its cloud-safe part and
// every text scrubbed. Without a started client nothing leaves the machine.
//
// `report` may be called on any thread and returns at once; the envelopes are sent one at a
// time from the main thread. The service must outlive everything that may still report.
class SentryService final : public QObject, public DiagnosticsReportSink
{
    Q_OBJECT

public:
    static constexpr std::size_t maxBreadcrumbs = 100;
    // Events waiting while one is sent; beyond this the newest are dropped and counted.
    static constexpr std::size_t maxPendingEvents = 100;
    static constexpr Duration requestTimeout = std::chrono::seconds(30);
    // An accepted report is answered with its id: a few bytes.
    static constexpr std::int64_t maxAnswerBytes = 64 * 1024;

    SentryService(QNetworkAccessManager& network, Clock& clock,
                  TelemetryScrubber scrubber = TelemetryScrubber::forCurrentUser(),
                  QObject* parent = nullptr);
    ~SentryService() override;

    // Starts the client once; later calls change nothing. Main thread.
    void start(const ErrorReportingSettings& settings);
    bool isStarted() const { return m_started.load(std::memory_order_acquire); }
    // The settings the client started with.
    const std::optional<SentryClientOptions>& options() const { return m_options; }

    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override;

    // What `start` makes of the settings; none when the client must stay off.
    static std::optional<SentryClientOptions> clientOptions(const ErrorReportingSettings& settings);
    // "error", "path", "url", "input_device", "reason": never sent, compared exactly.
    static const QSet<QString>& cloudExcludedMetadataKeys();
    // The metadata without the excluded keys; none when nothing is left.
    static std::optional<DiagnosticsMetadata>
    cloudSafeMetadata(const std::optional<DiagnosticsMetadata>& metadata);

    // Main thread: envelopes the service accepted or that failed (sent or dropped unsent).
    int deliveredCount() const { return m_deliveredCount; }
    int failedCount() const { return m_failedCount; }

Q_SIGNALS:
    void envelopeDelivered(const QUuid& eventId);
    // `reason` says what went wrong; the event is not retried.
    void envelopeFailed(const QUuid& eventId, const QString& reason);

private:
    struct Report
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
        std::optional<DiagnosticsMetadata> metadata;
    };

    void accept(Report report);
    void sendPending();
    void fail(const QUuid& eventId, const QString& reason);

    QNetworkAccessManager& m_network;
    Clock& m_clock;
    const TelemetryScrubber m_scrubber;
    std::atomic<bool> m_started{false};
    std::optional<SentryClientOptions> m_options;
    std::deque<SentryBreadcrumb> m_breadcrumbs;
    std::deque<SentryEvent> m_pending;
    bool m_sending = false;
    int m_deliveredCount = 0;
    int m_failedCount = 0;
};

} // namespace plumora

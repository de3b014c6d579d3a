#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace plumora {

// A project address of the error-report service: "<scheme>://<public key>@<host>[:<port>]/
// [<path>/]<project id>". It only allows sending, so it may travel in the envelope header.
struct SentryDsn
{
    QString text;
    QString publicKey;
    QString projectId;
    // "<scheme>://<host>[:<port>]/[<path>/]api/<project id>/envelope/"
    QUrl envelopeUrl;

    // None for text that is not such an address (no key, no project id, not http or https).
    static std::optional<SentryDsn> parse(const QString& text);
    // The value of the "X-Sentry-Auth" header.
    QByteArray authHeader(const QString& clientName) const;
};

// The client's settings once started.
struct SentryClientOptions
{
    SentryDsn dsn;
    QString environment;
    std::optional<QString> release;
    std::optional<QString> distribution;
};

struct SentryBreadcrumb
{
    QDateTime timestamp;
    QString category;
    QString message;
    std::optional<DiagnosticsMetadata> data;
};

// A reported event as it is sent; only what the program sets (no user, server name, address
// or device facts).
struct SentryEvent
{
    QUuid eventId;
    QDateTime timestamp;
    PlumoraDiagnosticsLogLevel level = PlumoraDiagnosticsLogLevel::error;
    QString logger;
    QString message;
    std::optional<DiagnosticsMetadata> extra;
    std::vector<SentryBreadcrumb> breadcrumbs;
};

namespace SentryEnvelope {

inline constexpr auto contentType = "application/x-sentry-envelope";
inline constexpr auto clientName = "fablewisp-native/1.0";

// The envelope of one event: the envelope header, the event item's header and the event, one
// JSON document a line.
QByteArray encode(const SentryEvent& event, const SentryClientOptions& options, const QDateTime& sentAt);

} // namespace SentryEnvelope

} // namespace plumora

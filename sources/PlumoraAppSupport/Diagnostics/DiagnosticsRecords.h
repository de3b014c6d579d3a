#pragma once

// The records the diagnostics journal writes: the session state (session file and open-session
// marker), one event line, the recovery record and the export manifest. Every file holds JSON
// with sorted keys and times in whole UTC seconds ("2026-01-31T09:05:00Z").

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// One launch of the program, as its session file and the marker hold it.
struct DiagnosticsSessionState
{
    QString sessionID;
    QDateTime startedAt;
    QDateTime lastEventAt;
    std::optional<QDateTime> cleanExitAt;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> bundleName;
    QString executableName;
    QString processName;
    qint32 processIdentifier = 0;
    std::optional<QString> appVersion;
    std::optional<QString> buildVersion;
    QString operatingSystemVersion;

    bool operator==(const DiagnosticsSessionState&) const = default;
    static constexpr auto jsonFields()
    {
        using R = DiagnosticsSessionState;
        return std::tuple{record::field("sessionID", &R::sessionID),
                          record::field("startedAt", &R::startedAt),
                          record::field("lastEventAt", &R::lastEventAt),
                          record::field("cleanExitAt", &R::cleanExitAt),
                          record::field("bundleIdentifier", &R::bundleIdentifier),
                          record::field("bundleName", &R::bundleName),
                          record::field("executableName", &R::executableName),
                          record::field("processName", &R::processName),
                          record::field("processIdentifier", &R::processIdentifier),
                          record::field("appVersion", &R::appVersion),
                          record::field("buildVersion", &R::buildVersion),
                          record::field("operatingSystemVersion", &R::operatingSystemVersion)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(DiagnosticsSessionState);

// One line of "events.ndjson". "metadata" is left out when the caller passed none and written
// as an empty object when the caller passed an empty one.
struct DiagnosticsEventRecord
{
    QDateTime timestamp;
    PlumoraDiagnosticsLogLevel level = PlumoraDiagnosticsLogLevel::info;
    QString category;
    QString message;
    std::optional<DiagnosticsMetadata> metadata;

    bool operator==(const DiagnosticsEventRecord&) const = default;
    static constexpr auto jsonFields()
    {
        using R = DiagnosticsEventRecord;
        return std::tuple{record::field("timestamp", &R::timestamp), record::field("level", &R::level),
                          record::field("category", &R::category), record::field("message", &R::message),
                          record::field("metadata", &R::metadata)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(DiagnosticsEventRecord);

// What the start of a session hands back when the previous launch ended without finishing.
struct PlumoraDiagnosticsRecoverySummary
{
    QString previousSessionID;
    QDateTime startedAt;
    QDateTime lastEventAt;
    QDateTime detectedAt;
    // File names of the copied crash reports, sorted.
    std::vector<QString> copiedCrashReportNames;
    // Crash reports that matched but could not be copied; left out of the file when none.
    std::optional<int> failedCrashReportCount;

    bool operator==(const PlumoraDiagnosticsRecoverySummary&) const = default;
    static constexpr auto jsonFields()
    {
        using R = PlumoraDiagnosticsRecoverySummary;
        return std::tuple{record::field("previousSessionID", &R::previousSessionID),
                          record::field("startedAt", &R::startedAt),
                          record::field("lastEventAt", &R::lastEventAt),
                          record::field("detectedAt", &R::detectedAt),
                          record::field("copiedCrashReportNames", &R::copiedCrashReportNames),
                          record::field("failedCrashReportCount", &R::failedCrashReportCount)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraDiagnosticsRecoverySummary);

// "export-manifest.json" at the top of an export archive.
struct DiagnosticsExportManifest
{
    QDateTime exportedAt;
    std::optional<QString> sessionID;
    std::optional<QString> bundleIdentifier;
    QString executableName;
    std::optional<QString> appVersion;
    std::optional<QString> buildVersion;

    bool operator==(const DiagnosticsExportManifest&) const = default;
    static constexpr auto jsonFields()
    {
        using R = DiagnosticsExportManifest;
        return std::tuple{record::field("exportedAt", &R::exportedAt),
                          record::field("sessionID", &R::sessionID),
                          record::field("bundleIdentifier", &R::bundleIdentifier),
                          record::field("executableName", &R::executableName),
                          record::field("appVersion", &R::appVersion),
                          record::field("buildVersion", &R::buildVersion)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(DiagnosticsExportManifest);

namespace DiagnosticsJson {
// A time cut to whole seconds in UTC, the only form the journal's files hold.
QDateTime wholeSeconds(const QDateTime& time);
// A state file: indented, keys sorted, ending in a line feed.
QByteArray pretty(const Json& value);
// An event line: compact, keys sorted, ending in exactly one line feed.
QByteArray line(const DiagnosticsEventRecord& event);
} // namespace DiagnosticsJson

// Reads an event log. A last line that was cut short (no line feed, as a process killed in the
// middle of an append leaves it) is skipped; any other line that does not decode throws a
// JsonDecodeError naming its line number. A file that cannot be read throws IoError.
std::vector<DiagnosticsEventRecord> readDiagnosticsEventLog(const QString& path);

} // namespace plumora

#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsArchive.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"
#include "PlumoraAppSupport/SerialWorker.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

class AppPaths;

// What the program says about itself in a session's state.
struct DiagnosticsAppInfo
{
    std::optional<QString> bundleIdentifier;
    std::optional<QString> bundleName;
    std::optional<QString> executablePath;
    std::optional<QString> appVersion;
    std::optional<QString> buildVersion;

    // From the running QCoreApplication: its name, version and executable.
    static DiagnosticsAppInfo current();
};

// The running process.
struct DiagnosticsProcessInfo
{
    QString processName;
    qint32 processIdentifier = 0;
    QString operatingSystemVersion;

    static DiagnosticsProcessInfo current();
};

// The local diagnostics journal: one session per launch, a folder holding "session.json" and
// "events.ndjson", and the marker "current-session.json" at the root while a session is open.
// A marker still there at the next start means the launch before ended without finishing;
// the start then records that under "Recovered" and hands back a summary. Nothing leaves the
// machine, except what the report sink does with the events it is handed.
//
// All file work runs in order on one background thread owned by the store: `record` returns
// at once from any thread, and a failed write never reaches its caller. The synchronous
// operations wait for that thread, so everything recorded before them is written first. None
// may be called from the report sink.
class PlumoraDiagnosticsStore
{
public:
    struct Options
    {
        std::function<DiagnosticsAppInfo()> bundleProvider = &DiagnosticsAppInfo::current;
        std::function<DiagnosticsProcessInfo()> processInfoProvider = &DiagnosticsProcessInfo::current;
        // Called on the store's thread; the system's time unless given.
        std::function<QDateTime()> now;
        // The journal's root as it is; otherwise "Diagnostics" in the application-support folder.
        std::optional<QString> diagnosticsRootOverride;
        // The folders recovery searches for crash reports of a launch that ended uncleanly. None
        // by default: the system's core dumps hold the process's memory and are never copied.
        std::vector<QString> crashReportDirectories;
    };

    // Touches no file. `sink` (may be null) receives every recorded event except local-only
    // ones, and the notice of an unclean exit; it must outlive the store.
    PlumoraDiagnosticsStore(const AppPaths& paths, DiagnosticsReportSink* sink, Options options);
    PlumoraDiagnosticsStore(const AppPaths& paths, DiagnosticsReportSink* sink);
    ~PlumoraDiagnosticsStore();

    PlumoraDiagnosticsStore(const PlumoraDiagnosticsStore&) = delete;
    PlumoraDiagnosticsStore& operator=(const PlumoraDiagnosticsStore&) = delete;

    // Opens this launch's session, after recovering the previous one when it did not finish.
    // Throws IoError when the folders, the recovery record or the first state files cannot be
    // written; when the state files fail the session is open all the same.
    std::optional<PlumoraDiagnosticsRecoverySummary> startSession();

    // Hands the event to the sink on this thread, then appends it to the open session in the
    // background. Without an open session the event is dropped from the journal.
    void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata = std::nullopt);
    // Journals the event without handing it to the sink: for status lines and anything built
    // from window titles, names or content, which must stay on this machine.
    void recordLocalOnly(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                         const std::optional<DiagnosticsMetadata>& metadata = std::nullopt);

    // Closes the open session cleanly and removes the marker; does nothing without one.
    void finishSession(const QString& reason);

    // Blocks until every event recorded before the call is written.
    void flush();

    QString diagnosticsRootURL();
    // The root with the home folder written as "~".
    QString diagnosticsFolderDisplayPath();
    // "Fablewisp-Diagnostics-yyyyMMdd-HHmmss.zip", in UTC.
    QString defaultExportArchiveName() const;

    // Writes the whole journal and a manifest into one zip archive at `destination` (".zip"
    // added when it has another extension) and returns where. The archive is written beside it
    // and then renamed over it, so an archive already there survives a failure. Throws IoError
    // (DiagnosticsArchiveError when the archive itself cannot be made).
    QString exportBundleArchive(const QString& destination);
    // The same on the store's thread, without blocking the caller: the awaiting coroutine
    // resumes on its own thread once the archive is written, or with the IoError.
    QCoro::Task<QString> exportBundleArchiveInBackground(QString destination);

private:
    QDateTime nowLocked() const;
    QString resolvedDiagnosticsRootURLLocked() const;
    void ensureBaseDirectoriesLocked() const;
    void writeJSONLocked(const Json& value, const QString& path) const;
    std::optional<PlumoraDiagnosticsRecoverySummary> startSessionLocked();
    void appendEventLocked(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                           const std::optional<DiagnosticsMetadata>& metadata);
    void finishSessionLocked(const QString& reason);
    void pruneDirectoryLocked(const QString& folder, int keepingMostRecent) const;
    void removeLeftoverTemporariesLocked() const;
    DiagnosticsSessionState newSessionStateLocked(const QDateTime& startedAt) const;
    QString writeExportArchiveLocked(const QString& destination);

    // What the export's manifest says of the program: the open session's, else the running one's.
    DiagnosticsExportManifest exportManifestLocked() const;

    DiagnosticsReportSink* const m_sink;
    const Options m_options;
    const QString m_defaultRoot;
    std::optional<DiagnosticsSessionState> m_currentSessionState;
    std::optional<QString> m_currentSessionDirectoryURL;
    // Last, so it finishes its queued work before the members it touches go.
    SerialWorker m_ioQueue;
};

} // namespace plumora

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsFiles.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecovery.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <errno.h>
#include <unistd.h>

namespace plumora {

namespace {
constexpr int kKeptSessionFolders = 12;
constexpr int kKeptRecoveryFolders = 12;
const QString kTimestampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QDateTime systemTime()
{
    return QDateTime::currentDateTimeUtc();
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

DiagnosticsAppInfo DiagnosticsAppInfo::current()
{
    DiagnosticsAppInfo info;
    if (QCoreApplication::instance()) {
        info.bundleName = nonEmpty(QCoreApplication::applicationName());
        info.appVersion = nonEmpty(QCoreApplication::applicationVersion());
        info.executablePath = nonEmpty(QCoreApplication::applicationFilePath());
    }
    return info;
}

DiagnosticsProcessInfo DiagnosticsProcessInfo::current()
{
    return DiagnosticsProcessInfo{
        .processName = QString::fromLocal8Bit(program_invocation_short_name),
        .processIdentifier = qint32(::getpid()),
        .operatingSystemVersion = QSysInfo::prettyProductName(),
    };
}

PlumoraDiagnosticsStore::PlumoraDiagnosticsStore(const AppPaths& paths, DiagnosticsReportSink* sink,
                                                 Options options)
    : m_sink(sink), m_options(std::move(options)),
      m_defaultRoot(paths.applicationSupport() + QStringLiteral("/Diagnostics")),
      m_ioQueue("plumora.diagnostics.store")
{
}

PlumoraDiagnosticsStore::PlumoraDiagnosticsStore(const AppPaths& paths, DiagnosticsReportSink* sink)
    : PlumoraDiagnosticsStore(paths, sink, Options{})
{
}

PlumoraDiagnosticsStore::~PlumoraDiagnosticsStore() = default;

std::optional<PlumoraDiagnosticsRecoverySummary> PlumoraDiagnosticsStore::startSession()
{
    return m_ioQueue.runAndWait([this] { return startSessionLocked(); });
}

void PlumoraDiagnosticsStore::record(PlumoraDiagnosticsLogLevel level, const QString& category,
                                     const QString& message,
                                     const std::optional<DiagnosticsMetadata>& metadata)
{
    if (m_sink)
        m_sink->report(level, category, message, metadata);
    recordLocalOnly(level, category, message, metadata);
}

void PlumoraDiagnosticsStore::recordLocalOnly(PlumoraDiagnosticsLogLevel level, const QString& category,
                                              const QString& message,
                                              const std::optional<DiagnosticsMetadata>& metadata)
{
    m_ioQueue.post([this, level, category, message, metadata] {
        appendEventLocked(level, category, message, metadata);
    });
}

void PlumoraDiagnosticsStore::finishSession(const QString& reason)
{
    m_ioQueue.runAndWait([this, &reason] { finishSessionLocked(reason); });
}

void PlumoraDiagnosticsStore::flush()
{
    m_ioQueue.drain();
}

QString PlumoraDiagnosticsStore::diagnosticsRootURL()
{
    return m_ioQueue.runAndWait([this] { return resolvedDiagnosticsRootURLLocked(); });
}

QString PlumoraDiagnosticsStore::diagnosticsFolderDisplayPath()
{
    const QString root = diagnosticsRootURL();
    const QString home = QDir::homePath();
    // Only a whole folder name matches: /home/al is not the home folder of /home/alice/...
    if (!home.isEmpty() && home != QStringLiteral("/") &&
        (root == home || root.startsWith(home + QLatin1Char('/'))))
        return QStringLiteral("~") + root.mid(home.size());
    return root;
}

QString PlumoraDiagnosticsStore::defaultExportArchiveName() const
{
    const QDateTime now = m_options.now ? m_options.now() : systemTime();
    return QStringLiteral("Fablewisp-Diagnostics-") + now.toUTC().toString(kTimestampFormat) +
           QStringLiteral(".zip");
}

QString PlumoraDiagnosticsStore::exportBundleArchive(const QString& destination)
{
    return m_ioQueue.runAndWait([this, &destination] { return writeExportArchiveLocked(destination); });
}

QCoro::Task<QString> PlumoraDiagnosticsStore::exportBundleArchiveInBackground(QString destination)
{
    return m_ioQueue.run(
        [this, destination = std::move(destination)] { return writeExportArchiveLocked(destination); });
}

QString PlumoraDiagnosticsStore::writeExportArchiveLocked(const QString& destination)
{
    ensureBaseDirectoriesLocked();
    return DiagnosticsArchive::write(resolvedDiagnosticsRootURLLocked(), destination, exportManifestLocked());
}

QDateTime PlumoraDiagnosticsStore::nowLocked() const
{
    return DiagnosticsJson::wholeSeconds(m_options.now ? m_options.now() : systemTime());
}

QString PlumoraDiagnosticsStore::resolvedDiagnosticsRootURLLocked() const
{
    return m_options.diagnosticsRootOverride ? *m_options.diagnosticsRootOverride : m_defaultRoot;
}

void PlumoraDiagnosticsStore::ensureBaseDirectoriesLocked() const
{
    const QString root = resolvedDiagnosticsRootURLLocked();
    DiagnosticsFiles::makePrivateFolder(root);
    DiagnosticsFiles::makePrivateFolder(root + QStringLiteral("/Sessions"));
    DiagnosticsFiles::makePrivateFolder(root + QStringLiteral("/Recovered"));
}

void PlumoraDiagnosticsStore::writeJSONLocked(const Json& value, const QString& path) const
{
    DiagnosticsFiles::makePrivateFolder(QFileInfo(path).absolutePath());
    DiagnosticsFiles::writeAtomically(path, DiagnosticsJson::pretty(value));
}

DiagnosticsSessionState PlumoraDiagnosticsStore::newSessionStateLocked(const QDateTime& startedAt) const
{
    const DiagnosticsAppInfo app = m_options.bundleProvider();
    const DiagnosticsProcessInfo process = m_options.processInfoProvider();
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return DiagnosticsSessionState{
        .sessionID = startedAt.toUTC().toString(kTimestampFormat) + QLatin1Char('-') + uuid.left(8),
        .startedAt = startedAt,
        .lastEventAt = startedAt,
        .cleanExitAt = std::nullopt,
        .bundleIdentifier = app.bundleIdentifier,
        .bundleName = app.bundleName,
        .executableName =
            app.executablePath ? QFileInfo(*app.executablePath).fileName() : process.processName,
        .processName = process.processName,
        .processIdentifier = process.processIdentifier,
        .appVersion = app.appVersion,
        .buildVersion = app.buildVersion,
        .operatingSystemVersion = process.operatingSystemVersion,
    };
}

DiagnosticsExportManifest PlumoraDiagnosticsStore::exportManifestLocked() const
{
    DiagnosticsExportManifest manifest{.exportedAt = nowLocked()};
    if (m_currentSessionState) {
        manifest.sessionID = m_currentSessionState->sessionID;
        manifest.bundleIdentifier = m_currentSessionState->bundleIdentifier;
        manifest.executableName = m_currentSessionState->executableName;
        manifest.appVersion = m_currentSessionState->appVersion;
        manifest.buildVersion = m_currentSessionState->buildVersion;
        return manifest;
    }
    const DiagnosticsAppInfo app = m_options.bundleProvider();
    manifest.bundleIdentifier = app.bundleIdentifier;
    manifest.executableName = app.executablePath ? QFileInfo(*app.executablePath).fileName()
                                                 : m_options.processInfoProvider().processName;
    manifest.appVersion = app.appVersion;
    manifest.buildVersion = app.buildVersion;
    return manifest;
}

std::optional<PlumoraDiagnosticsRecoverySummary> PlumoraDiagnosticsStore::startSessionLocked()
{
    ensureBaseDirectoriesLocked();
    removeLeftoverTemporariesLocked();
    auto summary = DiagnosticsRecovery::recoverUncleanSession(
        {.root = resolvedDiagnosticsRootURLLocked(),
         .crashReportDirectories = m_options.crashReportDirectories,
         .sink = m_sink},
        [this] { return nowLocked(); });

    const QDateTime startedAt = nowLocked();
    DiagnosticsSessionState state = newSessionStateLocked(startedAt);
    const QString root = resolvedDiagnosticsRootURLLocked();
    const QString folder = root + QStringLiteral("/Sessions/") + state.sessionID;
    DiagnosticsFiles::makePrivateFolder(folder);

    m_currentSessionState = state;
    m_currentSessionDirectoryURL = folder;

    writeJSONLocked(Json(state), folder + QStringLiteral("/session.json"));
    writeJSONLocked(Json(state), root + QStringLiteral("/current-session.json"));

    appendEventLocked(PlumoraDiagnosticsLogLevel::info, QStringLiteral("lifecycle"),
                      QStringLiteral("Session started"),
                      DiagnosticsMetadata{{QStringLiteral("sessionID"), state.sessionID},
                                          {QStringLiteral("executableName"), state.executableName}});

    pruneDirectoryLocked(root + QStringLiteral("/Sessions"), kKeptSessionFolders);
    pruneDirectoryLocked(root + QStringLiteral("/Recovered"), kKeptRecoveryFolders);
    return summary;
}

void PlumoraDiagnosticsStore::appendEventLocked(PlumoraDiagnosticsLogLevel level, const QString& category,
                                                const QString& message,
                                                const std::optional<DiagnosticsMetadata>& metadata)
{
    if (!m_currentSessionState || !m_currentSessionDirectoryURL)
        return;
    const QDateTime now = nowLocked();
    m_currentSessionState->lastEventAt = now;
    const DiagnosticsEventRecord event{
        .timestamp = now, .level = level, .category = category, .message = message, .metadata = metadata};

    QByteArray line;
    try {
        line = DiagnosticsJson::line(event);
    } catch (const std::exception& error) {
        qCWarning(lcDiagnostics) << "cannot encode a journal event:" << error.what();
    }
    if (!line.isEmpty()) {
        const auto outcome = DiagnosticsFiles::appendLine(
            *m_currentSessionDirectoryURL + QStringLiteral("/events.ndjson"), line);
        // A line that may have been written in part leaves the state files as they were.
        if (outcome == DiagnosticsFiles::AppendOutcome::failed)
            return;
    }
    try {
        writeJSONLocked(Json(*m_currentSessionState),
                        *m_currentSessionDirectoryURL + QStringLiteral("/session.json"));
    } catch (const IoError&) {
    }
    try {
        writeJSONLocked(Json(*m_currentSessionState),
                        resolvedDiagnosticsRootURLLocked() + QStringLiteral("/current-session.json"));
    } catch (const IoError&) {
    }
}

void PlumoraDiagnosticsStore::finishSessionLocked(const QString& reason)
{
    if (!m_currentSessionState)
        return;
    const QDateTime now = nowLocked();
    appendEventLocked(PlumoraDiagnosticsLogLevel::info, QStringLiteral("lifecycle"),
                      QStringLiteral("Session finished cleanly"),
                      DiagnosticsMetadata{{QStringLiteral("reason"), reason}});
    m_currentSessionState->cleanExitAt = now;
    m_currentSessionState->lastEventAt = now;
    if (m_currentSessionDirectoryURL) {
        try {
            writeJSONLocked(Json(*m_currentSessionState),
                            *m_currentSessionDirectoryURL + QStringLiteral("/session.json"));
        } catch (const IoError&) {
        }
        QFile::remove(resolvedDiagnosticsRootURLLocked() + QStringLiteral("/current-session.json"));
    }
    m_currentSessionState.reset();
    m_currentSessionDirectoryURL.reset();
}

void PlumoraDiagnosticsStore::pruneDirectoryLocked(const QString& folder, int keepingMostRecent) const
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden entries are neither counted nor deleted.
    QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    if (entries.size() <= keepingMostRecent)
        return;
    const auto dateOf = [](const QFileInfo& entry) {
        QDateTime date = entry.lastModified();
        if (!date.isValid())
            date = entry.birthTime();
        return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QFileInfo& a, const QFileInfo& b) { return dateOf(a) > dateOf(b); });
    for (qsizetype index = keepingMostRecent; index < entries.size(); ++index) {
        const QFileInfo& entry = entries[index];
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

void PlumoraDiagnosticsStore::removeLeftoverTemporariesLocked() const
{
    // A launch killed while it replaced the marker leaves the temporary file behind.
    QDir root(resolvedDiagnosticsRootURLLocked());
    for (const QString& name : root.entryList(QDir::Files | QDir::Hidden)) {
        if (DiagnosticsFiles::isTemporaryOf(name, QStringLiteral("current-session.json")))
            root.remove(name);
    }
}

} // namespace plumora

#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecovery.h"

#include "PlumoraAppSupport/Diagnostics/DiagnosticsFiles.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace plumora::DiagnosticsRecovery {

namespace {
constexpr qint64 kCrashReportWindowSeconds = 300;
constexpr std::size_t kMostCrashReportsCopied = 8;

// A session ID names a folder: it must be one plain path component.
bool isPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<DiagnosticsSessionState> readRecoveryMarker(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        auto state = parseJson(file.readAll()).get<DiagnosticsSessionState>();
        if (!isPlainFolderName(state.sessionID))
            return std::nullopt;
        return state;
    } catch (const JsonDecodeError& error) {
        qCWarning(lcDiagnostics) << "ignoring an unreadable open-session marker:" << error.what();
        return std::nullopt;
    }
}

// The names a crash report of the previous launch may carry, lower case, first of equals.
std::vector<QString> crashReportNameTokens(const DiagnosticsSessionState& previous)
{
    std::vector<std::optional<QString>> candidates{previous.executableName, previous.processName,
                                                   previous.bundleName};
    if (previous.bundleIdentifier) {
        const QStringList pieces = previous.bundleIdentifier->split(QLatin1Char('.'), Qt::SkipEmptyParts);
        candidates.push_back(pieces.isEmpty() ? std::nullopt : std::optional<QString>(pieces.last()));
    }
    for (const char* constant : {"Plumora", "PlumoraApp", "Fablewisp"})
        candidates.push_back(QString::fromLatin1(constant));
    std::vector<QString> tokens;
    for (const auto& candidate : candidates) {
        if (!candidate)
            continue;
        const QString token = candidate->trimmed().toLower();
        if (!token.isEmpty() && std::find(tokens.begin(), tokens.end(), token) == tokens.end())
            tokens.push_back(token);
    }
    return tokens;
}

// `folder`/`preferredName`, or the first of name-2.ext, name-3.ext, ... that is free.
QString uniqueDestination(const QString& folder, const QString& preferredName)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(preferredName)))
        return dir.filePath(preferredName);
    const qsizetype dot = preferredName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QString stem = hasExtension ? preferredName.left(dot) : preferredName;
    const QString extension = hasExtension ? preferredName.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(stem + QLatin1Char('-') + QString::number(n) + extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

struct CrashReportCopies
{
    std::vector<QString> copies;
    int failed = 0;
};

// The crash reports of the previous launch: named after it, made since shortly before it started,
// the newest few.
std::vector<QString> likelyCrashReports(const DiagnosticsSessionState& previous,
                                        const std::vector<QString>& crashReportDirectories)
{
    const QDateTime threshold = previous.startedAt.addSecs(-kCrashReportWindowSeconds);
    const std::vector<QString> tokens = crashReportNameTokens(previous);
    if (tokens.empty())
        return {};
    struct Candidate
    {
        QString path;
        QDateTime modified;
    };
    std::vector<Candidate> candidates;
    for (const QString& folder : crashReportDirectories) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::System, QDir::Name)) {
            const QString extension = entry.suffix().toLower();
            if (extension != QStringLiteral("crash") && extension != QStringLiteral("ips"))
                continue;
            const QString name = entry.fileName().toLower();
            if (std::none_of(tokens.begin(), tokens.end(),
                             [&](const QString& token) { return name.contains(token); }))
                continue;
            // Only the file itself: a link could lead anywhere on the machine.
            if (entry.isSymLink() || !entry.isFile())
                continue;
            const QDateTime modified = entry.lastModified();
            if (!modified.isValid() || modified < threshold)
                continue;
            candidates.push_back({entry.filePath(), modified});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
    std::vector<QString> result;
    for (std::size_t index = 0; index < candidates.size() && index < kMostCrashReportsCopied; ++index)
        result.push_back(candidates[index].path);
    return result;
}

CrashReportCopies copyCrashReports(const Setup& setup, const DiagnosticsSessionState& previous)
{
    const std::vector<QString> reports = likelyCrashReports(previous, setup.crashReportDirectories);
    CrashReportCopies result;
    if (reports.empty())
        return result;
    const QString destination =
        setup.root + QStringLiteral("/Recovered/") + previous.sessionID + QStringLiteral("/CrashReports");
    // A report that cannot be copied is counted; the new session opens all the same.
    try {
        DiagnosticsFiles::makePrivateFolder(destination);
    } catch (const IoError& error) {
        qCWarning(lcDiagnostics).noquote() << "cannot keep crash reports:" << error.what();
        result.failed = int(reports.size());
        return result;
    }
    for (const QString& report : reports) {
        const QString copy = uniqueDestination(destination, QFileInfo(report).fileName());
        try {
            DiagnosticsFiles::copyPrivately(report, copy);
            result.copies.push_back(copy);
        } catch (const IoError& error) {
            qCWarning(lcDiagnostics).noquote() << "cannot copy a crash report:" << error.what();
            ++result.failed;
        }
    }
    return result;
}

} // namespace

std::optional<PlumoraDiagnosticsRecoverySummary> recoverUncleanSession(const Setup& setup,
                                                                       const std::function<QDateTime()>& now)
{
    const QString& root = setup.root;
    const QString marker = root + QStringLiteral("/current-session.json");
    if (!QFileInfo(marker).exists() && !QFileInfo(marker).isSymLink())
        return std::nullopt;
    // Whichever way recovery ends, the marker goes, so a bad one is never tried again.
    struct MarkerRemoval
    {
        QString path;
        ~MarkerRemoval() { QFile::remove(path); }
    } removal{marker};

    const std::optional<DiagnosticsSessionState> previous = readRecoveryMarker(marker);
    if (!previous)
        return std::nullopt;
    const QDateTime detectedAt = now();
    CrashReportCopies copied = copyCrashReports(setup, *previous);

    PlumoraDiagnosticsRecoverySummary summary{
        .previousSessionID = previous->sessionID,
        .startedAt = previous->startedAt,
        .lastEventAt = previous->lastEventAt,
        .detectedAt = detectedAt,
        .copiedCrashReportNames = {},
        .failedCrashReportCount = copied.failed > 0 ? std::optional<int>(copied.failed) : std::nullopt,
    };
    for (const QString& copy : copied.copies)
        summary.copiedCrashReportNames.push_back(QFileInfo(copy).fileName());
    std::sort(summary.copiedCrashReportNames.begin(), summary.copiedCrashReportNames.end());

    const QString folder = root + QStringLiteral("/Recovered/") + previous->sessionID;
    DiagnosticsFiles::makePrivateFolder(folder);
    DiagnosticsFiles::writeAtomically(folder + QStringLiteral("/unexpected-exit.json"),
                                      DiagnosticsJson::pretty(Json(summary)));

    if (setup.sink) {
        DiagnosticsMetadata metadata{{QStringLiteral("previousSessionID"), previous->sessionID},
                                     {QStringLiteral("copiedCrashReportCount"),
                                      QString::number(summary.copiedCrashReportNames.size())}};
        if (summary.failedCrashReportCount)
            metadata[QStringLiteral("failedCrashReportCount")] =
                QString::number(*summary.failedCrashReportCount);
        setup.sink->report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("lifecycle"),
                           QStringLiteral("Unclean exit detected for previous session"), metadata);
    }
    return summary;
}

} // namespace plumora::DiagnosticsRecovery

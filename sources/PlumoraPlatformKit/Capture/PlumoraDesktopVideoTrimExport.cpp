#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoTrimExport.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Worker.h"
#include "PlumoraPlatformKit/Capture/CaptureFileNames.h"
#include "PlumoraPlatformKit/Capture/FfmpegVideoTrim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

QString trimErrorDescription(PlumoraDesktopVideoTrimExportError::Kind kind,
                             const std::optional<QString>& underlying)
{
    using Kind = PlumoraDesktopVideoTrimExportError::Kind;
    switch (kind) {
    case Kind::exportFailed:
        return underlying ? QStringLiteral("Fablewisp couldn't save the trimmed video: ") + *underlying
                          : QStringLiteral("Fablewisp couldn't save the trimmed video.");
    case Kind::sourceUnavailable:
        return QStringLiteral("Fablewisp couldn't find the saved video.");
    case Kind::invalidTimeRange:
        return QStringLiteral("Fablewisp needs a longer video selection to save that trim.");
    case Kind::exporterUnavailable:
        return QStringLiteral("Fablewisp couldn't prepare the trimmed video.");
    case Kind::unsupportedOutputType:
        return QStringLiteral("Fablewisp couldn't save the trimmed video as MP4.");
    }
    return {};
}

constexpr double kShortestTrimSeconds = 0.1;
// Sums of seconds in binary floating point miss 0.1 by a hair (10 − 9.9).
constexpr double kTrimTolerance = 1e-9;

} // namespace

PlumoraDesktopVideoTrimExportError::PlumoraDesktopVideoTrimExportError(
    Kind kind, const std::optional<QString>& underlying)
    : PlumoraError(trimErrorDescription(kind, underlying).toStdString()), m_kind(kind),
      m_description(trimErrorDescription(kind, underlying))
{
}

std::optional<PlumoraVideoTrimRange> plumoraVideoTrimRange(double durationSeconds, double startTimeSeconds,
                                                           double endTimeSeconds)
{
    if (std::isnan(startTimeSeconds) || std::isnan(endTimeSeconds))
        return std::nullopt;
    const double duration = std::isnan(durationSeconds) || durationSeconds < 0 ? 0 : durationSeconds;
    const double start =
        std::min(std::max(duration - kShortestTrimSeconds, 0.0), std::max(startTimeSeconds, 0.0));
    const double end = std::min(duration, std::max(endTimeSeconds, start + kShortestTrimSeconds));
    const double length = end - start;
    if (!std::isfinite(length) || length < kShortestTrimSeconds - kTrimTolerance)
        return std::nullopt;
    return PlumoraVideoTrimRange{start, end, length};
}

PlumoraDesktopVideoTrimExport::PlumoraDesktopVideoTrimExport(const Clock& clock, QString saveDirectory)
    : m_clock(clock), m_saveDirectory(std::move(saveDirectory))
{
}

QCoro::Task<PlumoraDesktopVideoTrimExportResult>
PlumoraDesktopVideoTrimExport::exportTrim(QUrl sourceURL, double startTimeSeconds, double endTimeSeconds)
{
    using Kind = PlumoraDesktopVideoTrimExportError::Kind;
    const QString source = sourceURL.isLocalFile() ? sourceURL.toLocalFile() : QString();
    if (source.isEmpty() || !QFileInfo(source).isFile())
        throw PlumoraDesktopVideoTrimExportError(Kind::sourceUnavailable);

    VideoFileFacts facts;
    std::optional<QString> readFailure;
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto read = [source] { return ffmpegVideoFacts(source); };
    try {
        facts = co_await runOnWorker(std::move(read));
    } catch (const VideoFileError& error) {
        readFailure = QString::fromStdString(error.what());
    }
    if (readFailure)
        throw PlumoraDesktopVideoTrimExportError(Kind::exportFailed, readFailure);
    if (!facts.hasVideo)
        throw PlumoraDesktopVideoTrimExportError(Kind::exporterUnavailable);

    const auto range = plumoraVideoTrimRange(facts.durationSeconds, startTimeSeconds, endTimeSeconds);
    if (!range)
        throw PlumoraDesktopVideoTrimExportError(Kind::invalidTimeRange);
    if (!QDir().mkpath(m_saveDirectory))
        throw IoError(m_saveDirectory, QStringLiteral("the folder could not be created"));
    if (!facts.fitsMp4)
        throw PlumoraDesktopVideoTrimExportError(Kind::unsupportedOutputType);

    const QDateTime date = m_clock.now();
    const QString prefix = QString::fromLatin1(CaptureFileNames::trimPrefix);
    const QString extension = QStringLiteral("mp4");
    const QString finalPath = CaptureFileNames::availableFile(m_saveDirectory, prefix, date, extension);
    const QString part = CaptureFileNames::partPath(finalPath);
    std::optional<QString> copyFailure;
    auto copy = [source, part, range] { ffmpegCopyVideoRange(source, part, range->start, range->end); };
    try {
        co_await runOnWorker(std::move(copy));
    } catch (const VideoFileError& error) {
        copyFailure = QString::fromStdString(error.what());
    }
    if (copyFailure) {
        QFile::remove(part);
        throw PlumoraDesktopVideoTrimExportError(Kind::exportFailed, copyFailure);
    }
    const QString published = CaptureFileNames::publish(part, finalPath, prefix, date, extension);
    if (published.isEmpty()) {
        QFile::remove(part);
        throw PlumoraDesktopVideoTrimExportError(Kind::exportFailed,
                                                 QStringLiteral("the trimmed file could not be named"));
    }
    PlumoraDesktopVideoTrimExportResult result;
    result.fileURL = QUrl::fromLocalFile(published);
    result.durationSeconds = range->length;
    co_return result;
}

} // namespace plumora

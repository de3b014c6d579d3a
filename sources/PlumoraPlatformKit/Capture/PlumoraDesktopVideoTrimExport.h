#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class Clock;

struct PlumoraDesktopVideoTrimExportResult
{
    QUrl fileURL;
    // The length of the range saved.
    double durationSeconds = 0;
    bool operator==(const PlumoraDesktopVideoTrimExportResult&) const = default;
};

class PlumoraDesktopVideoTrimExportError : public PlumoraError
{
public:
    enum class Kind {
        exportFailed,
        sourceUnavailable,
        invalidTimeRange,
        exporterUnavailable,
        unsupportedOutputType
    };
    // `underlying` is the failure's own text, for exportFailed; it may be absent.
    explicit PlumoraDesktopVideoTrimExportError(Kind kind,
                                                const std::optional<QString>& underlying = std::nullopt);
    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return m_description; }

private:
    Kind m_kind;
    QString m_description;
};

// A range of a video in seconds.
struct PlumoraVideoTrimRange
{
    double start = 0;
    double end = 0;
    double length = 0;
    bool operator==(const PlumoraVideoTrimRange&) const = default;
};

// The range a trim saves of a video `durationSeconds` long: the start kept within the video and
// at least 0.1 s before its end, the end at least 0.1 s after the start and not past the video.
// None when less than 0.1 s remains or a bound is not a number.
std::optional<PlumoraVideoTrimRange> plumoraVideoTrimRange(double durationSeconds, double startTimeSeconds,
                                                           double endTimeSeconds);

// Saves a range of a recorded video as a new MP4 file in the capture folder, under a name nothing
// uses yet, without encoding it again; the source file is only read. The work runs off the main
// thread; the call is made on it.
class PlumoraDesktopVideoTrimExport
{
public:
    PlumoraDesktopVideoTrimExport(const Clock& clock, QString saveDirectory);

    // Throws PlumoraDesktopVideoTrimExportError, or IoError when the folder cannot be made. A
    // failure leaves no new file.
    QCoro::Task<PlumoraDesktopVideoTrimExportResult> exportTrim(QUrl sourceURL, double startTimeSeconds,
                                                                double endTimeSeconds);

private:
    const Clock& m_clock;
    QString m_saveDirectory;
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoTrimExport.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

// The trim of the video under review: the range kept, the save of that range as a new clip, and
// a dismissal of the review that waits for the save to end. Main thread.
class DesktopCameraReviewTrim : public QObject
{
    Q_OBJECT

public:
    // A finished save: the new clip, or the sentence saying why there is none.
    struct SaveOutcome
    {
        std::optional<PlumoraDesktopVideoTrimExportResult> clip;
        QString failure;
    };

    explicit DesktopCameraReviewTrim(PlumoraDesktopVideoTrimExport& exporter, QObject* parent = nullptr);

    // The range kept; none for a photo or without a review.
    const std::optional<DesktopCameraVideoTrimState>& range() const { return m_range; }
    bool exportPending() const { return m_exportPending; }
    bool dismissalWaitingForSave() const { return m_dismissalStatusMessage.has_value(); }

    // The whole clip of a video review; none otherwise.
    void showWholeClipOf(const std::optional<DesktopCapturedMediaReview>& review);
    // Moves the handles given; false without a range.
    bool moveHandles(std::optional<double> startFraction, std::optional<double> endFraction);
    // No range, no save, no dismissal waiting: a review opens or ends.
    void clear();

    // Saves the range of `source`; the export is pending until finishSave(). Needs a range.
    QCoro::Task<SaveOutcome> save(QUrl source);
    // The save's end: the status of a dismissal that waited for it, if one did.
    std::optional<QString> finishSave();
    // The review is to close once the save ends, then saying `statusMessage` (by default that it
    // closed after an interruption).
    void dismissReviewAfterSave(std::optional<QString> statusMessage);

Q_SIGNALS:
    void rangeChanged();
    void exportPendingChanged();

private:
    void setRange(std::optional<DesktopCameraVideoTrimState> value);
    void setExportPending(bool value);

    PlumoraDesktopVideoTrimExport& m_exporter;
    std::optional<DesktopCameraVideoTrimState> m_range;
    bool m_exportPending = false;
    std::optional<QString> m_dismissalStatusMessage;
};

} // namespace plumora

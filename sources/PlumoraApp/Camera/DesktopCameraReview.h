#pragma once

#include "PlumoraApp/Camera/DesktopCameraReviewTrim.h"
#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <optional>

namespace plumora {

class DesktopCameraFraming;
class DesktopLocomotionController;
class FileManagerReveal;
class Pasteboard;
class PlumoraDesktopVideoTrimExport;
class ProgressionModel;
class ShareServices;

// The capture under review and what can be done with it: its trim, the path copied, the file
// shown in the file manager, opened in its default program, copied to the clipboard, attached to
// an e-mail, discarded. While a trim is being saved the review stays open and every action says to wait.
// Every outcome is one sentence on the status line. Main thread.
class DesktopCameraReview : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        // The status line, the hold, the keyboard and the idle pose; the controls shown again.
        DesktopCameraFraming& framing;
        DesktopLocomotionController& locomotion;
        ProgressionModel& progression;
        PlumoraDesktopVideoTrimExport& trimExport;
        Pasteboard& pasteboard;
        FileManagerReveal& fileManager;
        ShareServices& share;
    };

    explicit DesktopCameraReview(Parts parts, QObject* parent = nullptr);

    const std::optional<DesktopCapturedMediaReview>& current() const { return m_review; }
    bool isOpen() const { return m_review.has_value(); }
    // The trim of a video under review.
    DesktopCameraReviewTrim& trim() { return m_trim; }
    const DesktopCameraReviewTrim& trim() const { return m_trim; }

    // A new capture under review, a video with its whole clip kept.
    void open(DesktopCapturedMediaReview review);
    // No review, nothing kept: a framing opens.
    void clear();
    // Ends the review, keeping its file; a trim being saved keeps it open and says to wait.
    void finish(bool requestFocus);
    // An interruption ends the review, then says `statusMessage`; during a trim save the review
    // closes when the save ends.
    void closeForInterruption(std::optional<QString> statusMessage);

    void updateVideoTrim(std::optional<double> startFraction, std::optional<double> endFraction);
    QCoro::Task<> exportTrimmed();
    bool copyPath();
    void revealInFileManager();
    void discard();
    // Whether this desktop offers the target for the capture at all: e-mail only where a mail
    // program takes mailto: links.
    bool offersShare(DesktopCameraShareTarget target) const;
    // Offered, with the file there and no trim being saved.
    bool canShare(DesktopCameraShareTarget target) const;
    void share(DesktopCameraShareTarget target);

Q_SIGNALS:
    void changed();
    // The review ended; emitted before its hold is released and the keyboard handed back.
    void ended();

private:
    void setReview(std::optional<DesktopCapturedMediaReview> value);
    // Says to wait and hands the keyboard back when a trim is being saved.
    bool waitingForTrim();
    QString kindWord() const;
    bool fileExists() const;

    Parts m_parts;
    std::optional<DesktopCapturedMediaReview> m_review;
    DesktopCameraReviewTrim m_trim;
};

} // namespace plumora

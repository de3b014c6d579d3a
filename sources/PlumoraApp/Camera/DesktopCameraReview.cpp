#include "PlumoraApp/Camera/DesktopCameraReview.h"

#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoTrimExport.h"
#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"
#include "PlumoraPlatformKit/Share/ShareServices.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace plumora {

namespace {

const QString waitForTrim = QStringLiteral("Wait for the trim to finish saving");

bool isFile(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).isFile();
}

} // namespace

QString DesktopCameraReview::kindWord() const
{
    return m_review && m_review->kind == DesktopCapturedMediaKind::video ? QStringLiteral("video")
                                                                         : QStringLiteral("photo");
}

bool DesktopCameraReview::fileExists() const
{
    return m_review && isFile(m_review->fileURL);
}

DesktopCameraReview::DesktopCameraReview(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_trim(m_parts.trimExport)
{
}

void DesktopCameraReview::setReview(std::optional<DesktopCapturedMediaReview> value)
{
    if (m_review == value)
        return;
    m_review = std::move(value);
    Q_EMIT changed();
}

bool DesktopCameraReview::waitingForTrim()
{
    if (!m_trim.exportPending())
        return false;
    m_parts.framing.setStatus(waitForTrim);
    m_parts.framing.focusOverlay();
    return true;
}

void DesktopCameraReview::open(DesktopCapturedMediaReview review)
{
    setReview(std::move(review));
    m_trim.clear();
    m_trim.showWholeClipOf(m_review);
}

void DesktopCameraReview::clear()
{
    setReview(std::nullopt);
    m_trim.clear();
}

void DesktopCameraReview::finish(bool requestFocus)
{
    if (!m_review)
        return;
    if (waitingForTrim())
        return;
    setReview(std::nullopt);
    m_trim.clear();
    Q_EMIT ended();
    DesktopCameraFraming& framing = m_parts.framing;
    framing.setChromeSuppressed(false);
    framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
    framing.restoreIdlePoseIfFree();
    if (requestFocus)
        framing.focusOverlay();
}

void DesktopCameraReview::closeForInterruption(std::optional<QString> statusMessage)
{
    if (!m_review)
        return;
    if (m_trim.exportPending()) {
        m_trim.dismissReviewAfterSave(std::move(statusMessage));
        return;
    }
    finish(false);
    if (statusMessage)
        m_parts.framing.setStatus(*statusMessage);
}

void DesktopCameraReview::updateVideoTrim(std::optional<double> startFraction,
                                          std::optional<double> endFraction)
{
    if (m_trim.moveHandles(startFraction, endFraction))
        m_parts.framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
}

QCoro::Task<> DesktopCameraReview::exportTrimmed()
{
    if (m_trim.exportPending())
        co_return;
    if (!m_review || m_review->kind != DesktopCapturedMediaKind::video || !m_trim.range())
        co_return;
    if (m_trim.range()->coversWholeClip()) {
        m_parts.framing.setStatus(QStringLiteral("Adjust the trim handles to save a shorter clip"));
        m_parts.framing.focusOverlay();
        co_return;
    }
    if (!fileExists()) {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't find the video"));
        m_parts.framing.focusOverlay();
        co_return;
    }
    const QUuid reviewID = m_review->id;
    const QUrl source = m_review->fileURL;
    const std::optional<QUrl> previousTrim =
        source != m_review->originalFileURL ? std::optional<QUrl>(source) : std::nullopt;

    QCoro::Task<DesktopCameraReviewTrim::SaveOutcome> saving = m_trim.save(source);
    m_parts.framing.setStatus(QStringLiteral("Saving trimmed video"));
    m_parts.locomotion.holdDesktopPosition();
    m_parts.framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
    m_parts.framing.focusOverlay();

    QPointer self(this);
    const DesktopCameraReviewTrim::SaveOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;

    if (!outcome.clip) {
        m_parts.framing.setStatus(outcome.failure);
    } else if (!m_review || m_review->id != reviewID) {
        // The review it was for has gone; the new clip stays in the save folder.
    } else {
        if (previousTrim && *previousTrim != outcome.clip->fileURL && isFile(*previousTrim))
            QFile::remove(previousTrim->toLocalFile());
        DesktopCapturedMediaReview trimmed = *m_review;
        trimmed.fileURL = outcome.clip->fileURL;
        trimmed.durationSeconds = outcome.clip->durationSeconds;
        setReview(trimmed);
        m_trim.showWholeClipOf(m_review);
        m_parts.framing.setStatus(QStringLiteral("Trimmed video saved"));
    }

    if (const std::optional<QString> dismissal = m_trim.finishSave()) {
        finish(false);
        m_parts.framing.setStatus(*dismissal);
    } else {
        m_parts.framing.focusOverlay();
    }
}

bool DesktopCameraReview::copyPath()
{
    if (!m_review)
        return false;
    const bool took = m_parts.pasteboard.setText(m_review->fileURL.toLocalFile());
    m_parts.framing.setStatus(took ? QStringLiteral("Copied %1 path").arg(kindWord())
                                   : QStringLiteral("Fablewisp couldn't copy the %1 path").arg(kindWord()));
    m_parts.framing.focusOverlay();
    return took;
}

void DesktopCameraReview::revealInFileManager()
{
    if (!m_review)
        return;
    if (!fileExists()) {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        m_parts.framing.focusOverlay();
        return;
    }
    m_parts.fileManager.revealItems({m_review->fileURL.toLocalFile()});
    // The file manager stays in front.
    m_parts.framing.setStatus(QStringLiteral("Revealed %1 in the file manager").arg(kindWord()));
}

void DesktopCameraReview::discard()
{
    if (!m_review)
        return;
    if (waitingForTrim())
        return;
    // Discarding a trimmed clip deletes the recording it came from too, the recording first.
    QList<QUrl> files;
    if (m_review->fileURL != m_review->originalFileURL)
        files << m_review->originalFileURL;
    files << m_review->fileURL;
    for (const QUrl& file : files) {
        const QString path = file.toLocalFile();
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't discard the %1").arg(kindWord()));
            m_parts.framing.focusOverlay();
            return;
        }
    }
    m_parts.framing.setStatus(QStringLiteral("Discarded %1").arg(kindWord()));
    finish(true);
}

bool DesktopCameraReview::offersShare(DesktopCameraShareTarget target) const
{
    if (target != DesktopCameraShareTarget::mail)
        return true;
    return m_review && m_parts.share.canPerform(ShareService::composeEmail, {m_review->fileURL});
}

bool DesktopCameraReview::canShare(DesktopCameraShareTarget target) const
{
    return m_review && !m_trim.exportPending() && fileExists() && offersShare(target);
}

void DesktopCameraReview::share(DesktopCameraShareTarget target)
{
    if (!m_review)
        return;
    if (waitingForTrim())
        return;
    if (!fileExists()) {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        m_parts.framing.focusOverlay();
        return;
    }
    const QUrl file = m_review->fileURL;
    switch (target) {
    case DesktopCameraShareTarget::folder:
        revealInFileManager();
        return;
    case DesktopCameraShareTarget::open:
        // The program it opens in comes to the front.
        if (m_parts.share.openWithDefaultApplication(file)) {
            m_parts.framing.setStatus(QStringLiteral("Opened the %1").arg(kindWord()));
            return;
        }
        m_parts.framing.setStatus(QStringLiteral("No program here opens the %1").arg(kindWord()));
        break;
    case DesktopCameraShareTarget::copy:
        if (m_parts.pasteboard.setFile(file.toLocalFile())) {
            m_parts.framing.setStatus(QStringLiteral("Copied the %1").arg(kindWord()));
            m_parts.progression.recordMissionEvent(
                PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::mediaShared));
        } else {
            m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't copy the %1").arg(kindWord()));
        }
        break;
    case DesktopCameraShareTarget::mail:
        if (m_parts.share.canPerform(ShareService::composeEmail, {file}) &&
            m_parts.share.perform(ShareService::composeEmail, {file})) {
            m_parts.framing.setStatus(QStringLiteral("Opened an email with the %1").arg(kindWord()));
            m_parts.progression.recordMissionEvent(
                PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::mediaShared));
            return;
        }
        m_parts.framing.setStatus(QStringLiteral("No mail program here takes the %1").arg(kindWord()));
        break;
    }
    m_parts.framing.focusOverlay();
}

} // namespace plumora

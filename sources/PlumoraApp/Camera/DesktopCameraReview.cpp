#include "PlumoraApp/Camera/DesktopCameraReview.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoTrimExport.h"
#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"
#include "PlumoraPlatformKit/Share/ShareServices.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

const QString waitForTrim = QStringLiteral("Wait for the trim to finish saving");

bool isFile(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).isFile();
}

std::optional<ShareService> serviceFor(DesktopCameraShareTarget target)
{
    switch (target) {
    case DesktopCameraShareTarget::messages:
        return ShareService::composeMessage;
    case DesktopCameraShareTarget::mail:
        return ShareService::composeEmail;
    case DesktopCameraShareTarget::airDrop:
        return ShareService::sendToNearbyDevice;
    case DesktopCameraShareTarget::more:
        break;
    }
    return std::nullopt;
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

QList<PlumoraMenuFriend> DesktopCameraReview::availableShareFriends() const
{
    QList<PlumoraMenuFriend> friends;
    for (const PlumoraMenuFriend& row : m_parts.friends.menuFriends()) {
        if (row.availability != PlumoraMenuFriendAvailability::pending)
            friends << row;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(friends.begin(), friends.end(), [&collator](const auto& a, const auto& b) {
        const bool aOnline = a.availability == PlumoraMenuFriendAvailability::online;
        const bool bOnline = b.availability == PlumoraMenuFriendAvailability::online;
        if (aOnline != bOnline)
            return aOnline;
        return collator.compare(a.displayName, b.displayName) < 0;
    });
    if (friends.size() > maximumShareFriends)
        friends.resize(maximumShareFriends);
    return friends;
}

bool DesktopCameraReview::canShare(DesktopCameraShareTarget target) const
{
    if (!m_review || m_trim.exportPending() || !fileExists())
        return false;
    const std::optional<ShareService> service = serviceFor(target);
    return !service || m_parts.share.canPerform(*service, {m_review->fileURL});
}

QCoro::Task<> DesktopCameraReview::share(DesktopCameraShareTarget target)
{
    if (!m_review)
        co_return;
    if (waitingForTrim())
        co_return;
    if (!fileExists()) {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        m_parts.framing.focusOverlay();
        co_return;
    }
    const QList<QUrl> items{m_review->fileURL};
    if (const std::optional<ShareService> service = serviceFor(target)) {
        if (m_parts.share.canPerform(*service, items) && m_parts.share.perform(*service, items)) {
            m_parts.framing.setStatus(
                QStringLiteral("Opened %1 share").arg(DesktopCameraValues::title(target)));
            m_parts.progression.recordMissionEvent(
                PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::mediaShared));
        } else {
            m_parts.framing.setStatus(DesktopCameraValues::title(target) +
                                      QStringLiteral(" isn't available on this computer"));
            m_parts.framing.focusOverlay();
        }
        co_return;
    }
    QPointer self(this);
    const bool shown = co_await m_parts.share.presentPicker(items.first());
    if (!self)
        co_return;
    if (shown) {
        m_parts.framing.setStatus(QStringLiteral("Opened share options"));
        m_parts.progression.recordMissionEvent(
            PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::mediaShared));
    } else {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't open the share options"));
        m_parts.framing.focusOverlay();
    }
}

void DesktopCameraReview::shareWithFriend(const QString& friendID)
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(
                QStringLiteral("Create an account to share captures with Fablewisp friends.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/false);
        return;
    }
    if (waitingForTrim())
        return;
    if (!m_review)
        return;
    const QList<PlumoraMenuFriend> roster = m_parts.friends.menuFriends();
    const auto found = std::find_if(roster.begin(), roster.end(), [&friendID](const PlumoraMenuFriend& row) {
        return row.id == friendID && row.availability != PlumoraMenuFriendAvailability::pending;
    });
    if (found == roster.end()) {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't find that friend"));
        m_parts.framing.focusOverlay();
        return;
    }
    if (!fileExists()) {
        m_parts.framing.setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        m_parts.framing.focusOverlay();
        return;
    }
    const QString note =
        m_review->kind == DesktopCapturedMediaKind::photo ? QStringLiteral("Shared a desktop photo")
        : m_review->fileURL == m_review->originalFileURL  ? QStringLiteral("Shared a desktop video")
                                                          : QStringLiteral("Shared a trimmed desktop video");
    // Only the note and the file's name travel; the file itself stays on this computer.
    const QString text = note + QLatin1Char('\n') + QString::fromUtf8("\U0001F4CE ") +
                         QFileInfo(m_review->fileURL.toLocalFile()).fileName();
    const QString name = found->displayName;
    m_parts.friends.sendFriendMessage(text, friendID);
    m_parts.framing.setStatus(QStringLiteral("Shared %1 with %2").arg(kindWord(), name));
    m_parts.framing.focusOverlay();
}

} // namespace plumora

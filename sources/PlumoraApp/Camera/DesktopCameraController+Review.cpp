#include "PlumoraApp/Camera/DesktopCameraController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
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

bool fileExists(const QUrl& url)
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

QString DesktopCameraController::kindWord() const
{
    return m_review && m_review->kind == DesktopCapturedMediaKind::video ? QStringLiteral("video")
                                                                         : QStringLiteral("photo");
}

bool DesktopCameraController::reviewFileExists() const
{
    return m_review && fileExists(m_review->fileURL);
}

void DesktopCameraController::finishDesktopCameraReview(bool requestFocus)
{
    if (!m_review)
        return;
    if (m_trim.exportPending()) {
        setStatus(waitForTrim);
        focusOverlay();
        return;
    }
    setReview(std::nullopt);
    m_trim.clear();
    setRecordingStopPending(false);
    setChromeSuppressed(false);
    holdInteractionFor(releasedHoldSeconds);
    restoreIdlePoseIfFree();
    if (requestFocus)
        focusOverlay();
}

void DesktopCameraController::updateDesktopCameraVideoTrim(std::optional<double> startFraction,
                                                           std::optional<double> endFraction)
{
    if (m_trim.moveHandles(startFraction, endFraction))
        holdInteractionFor(workingHoldSeconds);
}

QCoro::Task<> DesktopCameraController::exportTrimmedDesktopCameraReview()
{
    if (m_trim.exportPending())
        co_return;
    if (!m_review || m_review->kind != DesktopCapturedMediaKind::video || !m_trim.range())
        co_return;
    if (m_trim.range()->coversWholeClip()) {
        setStatus(QStringLiteral("Adjust the trim handles to save a shorter clip"));
        focusOverlay();
        co_return;
    }
    if (!reviewFileExists()) {
        setStatus(QStringLiteral("Fablewisp couldn't find the video"));
        focusOverlay();
        co_return;
    }
    const QUuid reviewID = m_review->id;
    const QUrl source = m_review->fileURL;
    const std::optional<QUrl> previousTrim =
        source != m_review->originalFileURL ? std::optional<QUrl>(source) : std::nullopt;

    QCoro::Task<DesktopCameraReviewTrim::SaveOutcome> saving = m_trim.save(source);
    setStatus(QStringLiteral("Saving trimmed video"));
    m_parts.locomotion.holdDesktopPosition();
    holdInteractionFor(workingHoldSeconds);
    focusOverlay();

    QPointer self(this);
    const DesktopCameraReviewTrim::SaveOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;

    if (!outcome.clip) {
        setStatus(outcome.failure);
    } else if (!m_review || m_review->id != reviewID) {
        // The review it was for has gone; the new clip stays in the save folder.
    } else {
        if (previousTrim && *previousTrim != outcome.clip->fileURL && fileExists(*previousTrim))
            QFile::remove(previousTrim->toLocalFile());
        DesktopCapturedMediaReview trimmed = *m_review;
        trimmed.fileURL = outcome.clip->fileURL;
        trimmed.durationSeconds = outcome.clip->durationSeconds;
        setReview(trimmed);
        m_trim.showWholeClipOf(m_review);
        setStatus(QStringLiteral("Trimmed video saved"));
    }

    if (const std::optional<QString> dismissal = m_trim.finishSave()) {
        finishDesktopCameraReview(false);
        setStatus(*dismissal);
    } else {
        focusOverlay();
    }
}

bool DesktopCameraController::copyDesktopCameraReviewPath()
{
    if (!m_review)
        return false;
    const bool took = m_parts.platform.pasteboard.setText(m_review->fileURL.toLocalFile());
    setStatus(took ? QStringLiteral("Copied %1 path").arg(kindWord())
                   : QStringLiteral("Fablewisp couldn't copy the %1 path").arg(kindWord()));
    focusOverlay();
    return took;
}

void DesktopCameraController::revealDesktopCameraReviewInFinder()
{
    if (!m_review)
        return;
    if (!reviewFileExists()) {
        setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        focusOverlay();
        return;
    }
    m_parts.platform.fileManager.revealItems({m_review->fileURL.toLocalFile()});
    // The file manager stays in front.
    setStatus(QStringLiteral("Revealed %1 in the file manager").arg(kindWord()));
}

void DesktopCameraController::discardDesktopCameraReview()
{
    if (!m_review)
        return;
    if (m_trim.exportPending()) {
        setStatus(waitForTrim);
        focusOverlay();
        return;
    }
    // Discarding a trimmed clip deletes the recording it came from too, the recording first.
    QList<QUrl> files;
    if (m_review->fileURL != m_review->originalFileURL)
        files << m_review->originalFileURL;
    files << m_review->fileURL;
    for (const QUrl& file : files) {
        const QString path = file.toLocalFile();
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            setStatus(QStringLiteral("Fablewisp couldn't discard the %1").arg(kindWord()));
            focusOverlay();
            return;
        }
    }
    setStatus(QStringLiteral("Discarded %1").arg(kindWord()));
    finishDesktopCameraReview(true);
}

QList<PlumoraMenuFriend> DesktopCameraController::desktopCameraAvailableShareFriends() const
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

bool DesktopCameraController::canShareDesktopCameraReview(DesktopCameraShareTarget target) const
{
    if (!m_review || m_trim.exportPending() || !reviewFileExists())
        return false;
    const std::optional<ShareService> service = serviceFor(target);
    return !service || m_parts.platform.share.canPerform(*service, {m_review->fileURL});
}

QCoro::Task<> DesktopCameraController::shareDesktopCameraReview(DesktopCameraShareTarget target)
{
    if (!m_review)
        co_return;
    if (m_trim.exportPending()) {
        setStatus(waitForTrim);
        focusOverlay();
        co_return;
    }
    if (!reviewFileExists()) {
        setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        focusOverlay();
        co_return;
    }
    const QList<QUrl> items{m_review->fileURL};
    if (const std::optional<ShareService> service = serviceFor(target)) {
        if (m_parts.platform.share.canPerform(*service, items) &&
            m_parts.platform.share.perform(*service, items)) {
            setStatus(QStringLiteral("Opened %1 share").arg(DesktopCameraValues::title(target)));
            m_parts.progression.recordMissionEvent(
                PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::mediaShared));
        } else {
            setStatus(DesktopCameraValues::title(target) +
                      QStringLiteral(" isn't available on this computer"));
            focusOverlay();
        }
        co_return;
    }
    QPointer self(this);
    const bool shown = co_await m_parts.platform.share.presentPicker(items.first());
    if (!self)
        co_return;
    if (shown) {
        setStatus(QStringLiteral("Opened share options"));
        m_parts.progression.recordMissionEvent(
            PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::mediaShared));
    } else {
        setStatus(QStringLiteral("Fablewisp couldn't open the share options"));
        focusOverlay();
    }
}

void DesktopCameraController::shareDesktopCameraReviewWithFriend(const QString& friendID)
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(
                QStringLiteral("Create an account to share captures with Fablewisp friends.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/false);
        return;
    }
    if (m_trim.exportPending()) {
        setStatus(waitForTrim);
        focusOverlay();
        return;
    }
    if (!m_review)
        return;
    const QList<PlumoraMenuFriend> roster = m_parts.friends.menuFriends();
    const auto found = std::find_if(roster.begin(), roster.end(), [&friendID](const PlumoraMenuFriend& row) {
        return row.id == friendID && row.availability != PlumoraMenuFriendAvailability::pending;
    });
    if (found == roster.end()) {
        setStatus(QStringLiteral("Fablewisp couldn't find that friend"));
        focusOverlay();
        return;
    }
    if (!reviewFileExists()) {
        setStatus(QStringLiteral("Fablewisp couldn't find the %1").arg(kindWord()));
        focusOverlay();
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
    setStatus(QStringLiteral("Shared %1 with %2").arg(kindWord(), name));
    focusOverlay();
}

} // namespace plumora

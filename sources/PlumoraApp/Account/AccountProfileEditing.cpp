#include "PlumoraApp/Account/AccountProfileEditing.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountProfileApplication.h"
#include "PlumoraApp/Account/AccountRegistrationGate.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/PlumoraProfileAvatarImageProcessor.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraAppSupport/Worker.h"

namespace plumora {

AccountProfileEditing::AccountProfileEditing(const Parts& parts)
    : m_access(parts.access), m_profileAuth(parts.profileAuth), m_notices(parts.notices),
      m_application(parts.application), m_registrationGate(parts.registrationGate),
      m_profileService(parts.profileService)
{
}

QCoro::Task<> AccountProfileEditing::uploadProfileAvatarTask(TaskContext context, QUrl file)
{
    if (!m_access.companionFeaturesUnlocked()) {
        m_registrationGate.presentRegistrationGate(
            m_access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked
                ? std::optional<QString>(m_access.appAccessBlockedMessage())
                : std::nullopt,
            true, false);
        co_return;
    }
    if (m_profileAuth.avatarUploadPending())
        co_return;
    m_profileAuth.setAvatarUploadPending(true);
    m_profileAuth.setStatusMessage(std::nullopt);
    const std::uint64_t startedUnder = m_profileAuth.loadGeneration();
    try {
        if (!m_profileService)
            throw accountBackendNotConfigured();
        // Only files on this computer are read; anything else is not an image we can take.
        if (!file.isLocalFile() && !file.scheme().isEmpty())
            throw PlumoraProfileAvatarImageProcessor::ProcessingError(
                PlumoraProfileAvatarImageProcessor::ProcessingError::Kind::invalidImage);
        const QString path = file.isLocalFile() ? file.toLocalFile() : file.path();
        auto process = [path] { return PlumoraProfileAvatarImageProcessor::processedJPEGData(path); };
        const QByteArray jpeg = co_await runOnWorker(std::move(process));
        const PlumoraUserProfile updated = co_await m_profileService->uploadAvatar(context, jpeg);
        // A sign-out or another account's load while the photo went up must not bring this
        // profile back.
        if (!m_profileAuth.isCurrentLoadGeneration(startedUnder)) {
            m_profileAuth.setAvatarUploadPending(false);
            co_return;
        }
        const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> applying = m_application.applyAuthenticatedProfileState(
            context, updated, generation, false, false, true, false);
        if (co_await std::move(applying)) {
            m_profileAuth.setStatusMessage(QStringLiteral("Avatar updated."));
            m_notices.setStatusMessage(QStringLiteral("Profile photo updated"));
        }
    } catch (const TaskCancelled&) {
        m_profileAuth.setAvatarUploadPending(false);
        throw;
    } catch (const std::exception& error) {
        m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("avatar_upload_failed"));
        m_profileAuth.setStatusMessage(QString::fromStdString(error.what()));
        m_notices.setStatusMessage(QStringLiteral("Fablewisp couldn't update the profile photo"));
    }
    m_profileAuth.setAvatarUploadPending(false);
}

QCoro::Task<> AccountProfileEditing::updateProfileDisplayNameTask(TaskContext context)
{
    if (!m_access.userProfile().isAuthenticated || m_profileAuth.updatePending())
        co_return;
    const QString name = m_profileAuth.displayNameDraft().trimmed();
    if (name.isEmpty()) {
        m_profileAuth.setStatusMessage(QStringLiteral("Add a display name first."));
        co_return;
    }
    if (name == m_access.userProfile().displayName) {
        m_profileAuth.setStatusMessage(QStringLiteral("Profile already up to date."));
        co_return;
    }
    m_profileAuth.setUpdatePending(true);
    m_profileAuth.setStatusMessage(std::nullopt);
    const std::uint64_t startedUnder = m_profileAuth.loadGeneration();
    try {
        if (!m_profileService)
            throw accountBackendNotConfigured();
        const PlumoraUserProfile updated = co_await m_profileService->updateDisplayName(context, name);
        if (!m_profileAuth.isCurrentLoadGeneration(startedUnder)) {
            m_profileAuth.setUpdatePending(false);
            co_return;
        }
        const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> applying = m_application.applyAuthenticatedProfileState(
            context, updated, generation, false, false, true, false);
        if (co_await std::move(applying)) {
            m_profileAuth.setStatusMessage(QStringLiteral("Profile updated."));
            m_notices.setStatusMessage(QStringLiteral("Profile updated"));
        }
    } catch (const TaskCancelled&) {
        m_profileAuth.setUpdatePending(false);
        throw;
    } catch (const std::exception& error) {
        m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("displayname_update_failed"));
        m_profileAuth.setStatusMessage(QString::fromStdString(error.what()));
        m_notices.setStatusMessage(QStringLiteral("Fablewisp couldn't update the profile"));
    }
    m_profileAuth.setUpdatePending(false);
}

QCoro::Task<PlumoraUserProfile>
AccountProfileEditing::updateAppAccessGateRecord(TaskContext context, PlumoraAppAccessGateRecord record)
{
    if (!m_profileService)
        throw accountBackendNotConfigured();
    co_return co_await m_profileService->updateAppAccessGateRecord(context, std::move(record));
}

} // namespace plumora

#include "PlumoraApp/Account/ProfileAuthController.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

ProfileAuthController::ProfileAuthController(QObject* parent) : QObject(parent) {}

ProfileAuthController::~ProfileAuthController()
{
    m_watchdogTask.cancel();
}

void ProfileAuthController::setMode(PlumoraProfileAuthMode mode)
{
    if (published::assignValue(m_mode, mode))
        Q_EMIT modeChanged();
}

void ProfileAuthController::setPending(bool pending)
{
    if (published::assignValue(m_pending, pending))
        Q_EMIT pendingChanged();
}

void ProfileAuthController::setPendingOAuthProviderID(const std::optional<QString>& providerID)
{
    if (published::assignValue(m_pendingOAuthProviderID, providerID))
        Q_EMIT pendingOAuthProviderIDChanged();
}

void ProfileAuthController::setAvatarUploadPending(bool pending)
{
    if (published::assignValue(m_avatarUploadPending, pending))
        Q_EMIT avatarUploadPendingChanged();
}

void ProfileAuthController::setWalletPending(bool pending)
{
    if (published::assignValue(m_walletPending, pending))
        Q_EMIT walletPendingChanged();
}

void ProfileAuthController::setUpdatePending(bool pending)
{
    if (published::assignValue(m_updatePending, pending))
        Q_EMIT updatePendingChanged();
}

void ProfileAuthController::setStatusMessage(const std::optional<QString>& message)
{
    if (published::assignValue(m_statusMessage, message))
        Q_EMIT statusMessageChanged();
}

void ProfileAuthController::setDisplayNameDraft(const QString& draft)
{
    if (published::assignValue(m_displayNameDraft, draft))
        Q_EMIT displayNameDraftChanged();
}

void ProfileAuthController::setEmailDraft(const QString& draft)
{
    if (published::assignValue(m_emailDraft, draft))
        Q_EMIT emailDraftChanged();
}

void ProfileAuthController::setPasswordDraft(const QString& draft)
{
    if (published::assignValue(m_passwordDraft, draft))
        Q_EMIT passwordDraftChanged();
}

} // namespace plumora

#include "PlumoraApp/Account/AccountRegistrationGate.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"

namespace plumora {

void AccountRegistrationGate::presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                                      bool dismissDesktopControls)
{
    AccessModel& access = m_parts.access;
    ProfileAuthController& profileAuth = m_parts.profileAuth;
    AccountNotices& notices = m_parts.notices;
    if (access.companionFeaturesUnlocked())
        return;
    if (access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked) {
        notices.activateProfileMenuRoute();
        profileAuth.setStatusMessage(message.value_or(access.appAccessBlockedMessage()));
        notices.setStatusMessage(QStringLiteral("Fablewisp is unavailable for this account"));
    } else {
        access.primeProfileDraftsIfNeeded();
        if (profileAuth.displayNameDraft().isEmpty() && profileAuth.emailDraft().isEmpty() &&
            profileAuth.passwordDraft().isEmpty() && profileAuth.mode() == PlumoraProfileAuthMode::signIn)
            profileAuth.setMode(PlumoraProfileAuthMode::createAccount);
        notices.activateProfileMenuRoute();
        // Without a backend no account can be made: the page says why instead of inviting one.
        profileAuth.setStatusMessage(m_parts.configuration.backendUnavailableReason.value_or(
            message.value_or(QStringLiteral("Create an account or sign in to unlock chat, inventory, "
                                            "friends, quests, and companion controls."))));
        notices.setStatusMessage(QStringLiteral("Create an account to unlock Fablewisp"));
    }
    if (dismissDesktopControls)
        m_parts.ports.chat.dismissDesktopActionMenu(false);
    if (revealMenu)
        notices.bringMenuForward();
}

} // namespace plumora

#include "PlumoraApp/Automation/SharedMenuAutomationProfile.h"

#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

namespace plumora {

std::optional<QString> canonicalPlumoraID(const PlumoraUserProfile& profile)
{
    if (!profile.plumoraUsername || !profile.plumoraDiscriminator)
        return std::nullopt;
    return PlumoraV1FriendsContract::idPolicy().canonicalUserID(*profile.plumoraUsername,
                                                                *profile.plumoraDiscriminator);
}

namespace SharedMenuAutomationProfile {

PlumoraUserProfile profile(const QDateTime& now)
{
    PlumoraUserProfile user;
    user.id = QStringLiteral("shared-menu-automation");
    user.email = QString::fromLatin1(email);
    user.displayName = QStringLiteral("Automation");
    user.registeredAt = now;
    user.isAuthenticated = true;
    user.setAuthProviders(QStringLiteral("apple"), {});
    user.plumoraUsername = QStringLiteral("automation");
    user.plumoraDiscriminator = 4242;
    return user;
}

} // namespace SharedMenuAutomationProfile

} // namespace plumora

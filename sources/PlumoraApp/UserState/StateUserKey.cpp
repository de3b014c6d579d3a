#include "PlumoraApp/UserState/StateUserKey.h"

namespace plumora {

std::optional<QString> resolveV1StateUserKey(const StateUserKeySource& profile)
{
    if (!profile.isAuthenticated)
        return std::nullopt;
    if (profile.id)
        return profile.id;
    if (profile.email)
        return profile.email;
    return profile.displayName;
}

} // namespace plumora

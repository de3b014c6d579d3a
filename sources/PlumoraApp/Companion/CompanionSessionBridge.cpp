#include "PlumoraApp/Companion/CompanionSessionBridge.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

CompanionSessionBridge::CompanionSessionBridge(const AccessModel& access, const UserStateModel& userState)
    : m_access(access), m_userState(userState)
{
    connect(&access, &AccessModel::userProfileChanged, this, [this] { ++m_userGeneration; });
}

std::optional<QString> CompanionSessionBridge::stateUserKey() const
{
    return m_userState.stateUserKey();
}

bool CompanionSessionBridge::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

bool CompanionSessionBridge::isAuthenticated() const
{
    return m_access.isAuthenticated();
}

} // namespace plumora

#include "PlumoraApp/Desktop/Placement/BugReportAppFacts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

QString BugReportAppFacts::activeProgressionCompanionID() const
{
    return m_userState.activeProgressionCompanionID();
}

QString BugReportAppFacts::companionName() const
{
    return m_speech.companionName();
}

QString BugReportAppFacts::placement() const
{
    return rawValue(m_scene.activePlacement());
}

std::optional<QString> BugReportAppFacts::accountDisplayName() const
{
    const PlumoraUserProfile& profile = m_access.userProfile();
    return profile.isAuthenticated ? std::optional<QString>(profile.displayName) : std::nullopt;
}

std::optional<QString> BugReportAppFacts::accountEmail() const
{
    return m_access.userProfile().email;
}

} // namespace plumora

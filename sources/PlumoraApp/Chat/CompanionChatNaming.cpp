#include "PlumoraApp/Chat/CompanionChatNaming.h"

#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/CompanionNamingHeuristic.h"

#include <algorithm>

namespace plumora {

CompanionChatNaming::CompanionChatNaming(Parts parts)
    : m_host(parts.host), m_identity(parts.identity), m_clock(parts.clock)
{
}

bool CompanionChatNaming::isOwnerIntroQuestPending() const
{
    const auto missions = m_host.dailyMissions(m_clock.now());
    if (!missions)
        return false;
    return std::any_of(missions->begin(), missions->end(), [](const DailyMissionStatus& mission) {
        return !mission.completed &&
               (mission.id == QLatin1String("introduce") || mission.id.endsWith(QLatin1String("-introduce")));
    });
}

void CompanionChatNaming::applyChatNamingDetection(const QString& message)
{
    if (!m_host.isQuestsFeatureEnabled())
        return;
    const std::optional<QString> userKey = m_host.currentStateUserKey();
    if (!userKey)
        return;
    const std::optional<QString> packID = m_host.selectedPackID();
    if (!packID)
        return;

    if (const auto companionName = CompanionNamingHeuristic::detectCompanionName(message))
        m_identity.setCustomCompanionName(*companionName, *userKey, *packID);

    if (const auto ownerName =
            CompanionNamingHeuristic::detectOwnerName(message, isOwnerIntroQuestPending())) {
        m_identity.setOwnerName(*ownerName, *userKey);
        m_host.recordSelfConfirmedMission(introduceMissionID, m_clock.now());
    }
}

} // namespace plumora

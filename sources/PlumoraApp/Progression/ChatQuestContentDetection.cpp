#include "PlumoraApp/Progression/ChatQuestContentDetection.h"

#include "PlumoraApp/Companion/CompanionDanceOnRequest.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/QuestContentDetection.h"

namespace plumora {

bool ChatQuestContentDetection::questsEnabled() const
{
    return m_parts.settings.featureFlags().quests == PlumoraFeatureAvailability::enabled;
}

void ChatQuestContentDetection::applyChatQuestContentDetection(const QString& message, const QDateTime& now,
                                                               const QTimeZone& calendar)
{
    const QuestContentDetection::Reading reading = QuestContentDetection::read(message);
    if (reading.danceRequested) {
        m_parts.dance.performDanceOnRequest();
        if (questsEnabled())
            m_parts.progression.recordMissionEvent(PlumoraMissionEvent::selfConfirmed(QString::fromLatin1(
                                                       QuestContentDetection::danceMissionID)),
                                                   now, calendar);
    }
    if (!questsEnabled() || reading.questKeys.empty())
        return;

    const PlumoraMissionLedgerState ledger = m_parts.userState.resolvedMissionLedgerState(now, calendar);
    const std::vector<PlumoraMissionLedgerEntry> missions =
        ledger.dailyMissionSet ? ledger.dailyMissionSet->missions : std::vector<PlumoraMissionLedgerEntry>();
    for (const QString& missionID :
         QuestContentDetection::missionsToConfirm(reading.questKeys, missions, now, calendar)) {
        // The flags may have changed during an earlier recording.
        if (!questsEnabled())
            return;
        m_parts.progression.recordMissionEvent(PlumoraMissionEvent::selfConfirmed(missionID), now, calendar);
    }
}

} // namespace plumora

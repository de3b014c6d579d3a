#include "PlumoraApp/Menu/Pages/Developer/DeveloperJourneyLabReadouts.h"

#include <algorithm>

namespace plumora::DeveloperJourneyLabReadouts {

namespace {

constexpr qint64 kFirstJourneyDay = 1;

QString jumpCaption(qint64 day)
{
    return QStringLiteral("Jump to Day %1").arg(day);
}

} // namespace

qint64 currentDay(const std::optional<qint64>& tutorialDay)
{
    return tutorialDay.value_or(lastJourneyDay);
}

QString dayText(const std::optional<qint64>& tutorialDay)
{
    return tutorialDay ? QStringLiteral("%1/30").arg(*tutorialDay) : QStringLiteral("Off journey");
}

QString themeText(const PlumoraDailyMissionSetState* set)
{
    return set ? set->title : QStringLiteral("\u2014");
}

QString progressText(const PlumoraDailyMissionSetState* set)
{
    if (!set)
        return QStringLiteral("0/0 done");
    const auto completed = std::ranges::count_if(set->missions, &PlumoraMissionLedgerEntry::completed);
    return QStringLiteral("%1/%2 done").arg(completed).arg(set->missions.size());
}

QString previousDayCaption(qint64 currentDay)
{
    return jumpCaption(std::max(currentDay - 1, kFirstJourneyDay));
}

QString nextDayCaption(qint64 currentDay)
{
    return jumpCaption(std::min(currentDay + 1, lastJourneyDay));
}

QString completeAllLabel(const PlumoraDailyMissionSetState* set)
{
    return QStringLiteral("Complete all %1").arg(set ? set->missions.size() : 0);
}

DeveloperJourneyQuestRow questRow(const PlumoraMissionLedgerEntry& mission)
{
    const QString tokens = QString::number(mission.rewardTokens.value_or(0));
    DeveloperJourneyQuestRow row{.missionID = mission.id, .label = mission.title};
    if (mission.completed) {
        row.icon = QStringLiteral("checkmark.circle.fill");
        row.caption = tokens + QStringLiteral(" tokens \u00b7 done");
        row.identifier = QStringLiteral("dev.journey.done.") + mission.id;
        row.action = DeveloperJourneyQuestAction::none;
    } else if (mission.feature == PlumoraV1MissionFeature::friendRosterGoal) {
        row.icon = QStringLiteral("person.badge.plus");
        row.caption = tokens + QStringLiteral(" tokens \u00b7 tap to add a test friend");
        row.identifier = QStringLiteral("dev.journey.injectFriend.") + mission.id;
        row.action = DeveloperJourneyQuestAction::addTestFriend;
    } else {
        row.icon = QStringLiteral("circle");
        row.caption = tokens + QStringLiteral(" tokens \u00b7 tap to complete");
        row.identifier = QStringLiteral("dev.journey.complete.") + mission.id;
        row.action = DeveloperJourneyQuestAction::complete;
    }
    return row;
}

} // namespace plumora::DeveloperJourneyLabReadouts

#pragma once

#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <set>
#include <vector>

namespace plumora {

// What one message the user sends the companion (typed, or a spoken turn) does for the quests.
// The caller, on the chat and voice paths right after the naming detection:
//
//     const auto reading = QuestContentDetection::read(message);
//     if (reading.danceRequested) {
//         dance.performDanceOnRequest();              // whatever the quests flag says
//         if (questsEnabled)
//             record selfConfirmed(QuestContentDetection::danceMissionID);
//     }
//     if (!questsEnabled || reading.questKeys.empty())
//         return;
//     read today's resolved missions once, then for each ID of
//     missionsToConfirm(reading.questKeys, missions, now, calendar), while quests stay enabled,
//     record selfConfirmed(id), each in its own recording (so each settles and claims at once).
namespace QuestContentDetection {

inline constexpr auto danceMissionID = "d13-dance";
// The quest that counts only in the evening and at night (17:00 to 5:59).
inline constexpr auto eveningOnlyQuestKey = "goodnight";

struct Reading
{
    // The message asks the companion to dance ("can you dance", "let's dance", ...).
    bool danceRequested = false;
    // QuestContentHeuristic's keys of the tutorial quests the message satisfies.
    std::set<QString> questKeys;

    bool operator==(const Reading&) const = default;
};

Reading read(const QString& message);

// Whether a quest key counts at `now` in the calendar: goodnight not from 6:00 to 16:59.
bool keyCountsAt(const QString& key, const QDateTime& now, const QTimeZone& calendar);
// The first of the day's missions, in list order, whose ID is the key or ends with "-" and the
// key (d7-goodnight for "goodnight").
std::optional<QString> missionIDForKey(const QString& key,
                                       const std::vector<PlumoraMissionLedgerEntry>& missions);
// The day's missions the keys confirm at `now`, one per key that counts and has a mission.
std::vector<QString> missionsToConfirm(const std::set<QString>& keys,
                                       const std::vector<PlumoraMissionLedgerEntry>& todaysMissions,
                                       const QDateTime& now, const QTimeZone& calendar);

} // namespace QuestContentDetection

} // namespace plumora

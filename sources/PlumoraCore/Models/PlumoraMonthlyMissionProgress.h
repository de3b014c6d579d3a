#pragma once

#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace plumora {

// How the month's missions advance: the events that count for them, the daily conversation
// streak, and the automatic claim. A monthly claim pays nothing: it marks the mission, and the
// caller sends "quest_claimed" with the cadence "monthly" for each mission settle() claimed.
// Pure functions over one set; a preview set counts like the current month's.
namespace PlumoraMonthlyMissionProgress {

// The monthly missions these rules know, by catalog ID.
inline constexpr auto showMeToTheWorldID = "2026-05-show-me-to-the-world";
inline constexpr auto theGenerousOneID = "2026-05-the-generous-one";
inline constexpr auto bestFriendsForeverID = "2026-05-best-friends-forever";
// The streak's daily minimum when the catalog names none for the mission.
inline constexpr qint64 fallbackMinimumMessagesPerDay = 5;

// The events, applied before settling. Messages to the companion (a count of 1 or more) go to
// today's count, when the set has the conversation streak mission.
void recordCompanionMessages(PlumoraMonthlyMissionSetState& set, qint64 count, const QDateTime& now,
                             const QTimeZone& calendar);
// Gifts sent to friends (a count of 1 or more) add to the gift mission.
void recordFriendGifts(PlumoraMonthlyMissionSetState& set, qint64 count);
// Sharing the companion completes the share mission.
void recordMediaShared(PlumoraMonthlyMissionSetState& set);

// The start of the day a "%04d-%02d-%02d" key names, in the calendar; none for any other text
// or a day the calendar does not have.
std::optional<QDateTime> localDate(const QString& dayKey, const QTimeZone& calendar);
// The catalog's daily minimum of messages for a conversation-streak mission; none otherwise.
std::optional<qint64> conversationMinimumMessages(const QString& missionID);

// Breaks the streak after a day without qualifying, grows it on a qualified today and sets the
// streak mission's progress to it. Whether anything changed.
bool reconcileDerivedProgress(PlumoraMonthlyMissionSetState& set, const QDateTime& now,
                              const QTimeZone& calendar);

struct Settlement
{
    bool changed = false;
    // Missions claimed now, in the order they were claimed.
    std::vector<QString> claimedMissionIDs;

    bool operator==(const Settlement&) const = default;
};

// The settling passes (at most four, while one changes something): derived progress, the claim
// of every mission at its goal, then the set's all-complete flag once every mission is claimed.
// On a presentation copy the caller keeps the marks and sends nothing.
Settlement settle(PlumoraMonthlyMissionSetState& set, const QDateTime& now, const QTimeZone& calendar);

} // namespace PlumoraMonthlyMissionProgress

} // namespace plumora

#pragma once

#include "PlumoraApp/UserState/PlumoraInventoryRecords.h"

#include <QDateTime>
#include <QString>

namespace plumora {

// The care actions that feeding and voice sessions credit. Their gains, daily caps and XP are
// the progression feature's contract, not decided here.
enum class PlumoraCareAction { feedSnack, feedLightMeal, feedFullMeal, voiceConversationSession };

// What feeding and voice sessions count for in the progression feature (absent: care, XP and
// missions stay as they are). The mission events are effective only while quests are enabled,
// which the owner decides.
class CompanionEngagementCredits
{
public:
    virtual ~CompanionEngagementCredits();
    // Raises the companion's care by `units` of `action` at `now` (never above 100, within the
    // action's daily cap) and awards the action's XP when care rose.
    virtual void applyCareAction(PlumoraCareAction action, int units, const QString& companionID,
                                 const QDateTime& now) = 0;
    virtual void recordFoodFedMissionEvent(PlumoraInventoryFood food, const QDateTime& now) = 0;
    virtual void recordVoiceConversationMissionEvent(qint64 seconds, const QDateTime& now) = 0;
};

// The daily quest knock (absent: nothing is noted).
class CompanionQuestKnockNotes
{
public:
    virtual ~CompanionQuestKnockNotes();
    // The user interacted with the companion; today's quest knock may show.
    virtual void noteInteraction() = 0;
};

} // namespace plumora

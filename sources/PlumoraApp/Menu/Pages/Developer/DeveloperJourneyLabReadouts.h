#pragma once

#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace plumora {

// What pressing a mission row of the journey lab does.
enum class DeveloperJourneyQuestAction { none, addTestFriend, complete };

// One mission of today's set as the journey lab's tile shows it.
struct DeveloperJourneyQuestRow
{
    Q_GADGET
    QML_VALUE_TYPE(developerJourneyQuestRow)
    // The mission's ID, handed back when the tile is pressed.
    Q_PROPERTY(QString missionID MEMBER missionID CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    // "15 tokens · tap to complete".
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    // "dev.journey.complete.<id>".
    Q_PROPERTY(QString identifier MEMBER identifier CONSTANT)

public:
    QString missionID;
    QString icon;
    QString label;
    QString caption;
    QString identifier;
    DeveloperJourneyQuestAction action = DeveloperJourneyQuestAction::none;

    bool operator==(const DeveloperJourneyQuestRow&) const = default;
};

namespace DeveloperJourneyLabReadouts {

inline constexpr std::array<int, 6> milestoneDays = {1, 5, 12, 19, 24, 30};
inline constexpr qint64 lastJourneyDay = 30;

// The journey day today counts as: the tutorial day, or the last day off the journey.
qint64 currentDay(const std::optional<qint64>& tutorialDay);
// "Off journey", or "12/30".
QString dayText(const std::optional<qint64>& tutorialDay);
// The set's title; an em dash without a set.
QString themeText(const PlumoraDailyMissionSetState* set);
// "2/5 done".
QString progressText(const PlumoraDailyMissionSetState* set);
// "Jump to Day N", N being the day the press produces (the jump clamps to 1...30).
QString previousDayCaption(qint64 currentDay);
QString nextDayCaption(qint64 currentDay);
// "Complete all 5".
QString completeAllLabel(const PlumoraDailyMissionSetState* set);
// The tile of one mission: done, the friend-roster mission that a test friend moves, or one to
// force to its goal.
DeveloperJourneyQuestRow questRow(const PlumoraMissionLedgerEntry& mission);

} // namespace DeveloperJourneyLabReadouts

} // namespace plumora

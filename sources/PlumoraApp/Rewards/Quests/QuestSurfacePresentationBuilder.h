#pragma once

#include "PlumoraApp/Rewards/Quests/PlumoraQuestSurfacePresentation.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plumora {

// What the quests page's presentation is made of.
struct QuestSurfaceInputs
{
    QString companionName;
    // The active companion's level and care.
    PlumoraCompanionProgressionState progression;
    qint64 care = 0;
    // The settled presentation copy of the user's ledger; the empty ledger for a guest or while
    // quests are not enabled, which shows the locked daily set.
    PlumoraMissionLedgerState ledger;
    QDateTime now;
    // The time zone that defines local days and months, and the locale reset times are written in.
    QTimeZone calendar;
    QLocale locale;
};

// Every text the quests page shows about the engagement loop, decided from the inputs alone.
namespace QuestSurfacePresentationBuilder {

PlumoraQuestSurfacePresentation presentation(const QuestSurfaceInputs& inputs);

PlumoraQuestSurfaceMissionSet dailyMissionSet(const std::optional<PlumoraDailyMissionSetState>& set,
                                              const QDateTime& now, const QTimeZone& calendar,
                                              const QLocale& locale);
std::optional<PlumoraQuestSurfaceMissionSet>
monthlyMissionSet(const std::optional<PlumoraMonthlyMissionSetState>& set, const QDateTime& now,
                  const QTimeZone& calendar, const QLocale& locale);

// "Sleeping", "Redzone", "Normal" or "Thriving".
QString careBand(qint64 care);
QString missionFeatureSymbol(PlumoraV1MissionFeature feature);
// The spec note, then the XP when there is some, then the food when one is set, joined with " · ".
QString missionNote(const PlumoraMissionLedgerEntry& entry);
QString missionStateLabel(const PlumoraMissionLedgerEntry& entry);

// The start of the local day after `now`'s; the start of `now`'s own day when the next one
// cannot be formed. The daily quests reset then.
QDateTime nextLocalDayStart(const QDateTime& now, const QTimeZone& calendar);

} // namespace QuestSurfacePresentationBuilder

} // namespace plumora

#pragma once

#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// What the quests page shows of the engagement loop, as plain values that compare memberwise.
// Every text is final: the page adds only its own fixed words.
//
// Optional fields are std::optional in C++. QML reads each one through a `has…` flag beside it
// (hasHelpNote, hasSpendCost, hasTutorialDay, hasChest, hasMonthly) and the value itself, which
// reads as empty, 0 or a default record while the flag is false. Whole numbers are `int`, the
// type QML knows; the ledger's larger values are held to its range.

// One quest row.
struct PlumoraQuestSurfaceMission
{
    Q_GADGET
    QML_VALUE_TYPE(questSurfaceMission)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    // The feature's raw value ("companionTextChat").
    Q_PROPERTY(QString feature READ featureName CONSTANT)
    // Symbol name of the feature (resources/Symbols/<name>.svg).
    Q_PROPERTY(QString featureSymbol MEMBER featureSymbol CONSTANT)
    // "MISSION 1", "MONTHLY 2".
    Q_PROPERTY(QString eyebrow MEMBER eyebrow CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString objective MEMBER objective CONSTANT)
    // The spec note, the XP and the food, joined with " · ".
    Q_PROPERTY(QString note MEMBER note CONSTANT)
    // "Claimed", "Complete", "Pending" or "1 / 3".
    Q_PROPERTY(QString stateLabel MEMBER stateLabel CONSTANT)
    Q_PROPERTY(int progressValue MEMBER progressValue CONSTANT)
    Q_PROPERTY(int goalValue MEMBER goalValue CONSTANT)
    Q_PROPERTY(bool isComplete MEMBER isComplete CONSTANT)
    Q_PROPERTY(bool isClaimed MEMBER isClaimed CONSTANT)
    // Does not hold the day back.
    Q_PROPERTY(bool isOptional MEMBER isOptional CONSTANT)
    Q_PROPERTY(int rewardTokens MEMBER rewardTokens CONSTANT)
    // Daily tutorial quests only.
    Q_PROPERTY(bool hasHelpNote READ hasHelpNote CONSTANT)
    Q_PROPERTY(QString helpNote READ helpNoteText CONSTANT)
    // Tokens the quest expects the user to spend in the shop; daily tutorial quests only.
    Q_PROPERTY(bool hasSpendCost READ hasSpendCost CONSTANT)
    Q_PROPERTY(int spendCost READ spendCostValue CONSTANT)

public:
    QString id;
    PlumoraV1MissionFeature feature = PlumoraV1MissionFeature::selfConfirm;
    QString featureSymbol;
    QString eyebrow;
    QString title;
    QString objective;
    QString note;
    QString stateLabel;
    int progressValue = 0;
    int goalValue = 0;
    bool isComplete = false;
    bool isClaimed = false;
    bool isOptional = false;
    int rewardTokens = 0;
    std::optional<QString> helpNote;
    std::optional<int> spendCost;

    QString featureName() const;
    bool hasHelpNote() const { return helpNote.has_value(); }
    QString helpNoteText() const { return helpNote.value_or(QString()); }
    bool hasSpendCost() const { return spendCost.has_value(); }
    int spendCostValue() const { return spendCost.value_or(0); }
    bool operator==(const PlumoraQuestSurfaceMission&) const = default;
};

// The day's mystery chest of a journey day.
struct PlumoraQuestSurfaceChest
{
    Q_GADGET
    QML_VALUE_TYPE(questSurfaceChest)
    // The journey day (1-based).
    Q_PROPERTY(int day MEMBER day CONSTANT)
    Q_PROPERTY(int tokens MEMBER tokens CONSTANT)
    Q_PROPERTY(int parts MEMBER parts CONSTANT)
    Q_PROPERTY(bool claimed MEMBER claimed CONSTANT)
    // Every required quest is done and the chest is not claimed yet.
    Q_PROPERTY(bool unlockable MEMBER unlockable CONSTANT)
    // Finishing yesterday's quests sealed this chest.
    Q_PROPERTY(bool sealedYesterday MEMBER sealedYesterday CONSTANT)

public:
    int day = 0;
    int tokens = 0;
    int parts = 0;
    bool claimed = false;
    bool unlockable = false;
    bool sealedYesterday = false;
    bool operator==(const PlumoraQuestSurfaceChest&) const = default;
};

// The day's or the month's quests with their headings.
struct PlumoraQuestSurfaceMissionSet
{
    Q_GADGET
    QML_VALUE_TYPE(questSurfaceMissionSet)
    // Symbol name of the set.
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    // Short upper-case label: "TUTORIAL DAY 3", "3 PER MONTH".
    Q_PROPERTY(QString eyebrow MEMBER eyebrow CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // The set's state in one sentence, with the reset time while it is live.
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    // What the set rewards.
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    // Rows in ledger order.
    Q_PROPERTY(QList<plumora::PlumoraQuestSurfaceMission> missions MEMBER missions CONSTANT)
    // Tokens of the all-complete bonus; 0 where there is none.
    Q_PROPERTY(int allCompleteBonusTokens MEMBER allCompleteBonusTokens CONSTANT)
    // Today's journey day (1-based).
    Q_PROPERTY(bool hasTutorialDay READ hasTutorialDay CONSTANT)
    Q_PROPERTY(int tutorialDay READ tutorialDayValue CONSTANT)
    // Days of the journey: always 30.
    Q_PROPERTY(int tutorialDayCount MEMBER tutorialDayCount CONSTANT)
    Q_PROPERTY(bool hasChest READ hasChest CONSTANT)
    Q_PROPERTY(plumora::PlumoraQuestSurfaceChest chest READ chestValue CONSTANT)
    // The 30 days are done; the set has no quests.
    Q_PROPERTY(bool tutorialJourneyComplete MEMBER tutorialJourneyComplete CONSTANT)

public:
    using Chest = PlumoraQuestSurfaceChest;

    QString symbol;
    QString eyebrow;
    QString title;
    QString summary;
    QString detail;
    QList<PlumoraQuestSurfaceMission> missions;
    int allCompleteBonusTokens = 0;
    std::optional<int> tutorialDay;
    int tutorialDayCount = 30;
    std::optional<Chest> chest;
    bool tutorialJourneyComplete = false;

    bool hasTutorialDay() const { return tutorialDay.has_value(); }
    int tutorialDayValue() const { return tutorialDay.value_or(0); }
    bool hasChest() const { return chest.has_value(); }
    Chest chestValue() const { return chest.value_or(Chest{}); }
    bool operator==(const PlumoraQuestSurfaceMissionSet&) const = default;
};

// The whole quests page: the companion's progress line, the day's set and the month's.
struct PlumoraQuestSurfacePresentation
{
    Q_GADGET
    QML_VALUE_TYPE(questSurfacePresentation)
    // "<companion>'s Progress".
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // Level, XP and care of the active companion.
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(plumora::PlumoraQuestSurfaceMissionSet daily MEMBER daily CONSTANT)
    // Absent while the ledger holds no monthly set.
    Q_PROPERTY(bool hasMonthly READ hasMonthly CONSTANT)
    Q_PROPERTY(plumora::PlumoraQuestSurfaceMissionSet monthly READ monthlySet CONSTANT)
    Q_PROPERTY(QString footer MEMBER footer CONSTANT)

public:
    using MissionSet = PlumoraQuestSurfaceMissionSet;
    using Mission = PlumoraQuestSurfaceMission;

    QString title;
    QString subtitle;
    MissionSet daily;
    std::optional<MissionSet> monthly;
    QString footer;

    bool hasMonthly() const { return monthly.has_value(); }
    MissionSet monthlySet() const { return monthly.value_or(MissionSet{}); }
    bool operator==(const PlumoraQuestSurfacePresentation&) const = default;
};

} // namespace plumora

#include "PlumoraApp/Rewards/Quests/QuestSurfacePresentationBuilder.h"

#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraCore/Models/PlumoraCareContract.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>

namespace plumora::QuestSurfacePresentationBuilder {

namespace {

using Mission = PlumoraQuestSurfaceMission;
using MissionSet = PlumoraQuestSurfaceMissionSet;

// U+00B7 between spaces.
const QString separator = QStringLiteral(" \u00B7 ");
constexpr int tutorialDayCount = 30;
constexpr qint64 absentBonusTokens = 15;

// The presentation's whole numbers are QML's `int`; a stored value beyond it is held to its range.
int held(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
std::optional<int> held(const std::optional<qint64>& value)
{
    return value ? std::optional<int>(held(*value)) : std::nullopt;
}

QString capitalised(const QString& word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1).toLower();
}

QString subtitle(const PlumoraCompanionProgressionState& progression, qint64 care)
{
    return QStringLiteral("Level %1%2%3 / %4 XP to Level %5%6Care %7 / 100 %8")
        .arg(progression.level)
        .arg(separator)
        .arg(progression.levelXP)
        .arg(progression.xpToNextLevel)
        .arg(progression.level + 1)
        .arg(separator)
        .arg(care)
        .arg(careBand(care));
}

Mission mission(const PlumoraMissionLedgerEntry& entry, const QString& eyebrow)
{
    return Mission{.id = entry.id,
                   .feature = entry.feature,
                   .featureSymbol = missionFeatureSymbol(entry.feature),
                   .eyebrow = eyebrow,
                   .title = entry.title,
                   .objective = entry.objective,
                   .note = missionNote(entry),
                   .stateLabel = missionStateLabel(entry),
                   .progressValue = held(entry.progressValue),
                   .goalValue = held(entry.goalValue),
                   .isComplete = entry.completed,
                   .isClaimed = entry.claimed,
                   .isOptional = entry.optional.value_or(false),
                   .rewardTokens = held(entry.rewardTokens.value_or(0))};
}

MissionSet lockedDailySet()
{
    return MissionSet{
        .symbol = QStringLiteral("checklist"),
        .eyebrow = QStringLiteral("3 PER DAY"),
        .title = QStringLiteral("Daily missions unlock after sign-in."),
        .summary = QStringLiteral("The V1 daily mission ledger is account-scoped and starts on the first "
                                  "authenticated Quests unlock."),
        .detail = QStringLiteral("Each mission grants 5 to 20 XP plus random food. Finish the day's quests "
                                 "for the 2x XP bond bonus and rarer daily treasure odds."),
        .tutorialDayCount = tutorialDayCount};
}

MissionSet journeyCompleteSet()
{
    return MissionSet{.symbol = QStringLiteral("checkmark.seal.fill"),
                      .eyebrow = QStringLiteral("JOURNEY COMPLETE"),
                      .title = QStringLiteral("Congratulations! You've completed the 30 day quests!"),
                      .tutorialDayCount = tutorialDayCount,
                      .tutorialJourneyComplete = true};
}

// The catalog's missions of a tutorial day by ID; the first of a repeated ID counts.
std::map<QString, PlumoraDailyMissionDefinition> definitionsByID(const PlumoraDailyMissionSetState& set)
{
    std::map<QString, PlumoraDailyMissionDefinition> definitions;
    if (set.source != PlumoraDailyMissionSource::tutorial || !set.tutorialDay)
        return definitions;
    if (const std::optional<PlumoraTutorialMissionDay> day =
            PlumoraV1MissionCatalog::tutorialDay(*set.tutorialDay))
        for (const PlumoraDailyMissionDefinition& definition : day->missions)
            definitions.try_emplace(definition.id, definition);
    return definitions;
}

std::optional<PlumoraQuestSurfaceChest> chest(const PlumoraDailyMissionSetState& set)
{
    if (set.source != PlumoraDailyMissionSource::tutorial || !set.tutorialDay)
        return std::nullopt;
    const qint64 day = *set.tutorialDay;
    const auto& chests = PlumoraQuestChestCatalog::chestsByDay();
    const auto reward = chests.find(day);
    if (reward == chests.end())
        return std::nullopt;
    const bool claimed = set.mysteryChestClaimed.value_or(false);
    // An absent `optional` counts as a required quest.
    const bool requiredDone =
        std::all_of(set.missions.begin(), set.missions.end(), [](const PlumoraMissionLedgerEntry& entry) {
            return entry.completed || entry.optional.value_or(false);
        });
    return PlumoraQuestSurfaceChest{.day = held(day),
                                    .tokens = held(reward->second.tokens),
                                    .parts = held(reward->second.parts),
                                    .claimed = claimed,
                                    .unlockable = !set.missions.empty() && requiredDone && !claimed,
                                    .sealedYesterday =
                                        PlumoraQuestChestCatalog::sealsChestForNextDay(day - 1)};
}

MissionSet liveDailySet(const PlumoraDailyMissionSetState& set, const QDateTime& now,
                        const QTimeZone& calendar, const QLocale& locale)
{
    const QString resetTime = locale.toString(nextLocalDayStart(now, calendar).time(), QLocale::ShortFormat);
    const bool tutorial = set.source == PlumoraDailyMissionSource::tutorial;
    MissionSet live{
        .symbol = QStringLiteral("checklist"),
        .eyebrow = tutorial ? QStringLiteral("TUTORIAL DAY %1").arg(set.tutorialDay.value_or(1))
                            : QStringLiteral("3 PER DAY"),
        .title = set.title,
        .summary =
            tutorial
                ? QStringLiteral("%1 tutorial missions are live today and reset at %2.")
                      .arg(qsizetype(set.missions.size()))
                      .arg(resetTime)
                : QStringLiteral("Three standard missions are live today and reset at %1.").arg(resetTime),
        .detail = set.rewardSummary + QLatin1Char(' ') + set.allCompleteBonusSummary,
        .allCompleteBonusTokens = held(set.allCompleteBonusTokens.value_or(absentBonusTokens)),
        .tutorialDay = held(set.tutorialDay),
        .tutorialDayCount = tutorialDayCount,
        .chest = chest(set)};
    const auto definitions = definitionsByID(set);
    for (qsizetype index = 0; index < qsizetype(set.missions.size()); ++index) {
        const PlumoraMissionLedgerEntry& entry = set.missions[std::size_t(index)];
        Mission row = mission(entry, QStringLiteral("MISSION %1").arg(index + 1));
        if (const auto definition = definitions.find(entry.id); definition != definitions.end()) {
            row.helpNote = definition->second.helpNote;
            row.spendCost = held(definition->second.spendCost);
        }
        live.missions.append(row);
    }
    return live;
}

} // namespace

PlumoraQuestSurfacePresentation presentation(const QuestSurfaceInputs& inputs)
{
    return PlumoraQuestSurfacePresentation{
        .title = inputs.companionName + QStringLiteral("'s Progress"),
        .subtitle = subtitle(inputs.progression, inputs.care),
        .daily = dailyMissionSet(inputs.ledger.dailyMissionSet, inputs.now, inputs.calendar, inputs.locale),
        .monthly =
            monthlyMissionSet(inputs.ledger.monthlyMissionSet, inputs.now, inputs.calendar, inputs.locale),
        .footer = QStringLiteral("Mission scheduling is account-scoped from the first authenticated Quests "
                                 "unlock. Level, XP, care, thriving, sleeping, and treasure eligibility stay "
                                 "companion-owned.")};
}

PlumoraQuestSurfaceMissionSet dailyMissionSet(const std::optional<PlumoraDailyMissionSetState>& set,
                                              const QDateTime& now, const QTimeZone& calendar,
                                              const QLocale& locale)
{
    if (!set)
        return lockedDailySet();
    if (set->tutorialJourneyComplete.value_or(false))
        return journeyCompleteSet();
    return liveDailySet(*set, now, calendar, locale);
}

std::optional<PlumoraQuestSurfaceMissionSet>
monthlyMissionSet(const std::optional<PlumoraMonthlyMissionSetState>& set, const QDateTime& now,
                  const QTimeZone& calendar, const QLocale& locale)
{
    if (!set)
        return std::nullopt;
    MissionSet monthly{.symbol = QStringLiteral("sparkles"),
                       .title = set->title,
                       .detail = set->allCompleteReward,
                       .tutorialDayCount = tutorialDayCount};
    switch (set->availability) {
    case PlumoraMonthlyMissionAvailability::upcomingPreview:
        monthly.eyebrow = QStringLiteral("NEXT MONTHLY DROP");
        monthly.summary = QStringLiteral(
            "No mystery set is live for this month yet, so Quests is previewing the next published drop.");
        break;
    case PlumoraMonthlyMissionAvailability::currentMonth:
        monthly.eyebrow = QStringLiteral("3 PER MONTH");
        monthly.summary =
            QStringLiteral("This month's mystery set is live now and resets on %1.")
                .arg(locale.toString(PlumoraMissionLedgerState::nextLocalMonthStart(now, calendar),
                                     QLocale::ShortFormat));
        break;
    }
    for (qsizetype index = 0; index < qsizetype(set->missions.size()); ++index)
        monthly.missions.append(
            mission(set->missions[std::size_t(index)], QStringLiteral("MONTHLY %1").arg(index + 1)));
    return monthly;
}

QString careBand(qint64 care)
{
    return capitalised(rawValue(PlumoraCareStates::fromCare(care)));
}

QString missionNote(const PlumoraMissionLedgerEntry& entry)
{
    QStringList pieces{entry.specNote};
    if (entry.rewardXP >= 1)
        pieces.append(QStringLiteral("%1 XP").arg(entry.rewardXP));
    if (entry.rewardFood)
        pieces.append(InventoryFeeding::displayName(*entry.rewardFood));
    return pieces.join(separator);
}

QString missionStateLabel(const PlumoraMissionLedgerEntry& entry)
{
    if (entry.claimed)
        return QStringLiteral("Claimed");
    if (entry.completed)
        return QStringLiteral("Complete");
    if (entry.goalValue < 2)
        return QStringLiteral("Pending");
    return QStringLiteral("%1 / %2").arg(entry.progressValue).arg(entry.goalValue);
}

QDateTime nextLocalDayStart(const QDateTime& now, const QTimeZone& calendar)
{
    const QDate today = now.toTimeZone(calendar).date();
    const QDateTime next = today.addDays(1).startOfDay(calendar);
    return next.isValid() ? next : today.startOfDay(calendar);
}

QString missionFeatureSymbol(PlumoraV1MissionFeature feature)
{
    using F = PlumoraV1MissionFeature;
    switch (feature) {
    case F::companionTextChat:
        return QStringLiteral("message.fill");
    case F::accessoryEquip:
        return QStringLiteral("sparkles");
    case F::feeding:
        return QStringLiteral("fork.knife");
    case F::wakeWordVoice:
        return QStringLiteral("waveform");
    case F::screenshotCapture:
        return QStringLiteral("camera.fill");
    case F::screenshotOrRecording:
        return QStringLiteral("video.fill");
    case F::patting:
        return QStringLiteral("hand.tap.fill");
    case F::friendMessage:
        return QStringLiteral("bubble.left.and.text.bubble.right.fill");
    case F::friendEmojiSent:
        return QStringLiteral("face.smiling.fill");
    case F::nookEquip:
        return QStringLiteral("house.fill");
    case F::careAboveNinety:
        return QStringLiteral("heart.fill");
    case F::careRecovery:
        return QStringLiteral("heart.fill");
    case F::friendGift:
        return QStringLiteral("gift.fill");
    case F::notchPlacement:
        return QStringLiteral("macbook.and.iphone");
    case F::screenRecording:
        return QStringLiteral("video.fill");
    case F::globalChatMessage:
        return QStringLiteral("person.3.fill");
    case F::friendRosterGoal:
        return QStringLiteral("person.2.fill");
    case F::bugReportSubmission:
        return QStringLiteral("ladybug.fill");
    case F::maxEnergy:
        return QStringLiteral("bolt.fill");
    case F::socialShare:
        return QStringLiteral("square.and.arrow.up.fill");
    case F::voiceConversation:
        return QStringLiteral("waveform");
    case F::levelTenGoal:
        return QStringLiteral("star.fill");
    case F::levelMilestoneGoal:
        return QStringLiteral("star.fill");
    case F::fullPowerState:
        return QStringLiteral("heart.fill");
    case F::launchAtLogin:
        return QStringLiteral("power");
    case F::questsTabVisit:
        return QStringLiteral("list.bullet.rectangle.fill");
    case F::companionPickup:
        return QStringLiteral("hand.raised.fill");
    case F::windowPerch:
        return QStringLiteral("macwindow");
    case F::shopPreview:
        return QStringLiteral("bag.fill");
    case F::giftOpen:
        return QStringLiteral("gift.fill");
    case F::musicPlayback:
        return QStringLiteral("music.note");
    case F::calendarPreview:
        return QStringLiteral("calendar");
    case F::browserOpen:
        return QStringLiteral("globe");
    case F::browserPerch:
        return QStringLiteral("safari.fill");
    case F::tiktokFablewispVisit:
        return QStringLiteral("play.rectangle.fill");
    case F::collectionPartEarn:
        return QStringLiteral("puzzlepiece.extension.fill");
    case F::collectionSetComplete:
        return QStringLiteral("checkmark.seal.fill");
    case F::stretchNudge:
        return QStringLiteral("figure.cooldown");
    case F::goodnightRitual:
        return QStringLiteral("moon.stars.fill");
    case F::journalReflection:
        return QStringLiteral("book.closed.fill");
    case F::winCelebration:
        return QStringLiteral("trophy.fill");
    case F::goalSetting:
        return QStringLiteral("target");
    case F::selfConfirm:
        return QStringLiteral("checkmark.circle.fill");
    case F::waterBreak:
        return QStringLiteral("drop.fill");
    case F::screenBreak:
        return QStringLiteral("eyes");
    }
    return QStringLiteral("checkmark.circle.fill");
}

} // namespace plumora::QuestSurfacePresentationBuilder

#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include "PlumoraCore/Models/PlumoraV1MissionCatalogTables.h"

#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace plumora {

qint64
PlumoraMonthlyMissionProgressContracts::goalValue(const PlumoraMonthlyMissionProgressContract& contract)
{
    struct Goal
    {
        qint64 operator()(const PlumoraMonthlyGiftCount& gifts) const { return gifts.total; }
        qint64 operator()(const PlumoraMonthlyConversationStreak& streak) const { return streak.days; }
        qint64 operator()(const PlumoraMonthlySocialShareAny&) const { return 1; }
    };
    return std::visit(Goal{}, contract);
}

namespace PlumoraV1MissionCatalog {

namespace {

namespace tables = PlumoraV1MissionTables;

// The host is read once, when the journey is built.
struct SiteHost
{
    QMutex mutex;
    QString host = QString::fromLatin1(defaultProductSiteHost);
    bool taken = false;
};

SiteHost& siteHost()
{
    static SiteHost instance;
    return instance;
}

QString takeSiteHost()
{
    SiteHost& site = siteHost();
    const QMutexLocker lock(&site.mutex);
    site.taken = true;
    return site.host;
}

QString text(const char* utf8, const QString& host)
{
    const QString value = QString::fromUtf8(utf8);
    return value.contains(QLatin1String("%1")) ? value.arg(host) : value;
}

const tables::LibraryQuestRow& libraryQuest(const QString& id)
{
    static const std::map<QString, const tables::LibraryQuestRow*> byID = [] {
        std::map<QString, const tables::LibraryQuestRow*> map;
        for (const tables::LibraryQuestRow& row : tables::libraryQuests())
            map.emplace(QString::fromUtf8(row.id), &row);
        return map;
    }();
    const auto found = byID.find(id);
    if (found == byID.end()) {
        // A defect of the compiled-in tables, never of data read at run time.
        std::fprintf(stderr, "Tutorial journey references unknown library quest id: %s\n", qPrintable(id));
        std::abort();
    }
    return *found->second;
}

std::vector<PlumoraTutorialMissionDay> buildTutorialWeek()
{
    const QString host = takeSiteHost();
    std::vector<PlumoraTutorialMissionDay> week;
    for (const tables::JourneyDayRow& dayRow : tables::journeyDays()) {
        PlumoraTutorialMissionDay day{
            .day = dayRow.day, .title = QString::fromUtf8(dayRow.title), .missions = {}};
        for (const tables::JourneyReferenceRow& reference : tables::journeyReferences()) {
            if (reference.day != dayRow.day)
                continue;
            const QString questID = QString::fromUtf8(reference.questID);
            const tables::LibraryQuestRow& quest = libraryQuest(questID);
            day.missions.push_back(PlumoraDailyMissionDefinition{
                .id = QStringLiteral("d%1-%2").arg(dayRow.day).arg(questID),
                .title = text(quest.title, host),
                .objective = text(quest.objective, host),
                .specNote =
                    text(reference.specNoteOverride ? reference.specNoteOverride : quest.specNote, host),
                .feature = quest.feature,
                .rewardTokens = reference.tokenOverride > 0 ? reference.tokenOverride : quest.tokens,
                .helpNote = text(quest.helpNote, host),
                .spendCost = quest.spendCost > 0 ? std::optional<qint64>(quest.spendCost) : std::nullopt,
                .goalValue = quest.goalValue > 0 ? std::optional<qint64>(quest.goalValue) : std::nullopt,
                .optional = quest.optional,
            });
        }
        week.push_back(std::move(day));
    }
    return week;
}

PlumoraMonthlyMissionProgressContract contract(const tables::MonthlyMissionRow& row)
{
    switch (row.contract) {
    case tables::MonthlyContractKind::giftCount:
        return PlumoraMonthlyGiftCount{.total = row.first};
    case tables::MonthlyContractKind::dailyConversationStreak:
        return PlumoraMonthlyConversationStreak{.days = row.first, .minimumMessagesPerDay = row.second};
    case tables::MonthlyContractKind::socialShareAny:
        break;
    }
    return PlumoraMonthlySocialShareAny{};
}

std::vector<PlumoraMonthlyMissionSet> buildMonthlySets()
{
    std::vector<PlumoraMonthlyMissionSet> sets;
    for (const tables::MonthlySetRow& setRow : tables::monthlySets()) {
        PlumoraMonthlyMissionSet set{.id = QString::fromUtf8(setRow.id),
                                     .title = QString::fromUtf8(setRow.title),
                                     .missions = {},
                                     .allCompleteReward = QString::fromUtf8(setRow.allCompleteReward)};
        for (const tables::MonthlyMissionRow& mission : tables::monthlyMissions()) {
            if (QString::fromUtf8(mission.setID) != set.id)
                continue;
            set.missions.push_back({.id = QString::fromUtf8(mission.id),
                                    .title = QString::fromUtf8(mission.title),
                                    .objective = QString::fromUtf8(mission.objective),
                                    .progressContract = contract(mission),
                                    .feature = mission.feature});
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

} // namespace

bool setProductSiteHost(const QString& host)
{
    const QString trimmed = host.trimmed();
    const QString chosen = trimmed.isEmpty() ? QString::fromLatin1(defaultProductSiteHost) : trimmed;
    SiteHost& site = siteHost();
    const QMutexLocker lock(&site.mutex);
    if (site.taken)
        return site.host == chosen;
    site.host = chosen;
    return true;
}

QString productSiteHost()
{
    SiteHost& site = siteHost();
    const QMutexLocker lock(&site.mutex);
    return site.host;
}

const std::vector<PlumoraTutorialMissionDay>& tutorialWeek()
{
    static const std::vector<PlumoraTutorialMissionDay> week = buildTutorialWeek();
    return week;
}

std::optional<PlumoraTutorialMissionDay> tutorialDay(qint64 day)
{
    for (const PlumoraTutorialMissionDay& candidate : tutorialWeek())
        if (candidate.day == day)
            return candidate;
    return std::nullopt;
}

const std::vector<PlumoraMonthlyMissionSet>& monthlySets()
{
    static const std::vector<PlumoraMonthlyMissionSet> sets = buildMonthlySets();
    return sets;
}

std::optional<PlumoraMonthlyMissionSet> monthlySet(int year, int month)
{
    const QString key = QString::asprintf("%04d-%02d", year, month);
    for (const PlumoraMonthlyMissionSet& set : monthlySets())
        if (set.id == key)
            return set;
    return std::nullopt;
}

std::optional<PlumoraMonthlyMissionSet> monthlySetInEffect(int year, int month)
{
    const QString key = QString::asprintf("%04d-%02d", year, month);
    const PlumoraMonthlyMissionSet* latest = nullptr;
    // Month keys sort as their months do.
    for (const PlumoraMonthlyMissionSet& set : monthlySets())
        if (set.id <= key && (!latest || set.id > latest->id))
            latest = &set;
    return latest ? std::optional<PlumoraMonthlyMissionSet>(*latest) : std::nullopt;
}

} // namespace PlumoraV1MissionCatalog

namespace PlumoraQuestChestCatalog {

const std::set<qint64>& sealedChestEarnDays()
{
    static const std::set<qint64> days(PlumoraV1MissionTables::sealedChestEarnDays().begin(),
                                       PlumoraV1MissionTables::sealedChestEarnDays().end());
    return days;
}

const std::map<qint64, PlumoraQuestChestReward>& chestsByDay()
{
    static const std::map<qint64, PlumoraQuestChestReward> chests = [] {
        std::map<qint64, PlumoraQuestChestReward> map;
        for (const PlumoraV1MissionTables::ChestRow& row : PlumoraV1MissionTables::chests())
            map.emplace(row.day, PlumoraQuestChestReward{.tokens = row.tokens, .parts = row.parts});
        return map;
    }();
    return chests;
}

bool sealsChestForNextDay(qint64 tutorialDay)
{
    return sealedChestEarnDays().contains(tutorialDay);
}

std::optional<PlumoraQuestChestReward> chest(qint64 tutorialDay)
{
    const auto found = chestsByDay().find(tutorialDay);
    if (found == chestsByDay().end())
        return std::nullopt;
    return found->second;
}

} // namespace PlumoraQuestChestCatalog

} // namespace plumora

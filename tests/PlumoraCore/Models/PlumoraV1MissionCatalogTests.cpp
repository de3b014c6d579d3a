#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace plumora {
namespace {

std::vector<PlumoraDailyMissionDefinition> allDefinitions()
{
    std::vector<PlumoraDailyMissionDefinition> all;
    for (const PlumoraTutorialMissionDay& day : PlumoraV1MissionCatalog::tutorialWeek())
        all.insert(all.end(), day.missions.begin(), day.missions.end());
    return all;
}

PlumoraDailyMissionDefinition definition(const QString& id)
{
    const auto all = allDefinitions();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const auto& mission) { return mission.id == id; });
    EXPECT_NE(found, all.end()) << id.toStdString();
    return found == all.end() ? PlumoraDailyMissionDefinition{} : *found;
}

// The library quest ID of a journey mission: its ID without "d<day>-".
QString questID(const PlumoraDailyMissionDefinition& mission)
{
    return mission.id.section(QLatin1Char('-'), 1);
}

TEST(MissionCatalogJourney, HasThirtyDaysInOrderOverFiftyFourLibraryQuests)
{
    const auto& week = PlumoraV1MissionCatalog::tutorialWeek();
    ASSERT_EQ(week.size(), 30u);
    std::set<QString> quests;
    for (std::size_t index = 0; index < week.size(); ++index) {
        EXPECT_EQ(week[index].day, qint64(index + 1));
        EXPECT_EQ(week[index].missions.size(), index == 0 ? 4u : 5u) << "day " << index + 1;
        for (const auto& mission : week[index].missions) {
            EXPECT_TRUE(mission.id.startsWith(QStringLiteral("d%1-").arg(index + 1)))
                << mission.id.toStdString();
            quests.insert(questID(mission));
        }
    }
    EXPECT_EQ(quests.size(), 54u) << "every library quest is on some day";
}

TEST(MissionCatalogJourney, DayOneIsTheAdoptionDay)
{
    const auto day = PlumoraV1MissionCatalog::tutorialDay(1);
    ASSERT_TRUE(day);
    std::vector<QString> ids;
    for (const auto& mission : day->missions)
        ids.push_back(mission.id);
    EXPECT_EQ(ids,
              (std::vector<QString>{"d1-adopt", "d1-introduce", "d1-radial-menu", "d1-starter-accessory"}));
    const PlumoraDailyMissionDefinition& starter = day->missions.back();
    EXPECT_EQ(starter.specNote, QString::fromUtf8("95 earned today ≥ 75 — first buy on day one"));
    EXPECT_EQ(starter.spendCost, 75);
    EXPECT_EQ(starter.rewardTokens, 5);
    EXPECT_EQ(starter.feature, PlumoraV1MissionFeature::accessoryEquip);
    EXPECT_EQ(day->missions.front().title, QString::fromUtf8("Adopt your companion — make them yours"));
}

TEST(MissionCatalogJourney, OnlyDaysOneToThirtyExist)
{
    for (const qint64 day : {-1, 0, 31, 100})
        EXPECT_FALSE(PlumoraV1MissionCatalog::tutorialDay(day)) << day;
}

struct OverrideCase
{
    const char* id;
    qint64 tokens;
    const char* specNote;
};

class MissionCatalogOverrides : public ::testing::TestWithParam<OverrideCase>
{
};

TEST_P(MissionCatalogOverrides, ADayMayChangeAQuestsTokensAndNote)
{
    const PlumoraDailyMissionDefinition mission = definition(QString::fromLatin1(GetParam().id));
    EXPECT_EQ(mission.rewardTokens, GetParam().tokens);
    EXPECT_EQ(mission.specNote, QString::fromUtf8(GetParam().specNote));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionCatalogOverrides,
    ::testing::Values(
        OverrideCase{"d27-tiktok", 35, "Monthly share (reduced repeat value)"},
        OverrideCase{"d11-tiktok", 45, "Shareability"},
        OverrideCase{"d30-week-reflect", 20, "Month-1 reflection"},
        OverrideCase{"d7-week-reflect", 15, "Chat or voice"},
        OverrideCase{"d6-friend-streak", 20, "Send another gift — a gift d5 + one today makes the streak"},
        OverrideCase{"d5-pet-companion", 15, "The accessory part now rides the day-5 chest, not a quest"}),
    [](const auto& info) {
        std::string name = info.param.id;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(MissionCatalogJourney, TheJournalIsAnOptionalMissionOfEveryDayFromTwo)
{
    for (qint64 day = 2; day <= 30; ++day) {
        const PlumoraDailyMissionDefinition journal =
            PlumoraV1MissionCatalog::tutorialDay(day)->missions.front();
        EXPECT_EQ(journal.id, QStringLiteral("d%1-journal").arg(day));
        EXPECT_TRUE(journal.optional);
        EXPECT_EQ(journal.rewardTokens, 10);
        EXPECT_EQ(journal.title, QString::fromUtf8("Journal: tell them how you’re feeling"));
    }
}

TEST(MissionCatalogJourney, OptionalOnlyAndPartDaysAreTheOnesTheChestsExpect)
{
    std::vector<qint64> optionalOnly;
    std::vector<qint64> partDays;
    for (const PlumoraTutorialMissionDay& day : PlumoraV1MissionCatalog::tutorialWeek()) {
        const auto& missions = day.missions;
        if (std::all_of(missions.begin(), missions.end(),
                        [](const auto& mission) { return mission.optional; }))
            optionalOnly.push_back(day.day);
        if (std::any_of(missions.begin(), missions.end(), [](const auto& mission) {
                return mission.feature == PlumoraV1MissionFeature::collectionPartEarn;
            }))
            partDays.push_back(day.day);
    }
    EXPECT_EQ(optionalOnly, (std::vector<qint64>{7, 14, 30}));
    EXPECT_EQ(partDays, (std::vector<qint64>{18, 22}));
}

TEST(MissionCatalogJourney, EveryMissionHasAnObjectiveAndAHelpNoteAndOnlyPettingAGoal)
{
    for (const PlumoraDailyMissionDefinition& mission : allDefinitions()) {
        EXPECT_FALSE(mission.objective.isEmpty()) << mission.id.toStdString();
        EXPECT_FALSE(mission.helpNote.value_or(QString()).isEmpty()) << mission.id.toStdString();
        EXPECT_FALSE(mission.title.contains(QLatin1String("%1"))) << mission.id.toStdString();
        EXPECT_EQ(mission.goalValue.has_value(), questID(mission) == "pet-companion")
            << mission.id.toStdString();
    }
    EXPECT_EQ(definition("d5-pet-companion").goalValue, 1);
}

// Linux has no Apple Music or Safari; the quests name what people here use.
TEST(MissionCatalogTexts, NameLinuxApplications)
{
    const auto music = definition("d9-spotify");
    EXPECT_EQ(music.title, "Ask them to play your vibe (Spotify or your music player)");
    EXPECT_EQ(music.helpNote, QString::fromUtf8("Ask them to set the mood with some music — they'll start a "
                                                "playlist in Spotify or your music player."));
    EXPECT_EQ(definition("d11-browse").objective,
              QString::fromUtf8("Perch your companion on top of a browser window (Firefox, Chrome, …)."));
    for (const PlumoraDailyMissionDefinition& mission : allDefinitions()) {
        for (const QString& text : {mission.title, mission.objective, mission.helpNote.value_or(QString())}) {
            EXPECT_FALSE(text.contains(QLatin1String("Apple Music"))) << mission.id.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("Safari"))) << mission.id.toStdString();
        }
    }
}

TEST(MissionCatalogTexts, TheWebSiteQuestNamesTheConfiguredHost)
{
    const QString host = PlumoraV1MissionCatalog::productSiteHost();
    const auto visit = definition("d3-visit-fablewisp");
    EXPECT_EQ(visit.title, "Ask them to open " + host);
    EXPECT_TRUE(visit.objective.contains(host));
    EXPECT_TRUE(visit.helpNote->contains(host));
    EXPECT_EQ(visit.feature, PlumoraV1MissionFeature::browserOpen);
    EXPECT_FALSE(PlumoraV1MissionCatalog::setProductSiteHost(QStringLiteral("elsewhere.example")))
        << "the journey is built; a later host would leave stored titles and the catalog apart";
    EXPECT_EQ(PlumoraV1MissionCatalog::productSiteHost(), host);
}

// --- Monthly sets

TEST(MissionCatalogMonthly, HoldsMay2026Only)
{
    ASSERT_EQ(PlumoraV1MissionCatalog::monthlySets().size(), 1u);
    const auto may = PlumoraV1MissionCatalog::monthlySet(2026, 5);
    ASSERT_TRUE(may);
    EXPECT_EQ(may->id, "2026-05");
    EXPECT_EQ(may->allCompleteReward, "Exclusive monthly cosmetic that is never available again.");
    ASSERT_EQ(may->missions.size(), 3u);
    EXPECT_EQ(may->missions[1].id, "2026-05-the-generous-one");
    EXPECT_EQ(may->missions[1].progressContract,
              PlumoraMonthlyMissionProgressContract(PlumoraMonthlyGiftCount{20}));
    EXPECT_EQ(may->missions[2].progressContract,
              PlumoraMonthlyMissionProgressContract(PlumoraMonthlyConversationStreak{10, 5}));
    EXPECT_EQ(may->missions[2].feature, PlumoraV1MissionFeature::companionTextChat);
    for (const auto& [year, month] : {std::pair{2026, 6}, std::pair{2026, 4}, std::pair{2025, 5}})
        EXPECT_FALSE(PlumoraV1MissionCatalog::monthlySet(year, month)) << year << "-" << month;
}

TEST(MissionCatalogMonthly, ALaterMonthWithoutASetHasTheLatestSetInEffectAndAnEarlierOneNone)
{
    for (const auto& [year, month] : {std::pair{2026, 5}, std::pair{2026, 6}, std::pair{2027, 1}}) {
        const auto set = PlumoraV1MissionCatalog::monthlySetInEffect(year, month);
        ASSERT_TRUE(set) << year << "-" << month;
        EXPECT_EQ(set->id, "2026-05");
    }
    for (const auto& [year, month] : {std::pair{2026, 4}, std::pair{2025, 12}})
        EXPECT_FALSE(PlumoraV1MissionCatalog::monthlySetInEffect(year, month)) << year << "-" << month;
}

// --- Chests

TEST(QuestChestCatalog, SealingDaysAreTheDaysBeforeChestDays)
{
    for (qint64 day = 0; day <= 31; ++day) {
        const bool seals = std::set<qint64>{1, 5, 12, 19, 24}.contains(day);
        EXPECT_EQ(PlumoraQuestChestCatalog::sealsChestForNextDay(day), seals) << day;
        if (seals) {
            EXPECT_TRUE(PlumoraQuestChestCatalog::chest(day + 1)) << day + 1;
        }
    }
}

TEST(QuestChestCatalog, GivesTheChestOfADay)
{
    EXPECT_EQ(PlumoraQuestChestCatalog::chest(14), (PlumoraQuestChestReward{.tokens = 75, .parts = 2}));
    EXPECT_EQ(PlumoraQuestChestCatalog::chest(30), (PlumoraQuestChestReward{.tokens = 150, .parts = 0}));
    EXPECT_FALSE(PlumoraQuestChestCatalog::chest(4));
    EXPECT_EQ(PlumoraQuestChestCatalog::chestsByDay().size(), 9u);
}

TEST(MissionFeature, ReadsOnlyTheFortyFiveCaseNames)
{
    EXPECT_EQ(allCases<PlumoraV1MissionFeature>.size(), 45u);
    EXPECT_EQ(fromRawValue<PlumoraV1MissionFeature>(QStringLiteral("tiktokFablewispVisit")),
              PlumoraV1MissionFeature::tiktokFablewispVisit);
    for (const char* text : {"TiktokFablewispVisit", "tiktok", ""})
        EXPECT_FALSE(fromRawValue<PlumoraV1MissionFeature>(QString::fromLatin1(text))) << text;
}

} // namespace
} // namespace plumora

#include "PlumoraApp/Chat/CompanionChatNaming.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/CompanionNamingHeuristic.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

namespace Naming = CompanionNamingHeuristic;

struct NameCase
{
    const char* name;
    QString message;
    std::optional<QString> expected;
};

TEST(CompanionNamingHeuristic, CompanionNames)
{
    const NameCase cases[] = {
        {"curly apostrophe and an exclamation mark", "I\u2019ll call you Sparky!", "Sparky"},
        {"two words, title-cased", "your new name is mr fluffington", "Mr Fluffington"},
        {"longer than twenty characters", "your name is bartholomew fluffington", std::nullopt},
        {"a stop word ends the name", "i'll call you sparky tomorrow", "Sparky"},
        {"a stop word cannot be the name", "i'll call you later", std::nullopt},
        {"from now on is not part of the name", "I will call you Pip from now on", "Pip"},
        {"instead is not part of the name", "i'll call you pip instead", "Pip"},
        {"a reason is not part of the name", "let's call you pip because you're small", "Pip"},
        {"forever is not part of the name", "your name is pip forever", "Pip"},
        {"a letter outside A to Z cancels the name", "i'll call you jos\u00e9", std::nullopt},
        {"a combining accent cancels the name too", "i'll call you jose\u0301", std::nullopt},
        {"hyphens stay inside", "i'll call you mary-jane", "Mary-jane"},
        {"apostrophes stay inside", "i'll call you o'neil", "O'neil"},
        {"trailing apostrophes and hyphens go", "i'll call you sparky'- now", "Sparky"},
        {"a digit first is no name", "i'll call you 2pac", std::nullopt},
        {"the typed capitals are lost", "I'll call you McFluff", "Mcfluff"},
        {"a third word is not read", "let's call you big fluffy cloud", "Big Fluffy"},
        {"the earlier-listed anchor wins", "your name is bob. i would like to call you max", "Max"},
        {"a line feed is not skipped", "i'll call you\nsparky", std::nullopt},
        {"no anchor", "you are sparky", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Naming::detectCompanionName(row.message), row.expected);
    }
}

TEST(CompanionNamingHeuristic, OwnerNamesOutsideTheIntroduceMission)
{
    const NameCase cases[] = {
        {"call me, in any context", "call me robin", "Robin"},
        {"a line feed after the anchor ends it", "call me\nrobin", std::nullopt},
        {"I'm with a capitalised name", "I'm Robin", "Robin"},
        {"i'm with a lower-case name needs the mission", "i'm robin", std::nullopt},
        {"a capitalised stop word", "I am Happy", std::nullopt},
        {"a curly apostrophe in the capitalised search", "so I\u2019m Robin Hood here", "Robin Hood"},
        {"a bare name needs the mission", "robin", std::nullopt},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Naming::detectOwnerName(row.message, false), row.expected);
    }
}

TEST(CompanionNamingHeuristic, OwnerNamesDuringTheIntroduceMission)
{
    const NameCase cases[] = {
        {"a bare name", "robin", "Robin"},
        {"a greeting and an introduction", "hi i'm robin", "Robin"},
        {"a greeting alone", "hey", std::nullopt},
        {"a comma stops the lead-in and the name", "hi, robin", std::nullopt},
        {"four words without an anchor", "well then robin here", std::nullopt},
        {"surrounding whitespace", "  robin \n", "Robin"},
        {"anchors still come first", "my name is robin", "Robin"},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Naming::detectOwnerName(row.message, true), row.expected);
    }
}

class FakeNamingHost : public CompanionNamingHost
{
public:
    bool isQuestsFeatureEnabled() const override { return questsEnabled; }
    std::optional<QString> currentStateUserKey() const override { return userKey; }
    std::optional<QString> selectedPackID() const override { return packID; }
    std::optional<std::vector<DailyMissionStatus>> dailyMissions(const QDateTime& now) const override
    {
        askedAt = now;
        return missions;
    }
    void recordSelfConfirmedMission(const QString& missionID, const QDateTime& now) override
    {
        recorded.emplace_back(missionID, now);
    }

    bool questsEnabled = true;
    std::optional<QString> userKey = QStringLiteral("user-1");
    std::optional<QString> packID = QStringLiteral("waddlo_penguin");
    std::optional<std::vector<DailyMissionStatus>> missions;
    mutable std::optional<QDateTime> askedAt;
    std::vector<std::pair<QString, QDateTime>> recorded;
};

class CompanionChatNamingTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionIdentityStore identity{*defaults};
    VirtualClock clock{QDateTime(QDate(2026, 3, 1), QTime(23, 30), QTimeZone("Europe/Berlin"))};
    FakeNamingHost host;
    CompanionChatNaming naming{{.host = host, .identity = identity, .clock = clock}};
};

TEST_F(CompanionChatNamingTest, StoresBothNamesAndConfirmsTheMission)
{
    naming.applyChatNamingDetection(QStringLiteral("my name is robin and i'll call you sparky"));
    EXPECT_EQ(identity.customCompanionNamesByUserKey().at("user-1").at("waddlo_penguin"), "Sparky");
    EXPECT_EQ(identity.ownerNamesByUserKey().at("user-1"), "Robin");
    ASSERT_EQ(host.recorded.size(), 1u);
    EXPECT_EQ(host.recorded[0].first, "d1-introduce");
    EXPECT_EQ(host.recorded[0].second, clock.now());
}

TEST_F(CompanionChatNamingTest, NothingForGuestsWithoutAPackOrWithoutQuests)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeNamingHost&)> setUp;
    };
    const Case cases[] = {
        {"a guest", [](FakeNamingHost& h) { h.userKey.reset(); }},
        {"no selected pack", [](FakeNamingHost& h) { h.packID.reset(); }},
        {"quests off", [](FakeNamingHost& h) { h.questsEnabled = false; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FakeNamingHost blocked;
        row.setUp(blocked);
        CompanionChatNaming blockedNaming({.host = blocked, .identity = identity, .clock = clock});
        blockedNaming.applyChatNamingDetection(QStringLiteral("call me robin, i'll call you sparky"));
        EXPECT_TRUE(identity.customCompanionNamesByUserKey().empty());
        EXPECT_TRUE(identity.ownerNamesByUserKey().empty());
        EXPECT_TRUE(blocked.recorded.empty());
    }
}

TEST_F(CompanionChatNamingTest, TheOpenIntroduceMissionMakesDetectionLenient)
{
    naming.applyChatNamingDetection(QStringLiteral("robin"));
    EXPECT_TRUE(identity.ownerNamesByUserKey().empty());

    host.missions = std::vector<DailyMissionStatus>{{"d1-stretch", false}, {"d1-introduce", false}};
    naming.applyChatNamingDetection(QStringLiteral("robin"));
    EXPECT_EQ(identity.ownerNamesByUserKey().at("user-1"), "Robin");
    // The ledger is asked for the clock's moment, in its own time zone.
    EXPECT_EQ(host.askedAt, clock.now());
}

TEST_F(CompanionChatNamingTest, IntroduceMissionOpenOnlyWhileNotCompleted)
{
    struct Case
    {
        const char* name;
        std::optional<std::vector<DailyMissionStatus>> missions;
        bool pending;
    };
    const Case cases[] = {
        {"no daily set", std::nullopt, false},
        {"bare introduce id", std::vector<DailyMissionStatus>{{"introduce", false}}, true},
        {"suffixed id", std::vector<DailyMissionStatus>{{"d3-introduce", false}}, true},
        {"completed", std::vector<DailyMissionStatus>{{"d1-introduce", true}}, false},
        {"an id merely containing it", std::vector<DailyMissionStatus>{{"introduce-yourself", false}}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        host.missions = row.missions;
        EXPECT_EQ(naming.isOwnerIntroQuestPending(), row.pending);
    }
}

} // namespace
} // namespace plumora

#include "PlumoraApp/UserState/FriendStateLoaders.h"
#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TemporaryHome.h"

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

// Two launches of the program on one home folder: each opens the defaults file afresh.
class UserStateAcrossLaunches : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> openDefaults()
    {
        return UserDefaults::openFile(home.paths().userDefaultsFile(), clock);
    }

    TemporaryHome home;
    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0, 0, 250), Qt::UTC)};
};

TEST_F(UserStateAcrossLaunches, ASecondModelReadsWhatTheFirstWrote)
{
    {
        auto defaults = openDefaults();
        UserStateModel first({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
        first.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
        first.updateCompanionProgressionState("moss-wisp",
                                              [](auto& progression) { progression.totalXP = 9; });
        first.updateInventoryState("ember-fox",
                                   [](auto& inventory) { inventory.equippedAccessoryIDs = {"scarf"}; });
        first.setStateUserKey(kBo);
        first.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 90; });
        first.updateMissionLedgerState(
            clock.now(), kUtc, [](auto& ledger) { ledger.dailyMissionSet->missions.front().claimed = true; });
    } // quits before the flush interval: destruction writes what is pending

    auto defaults = openDefaults();
    UserStateModel second({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_EQ(second.companionCareState("moss-wisp").care, 35);
    EXPECT_EQ(second.companionProgressionState("moss-wisp").totalXP, 9);
    EXPECT_EQ(second.inventoryState("ember-fox").equippedAccessoryIDs, std::set<QString>{"scarf"});
    EXPECT_EQ(second.companionV1StateModifiedAt(kAda, "moss-wisp"), clock.now());
    second.setStateUserKey(kBo);
    EXPECT_EQ(second.companionCareState("moss-wisp").care, 90) << "each user keeps their own entries";
    EXPECT_EQ(second.missionLedgerStateByUserKey().at(kBo).dailyMissionSet->missions.front().id, "d1-adopt");
    EXPECT_TRUE(second.missionLedgerStateByUserKey().at(kBo).dailyMissionSet->missions.front().claimed);
    EXPECT_TRUE(second.loadProblems().empty());
    EXPECT_EQ(
        defaults->json(UserStateKeys::companionV1StateModifiedAt)->at(kAda.toStdString()).at("moss-wisp"),
        Json(799502400.25))
        << "stamps are seconds since 2001";
}

TEST_F(UserStateAcrossLaunches, ADamagedEntryIsDroppedAndTheOthersKept)
{
    {
        auto defaults = openDefaults();
        defaults->setJson(UserStateKeys::careState, parseJson(std::string_view(R"({
            "ada@example.org": {"moss-wisp": {"care": "high"}, "ember-fox": {"care": 20, "dailyActionUsageByDay": {}}},
            "bo@example.org": {"moss-wisp": {"care": 64, "dailyActionUsageByDay": {}}}})")));
    }
    auto defaults = openDefaults();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_EQ(model.companionCareState("moss-wisp").care, 70)
        << "the damaged record reads as the starting value";
    EXPECT_EQ(model.companionCareState("ember-fox").care, 20);
    EXPECT_EQ(model.careStateByUserKey().at(kBo).at("moss-wisp").care, 64);
    ASSERT_TRUE(model.loadProblems().contains(UserStateKeys::careState));
    EXPECT_EQ(model.loadProblems().at(UserStateKeys::careState).front().path,
              (QStringList{kAda, "moss-wisp"}));

    // The first write over the damaged value keeps it aside; nobody's entry is lost.
    const Json damaged = *defaults->json(UserStateKeys::careState);
    model.updateCompanionCareState("ember-fox", [](auto& care) { care.care = 25; });
    EXPECT_EQ(defaults->json(UserStateKeys::careState + ".unreadable"), damaged);
    clock.advance(UserDefaults::kFlushInterval);
    auto reread = openDefaults();
    UserStateModel later({.clock = clock, .defaults = *reread, .initialStateUserKey = kBo});
    EXPECT_EQ(later.companionCareState("moss-wisp").care, 64);
    EXPECT_TRUE(later.loadProblems().empty());
}

// One user's unreadable ledger (a daily set without its bonus XP) must not cost another user theirs.
class StoredMissionLedgers : public UserStateAcrossLaunches
{
protected:
    void storeAdaDamagedAndBoResolved()
    {
        auto defaults = openDefaults();
        {
            UserStateModel writer({.clock = clock, .defaults = *defaults, .initialStateUserKey = kBo});
            writer.refreshMissionLedgerStateIfNeeded(clock.now(), kUtc);
        }
        Json stored = *defaults->json(UserStateKeys::missionLedgerState);
        Json damaged = stored.at(kBo.toStdString());
        damaged["dailyMissionSet"].erase("allCompleteBonusXP");
        stored[kAda.toStdString()] = damaged;
        defaults->setJson(UserStateKeys::missionLedgerState, stored);
    }
};

TEST_F(StoredMissionLedgers, ABadEntryIsDroppedAndReportedAndTheOtherUsersKept)
{
    storeAdaDamagedAndBoResolved();
    auto defaults = openDefaults();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_FALSE(model.missionLedgerStateByUserKey().contains(kAda));
    ASSERT_TRUE(model.missionLedgerStateByUserKey().contains(kBo));
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kBo).dailyMissionSet->tutorialDay, 1);
    ASSERT_TRUE(model.loadProblems().contains(UserStateKeys::missionLedgerState));
    const auto& problem = model.loadProblems().at(UserStateKeys::missionLedgerState).front();
    EXPECT_EQ(problem.path, QStringList{kAda});
    EXPECT_THAT(problem.reason.toStdString(), ::testing::HasSubstr("dailyMissionSet.allCompleteBonusXP"));
}

TEST_F(StoredMissionLedgers, TheUnreadableValueIsKeptAsideBeforeTheFirstWrite)
{
    storeAdaDamagedAndBoResolved();
    auto defaults = openDefaults();
    const Json damaged = *defaults->json(UserStateKeys::missionLedgerState);
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    model.refreshMissionLedgerStateIfNeeded(clock.now(), kUtc);
    const std::optional<Json> keptAside = defaults->json(UserStateKeys::missionLedgerState + ".unreadable");
    ASSERT_TRUE(keptAside);
    EXPECT_EQ(*keptAside, damaged);
    EXPECT_TRUE(keptAside->contains(kBo.toStdString())) << "the other user's data is in the copy too";
    const Json written = *defaults->json(UserStateKeys::missionLedgerState);
    EXPECT_TRUE(written.contains(kAda.toStdString())) << "Ada starts the journey afresh";
    EXPECT_TRUE(written.contains(kBo.toStdString())) << "Bo's ledger survives the write";
}

TEST(UserStatePersistence, AnAbsentKeyOrAValueOfAnotherKindLoadsEmpty)
{
    VirtualClock clock;
    auto defaults = UserDefaults::inMemory();
    defaults->setString(UserStateKeys::progressionState, "not a map");
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_TRUE(model.progressionStateByUserKey().empty());
    EXPECT_TRUE(model.careStateByUserKey().empty());
    EXPECT_EQ(model.loadProblems().size(), 1u);
    EXPECT_EQ(model.companionProgressionState("moss-wisp"),
              PlumoraCompanionProgressionState::v1StartingState());
}

TEST(FriendStateLoaders, AcknowledgedTimesSkipEntriesThatAreNotNumbers)
{
    auto defaults = UserDefaults::inMemory();
    EXPECT_TRUE(loadAcknowledgedFriendRequestTimestamps(*defaults).empty());
    defaults->setJson(UserStateKeys::acknowledgedFriendRequestTimestamps,
                      Json{{"ada", 1746273600.5}, {"bo", "yesterday"}, {"cy", 7}});
    const auto times = loadAcknowledgedFriendRequestTimestamps(*defaults);
    EXPECT_EQ(times.size(), 2u);
    EXPECT_EQ(times.at("ada"), QDateTime(QDate(2025, 5, 3), QTime(12, 0, 0, 500), Qt::UTC))
        << "seconds since 1970";
    EXPECT_EQ(times.at("cy"), QDateTime::fromSecsSinceEpoch(7, Qt::UTC));
}

TEST(FriendStateLoaders, OneUsersEntriesOrNothingWithoutAKey)
{
    auto defaults = UserDefaults::inMemory();
    const Json motion{{"id", "0b6f"}, {"emoji", {{"id", "wave"}, {"symbol", "W"}, {"title", "Wave"}}}};
    defaults->setJson(UserStateKeys::pendingFriendEmojiSendMotions,
                      Json{{"ada", Json::array({motion})}, {"bo", "damaged"}});
    defaults->setJson(UserStateKeys::friendMessageReadCursors,
                      Json{{"ada", {{"friend-1", {{"messageID", "m"}}}}}});
    EXPECT_EQ(loadPendingFriendEmojiSendMotions(*defaults, QString("ada")), std::vector<Json>{motion});
    EXPECT_TRUE(loadPendingFriendEmojiSendMotions(*defaults, std::nullopt).empty());
    EXPECT_TRUE(loadPendingFriendEmojiSendMotions(*defaults, QString("bo")).empty());
    EXPECT_EQ(loadFriendMessageReadCursors(*defaults, QString("ada")).size(), 1u);
    EXPECT_TRUE(loadFriendMessageReadCursors(*defaults, QString("cy")).empty());
}

} // namespace
} // namespace plumora::testing

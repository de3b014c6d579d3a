#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

class UserStateUpdates : public ::testing::Test
{
protected:
    UserStateUpdates() { model.setProgressionPort(&progression); }

    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel model{clock, *defaults, kAda};
    RecordingProgressionPort progression;
};

TEST_F(UserStateUpdates, AGuestChangesNothingAndReadsStartingValues)
{
    model.setStateUserKey(std::nullopt);
    const QStringList keysBefore = defaults->keys();
    QSignalSpy changed(&model, &UserStateModel::careStateByUserKeyChanged);
    bool ran = false;
    model.updateCompanionCareState("moss-wisp", [&](auto& care) {
        ran = true;
        care.care = 10;
    });
    model.updateMissionLedgerState(clock.now(), kUtc, [&](Json&) { ran = true; });
    EXPECT_FALSE(ran) << "the closure never runs without a key";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(model.careStateByUserKey().empty());
    EXPECT_TRUE(model.companionV1StateModifiedAtByUserKey().empty());
    EXPECT_EQ(defaults->keys(), keysBefore);
    EXPECT_TRUE(progression.companionPushes.isEmpty());
    EXPECT_EQ(model.companionCareState("moss-wisp"), PlumoraCompanionCareState::v1StartingState());
}

TEST_F(UserStateUpdates, AnUpdateThatChangesNothingStoresNothing)
{
    QSignalSpy changed(&model, &UserStateModel::careStateByUserKeyChanged);
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 70; });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.careStateByUserKey().contains(kAda)) << "the entry stays absent";
    EXPECT_FALSE(defaults->contains(UserStateKeys::careState));
    EXPECT_TRUE(progression.companionPushes.isEmpty());
}

TEST_F(UserStateUpdates, TheFirstCareChangeCreatesTheEntryStampsWritesAndPushes)
{
    QSignalSpy changed(&model, &UserStateModel::careStateByUserKeyChanged);
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.companionCareState("moss-wisp").care, 35);
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "moss-wisp"), clock.now());
    EXPECT_EQ(defaults->json(UserStateKeys::careState)->at(kAda.toStdString()).at("moss-wisp").at("care"),
              35);
    EXPECT_TRUE(defaults->json(UserStateKeys::companionV1StateModifiedAt)->contains(kAda.toStdString()));
    EXPECT_EQ(progression.companionPushes, QStringList{"moss-wisp"});
    EXPECT_EQ(progression.careChanges,
              (std::vector<RecordingProgressionPort::CareChange>{{"moss-wisp", 70, 35}}));
}

TEST_F(UserStateUpdates, OnlyAChangeOfCareItselfCallsTheCareHook)
{
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 40; });
    progression.careChanges.clear();
    model.updateCompanionCareState("moss-wisp",
                                   [](auto& care) { care.dailyActionUsageByDay["2026-05-03|pat"] = 1; });
    EXPECT_TRUE(progression.careChanges.empty());
    EXPECT_EQ(progression.companionPushes.size(), 2) << "the usage change is still stored and pushed";
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
    EXPECT_EQ(progression.careChanges,
              (std::vector<RecordingProgressionPort::CareChange>{{"moss-wisp", 40, 35}}));
}

TEST_F(UserStateUpdates, CompanionsKeepSeparateStampsAndLedgersShareTheAccountStamp)
{
    model.updateCompanionProgressionState("moss-wisp", [](auto& progression) { progression.totalXP = 4; });
    clock.advance(std::chrono::minutes(5));
    model.updateInventoryState("ember-fox",
                               [](auto& inventory) { inventory.equippedAccessoryIDs.insert("scarf"); });
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "moss-wisp"), clock.now().addSecs(-300));
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "ember-fox"), clock.now());

    model.updateMissionLedgerState(clock.now(), kUtc, [](Json& ledger) { ledger["claimed"] = true; });
    EXPECT_EQ(model.accountV1StateModifiedAt(kAda), clock.now());
    EXPECT_EQ(progression.accountPushes, 2) << "the roll-over to today and the update each push";
    EXPECT_TRUE(defaults->contains(UserStateKeys::accountV1StateModifiedAt));
}

TEST_F(UserStateUpdates, AMissionUpdateRollsTheStaleLedgerFirst)
{
    model.setMissionLedgerStateByUserKey({{kAda, Json{{"day", "2026-05-01"}}}});
    Json seen;
    model.updateMissionLedgerState(clock.now(), kUtc, [&](Json& ledger) {
        seen = ledger;
        ledger["progress"] = 1;
    });
    EXPECT_EQ(seen.at("day"), "2026-05-03") << "the closure sees the rolled ledger";
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), (Json{{"day", "2026-05-03"}, {"progress", 1}}));
    ASSERT_FALSE(progression.resolveContexts.empty());
    EXPECT_TRUE(progression.resolveContexts.front().authenticated);
    EXPECT_EQ(progression.resolveContexts.front().activeCompanionCare, 70);
}

TEST_F(UserStateUpdates, TheActiveCompanionFollowsTheSelectedPack)
{
    QSignalSpy changed(&model, &UserStateModel::activeProgressionCompanionIDChanged);
    EXPECT_EQ(model.activeProgressionCompanionID(), "__plumora_default_progression__");
    model.setSelectedPackID(QString("moss-wisp"));
    model.setSelectedPackID(QString("moss-wisp"));
    EXPECT_EQ(model.activeProgressionCompanionID(), "moss-wisp");
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace plumora::testing

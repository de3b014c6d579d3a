#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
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
    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel model{{.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda}};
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
    model.updateMissionLedgerState(clock.now(), QTimeZone::utc(),
                                   [&](PlumoraMissionLedgerState&) { ran = true; });
    EXPECT_FALSE(ran) << "the closure never runs without a key";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(model.careStateByUserKey().empty());
    EXPECT_TRUE(model.companionV1StateModifiedAtByUserKey().empty());
    EXPECT_EQ(defaults->keys(), keysBefore);
    EXPECT_EQ(model.companionCareState("moss-wisp"), PlumoraCompanionCareState::v1StartingState());
}

TEST_F(UserStateUpdates, AnUpdateThatChangesNothingStoresNothing)
{
    QSignalSpy changed(&model, &UserStateModel::careStateByUserKeyChanged);
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 70; });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.careStateByUserKey().contains(kAda)) << "the entry stays absent";
    EXPECT_FALSE(defaults->contains(UserStateKeys::careState));
}

TEST_F(UserStateUpdates, TheFirstCareChangeCreatesTheEntryStampsAndWrites)
{
    QSignalSpy changed(&model, &UserStateModel::careStateByUserKeyChanged);
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.companionCareState("moss-wisp").care, 35);
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "moss-wisp"), clock.now());
    EXPECT_EQ(defaults->json(UserStateKeys::careState)->at(kAda.toStdString()).at("moss-wisp").at("care"),
              35);
    EXPECT_TRUE(defaults->json(UserStateKeys::companionV1StateModifiedAt)->contains(kAda.toStdString()));
}

TEST_F(UserStateUpdates, CompanionsKeepSeparateStampsAndLedgersShareTheAccountStamp)
{
    model.updateCompanionProgressionState("moss-wisp", [](auto& progression) { progression.totalXP = 4; });
    clock.advance(std::chrono::minutes(5));
    model.updateInventoryState("ember-fox",
                               [](auto& inventory) { inventory.equippedAccessoryIDs.insert("scarf"); });
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "moss-wisp"), clock.now().addSecs(-300));
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "ember-fox"), clock.now());

    // The change sees the ledger already rolled over to today.
    model.updateMissionLedgerState(clock.now(), QTimeZone::utc(), [](PlumoraMissionLedgerState& ledger) {
        ledger.dailyMissionSet->missions.front().claimed = true;
    });
    EXPECT_EQ(model.accountV1StateModifiedAt(kAda), clock.now());
    EXPECT_TRUE(model.missionLedgerStateByUserKey().at(kAda).dailyMissionSet->missions.front().claimed);
    EXPECT_TRUE(defaults->contains(UserStateKeys::accountV1StateModifiedAt));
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

#include "ProgressionSyncTestWorld.h"

namespace plumora::testing {
namespace {

using Status = PlumoraPendingGrant::Status;

PlumoraEmberState emberOf(qint64 streak)
{
    PlumoraEmberState ember;
    ember.streakCount = streak;
    ember.lastActiveLocalDay = QStringLiteral("2026-05-03");
    return ember;
}

PlumoraCollectionState collectionOf(const QString& target, qint64 parts)
{
    PlumoraCollectionState collection;
    collection.activeTargetAccessoryID = target;
    collection.partsByAccessoryID[target] = parts;
    return collection;
}

PlumoraGrantLedgerState grantsOf(std::vector<PlumoraPendingGrant> grants)
{
    return PlumoraGrantLedgerState{.grants = std::move(grants)};
}

PlumoraPendingGrant grant(const QString& key, Status status)
{
    PlumoraPendingGrant pending = tokenGrant(key, 10);
    pending.status = status;
    return pending;
}

class Engagement : public ProgressionSyncTest
{
protected:
    // What this machine holds live: the sessions' records (those whose flag is off cannot be
    // set and stay absent) and a stored ledger that carries older copies.
    void holdLiveAndStored()
    {
        const PlumoraFeatureFlags flags = world.settings.featureFlags();
        world.enable(&PlumoraFeatureFlags::emberStreak);
        world.enable(&PlumoraFeatureFlags::accessoryParts);
        world.ember->setActiveUserEmberState(liveEmber);
        world.collection->setActiveCollectionState(liveCollection);
        world.settings.setFeatureFlags(flags);
        world.grants->setActiveGrantLedgerState(liveGrants);
        PlumoraLocalAccountV1State account = meaningfulAccount();
        account.inventoryLedger.engagement = stored;
        storeAccount(account, clock.now());
    }

    PlumoraEmberState liveEmber = emberOf(4);
    PlumoraCollectionState liveCollection = collectionOf(QStringLiteral("live-crown"), 2);
    PlumoraGrantLedgerState liveGrants = grantsOf({grant(QStringLiteral("live"), Status::pending)});
    PlumoraEngagementLedgerState stored{.ember = emberOf(1),
                                        .collection = collectionOf(QStringLiteral("old-crown"), 1),
                                        .grants = grantsOf({grant(QStringLiteral("old"), Status::pending)})};
};

// --- What the account push sends

struct PayloadRow
{
    const char* name;
    std::vector<PlumoraFeatureAvailability PlumoraFeatureFlags::*> enabled;
    bool liveEmber;
    bool liveCollection;
    bool liveGrants;
};

void PrintTo(const PayloadRow& row, std::ostream* out)
{
    *out << row.name;
}

const PayloadRow kPayloadRows[] = {
    {"AllOffSendsTheStoredLedgerAsStored", {}, false, false, false},
    {"RewardBundleAloneTakesOnlyTheLiveGrants",
     {&PlumoraFeatureFlags::questRewardBundle},
     false,
     false,
     true},
    {"PartsWithoutTheEmberTakeTheLiveCollection", {&PlumoraFeatureFlags::accessoryParts}, false, true, true},
    {"EmberWithoutPartsTakesTheLiveEmber", {&PlumoraFeatureFlags::emberStreak}, true, false, true},
};

class AccountPushPayload : public Engagement, public ::testing::WithParamInterface<PayloadRow>
{
};

TEST_P(AccountPushPayload, SendsEachRecordFromItsSource)
{
    holdLiveAndStored();
    for (auto flag : GetParam().enabled)
        world.enable(flag);
    world.userState.updateInventoryLedgerState(
        [](auto& ledger) { ledger.foodCounts[PlumoraInventoryFood::cake] = 4; });
    advance(ProgressionSync::pushDebounce);

    ASSERT_EQ(service.accountUpserts.size(), 1u);
    const PlumoraEngagementLedgerState sent = *service.accountUpserts[0].inventoryLedger.engagement;
    EXPECT_EQ(sent.ember, GetParam().liveEmber ? liveEmber : stored.ember);
    EXPECT_EQ(sent.collection, GetParam().liveCollection ? liveCollection : stored.collection);
    EXPECT_EQ(sent.grants, GetParam().liveGrants ? liveGrants : stored.grants);
    // Only the copy sent changed.
    EXPECT_EQ(world.userState.inventoryLedgerState(kAda).engagement, stored);
}

INSTANTIATE_TEST_SUITE_P(Flags, AccountPushPayload, ::testing::ValuesIn(kPayloadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The reconcile pass

TEST_F(Engagement, WithEveryFeatureOffAnAdoptedRecordKeepsTheRemoteLedgerExactly)
{
    holdLiveAndStored();
    PlumoraSyncedAccountV1State remote{.missionLedger = meaningfulAccount(3).missionLedger,
                                       .inventoryLedger = meaningfulAccount(3).inventoryLedger,
                                       .updatedAt = clock.now().addSecs(60)};
    remote.inventoryLedger.engagement = PlumoraEngagementLedgerState{
        .ember = emberOf(9), .grants = grantsOf({grant(QStringLiteral("remote"), Status::confirmed)})};
    service.rows.account = remote;

    synchronize();

    EXPECT_EQ(world.userState.inventoryLedgerState(kAda), remote.inventoryLedger);
    EXPECT_EQ(world.grants->activeGrantLedgerState(), liveGrants);
}

TEST_F(Engagement, PartsOnAndEmberOffAdoptTheLiveCollectionAndGrantsWithTheRemoteEmber)
{
    holdLiveAndStored();
    world.enable(&PlumoraFeatureFlags::accessoryParts);
    PlumoraSyncedAccountV1State remote{.missionLedger = meaningfulAccount(3).missionLedger,
                                       .inventoryLedger = meaningfulAccount(3).inventoryLedger,
                                       .updatedAt = clock.now().addSecs(60)};
    remote.inventoryLedger.engagement = PlumoraEngagementLedgerState{.ember = emberOf(9)};
    service.rows.account = remote;

    synchronize();

    const PlumoraInventoryLedgerState adopted = world.userState.inventoryLedgerState(kAda);
    EXPECT_EQ(adopted.foodCounts, remote.inventoryLedger.foodCounts);
    EXPECT_EQ(adopted.engagement,
              (PlumoraEngagementLedgerState{
                  .ember = emberOf(9), .collection = liveCollection, .grants = liveGrants}));
    EXPECT_TRUE(service.accountUpserts.empty());
}

TEST_F(Engagement, TheMergedLedgersGoBackIntoTheSessionsAndTheStoredLedger)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    world.grants->setActiveGrantLedgerState(grantsOf({grant(QStringLiteral("b"), Status::pending)}));
    PlumoraSyncedAccountV1State remote{.updatedAt = clock.now().addSecs(-60)};
    remote.inventoryLedger.engagement =
        PlumoraEngagementLedgerState{.grants = grantsOf({grant(QStringLiteral("b"), Status::confirmed),
                                                         grant(QStringLiteral("a"), Status::pending)})};
    service.rows.account = remote;

    synchronize();

    const PlumoraGrantLedgerState merged = grantsOf(
        {grant(QStringLiteral("a"), Status::pending), grant(QStringLiteral("b"), Status::confirmed)});
    EXPECT_EQ(world.grants->activeGrantLedgerState(), merged);
    EXPECT_EQ(world.userState.inventoryLedgerState(kAda).engagement->grants, merged);
}

TEST_F(Engagement, AUserWithoutAnInventoryLedgerGetsOneAndItIsPushed)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    ASSERT_FALSE(world.userState.inventoryLedgerStateByUserKey().contains(kAda));

    synchronize();

    const PlumoraInventoryLedgerState ledger = world.userState.inventoryLedgerState(kAda);
    EXPECT_EQ(ledger.foodCounts, PlumoraInventoryFoods::defaultCounts());
    EXPECT_EQ(ledger.engagement, (PlumoraEngagementLedgerState{.grants = PlumoraGrantLedgerState{}}));
    ASSERT_EQ(service.accountUpserts.size(), 1u);
    EXPECT_EQ(service.accountUpserts[0].inventoryLedger, ledger);
    EXPECT_EQ(accountStamp(), service.rows.account->updatedAt);
}

TEST_F(Engagement, WithEveryFeatureOffThePassLeavesTheStoredLedgerAlone)
{
    synchronize();
    EXPECT_FALSE(world.userState.inventoryLedgerStateByUserKey().contains(kAda));
    EXPECT_TRUE(service.accountUpserts.empty());
}

} // namespace
} // namespace plumora::testing

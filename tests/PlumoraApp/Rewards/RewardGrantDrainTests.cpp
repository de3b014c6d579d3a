#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "RewardsTestWorld.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Status = PlumoraPendingGrant::Status;

const QString kGrantsPath = QStringLiteral("/functions/v1/progression-grants");

// The queue against the local backend on loopback sockets, signed in as Ada; the world's user
// key is her backend id, as the profile gives it.
class RewardGrantDrain : public BackendTest
{
protected:
    RewardGrantDrain()
    {
        world.signIn(adaId);
        world.enable(&PlumoraFeatureFlags::questRewardBundle);
    }

    Status statusOf(const QString& key) const
    {
        for (const auto& grant : world.grants->activeGrantLedgerState().grants)
            if (grant.idempotencyKey == key)
                return grant.status;
        ADD_FAILURE() << "no grant " << key.toStdString();
        return Status::pending;
    }
    bool drained()
    {
        return waitUntil([&] { return !world.grants->draining(); });
    }
    qint64 backendBalance() { return LocalRewardGrantStore(backend.local().store()).balance(adaId); }

    RewardsTestWorld world{clock, adapterClient(std::chrono::seconds(10), true)};
};

TEST_F(RewardGrantDrain, AnEarnedGrantIsAppliedOnceAndItsRepeatIsADuplicate)
{
    world.grants->enqueueMissionTokens(30, "d1-adopt", "2026-05-03");
    ASSERT_TRUE(world.grants->draining()) << "submitting starts a drain";
    ASSERT_TRUE(drained());
    EXPECT_EQ(statusOf("2026-05-03|mission_claim|d1-adopt"), Status::confirmed);
    EXPECT_EQ(world.shop.tokenBalance(), 30);
    EXPECT_EQ(backendBalance(), 30);

    // The answer was lost: the grant is still pending here and goes out again.
    PlumoraGrantLedgerState ledger = world.grants->activeGrantLedgerState();
    ledger.grants.front().status = Status::pending;
    world.grants->setActiveGrantLedgerState(ledger);
    world.grants->drain();
    ASSERT_TRUE(drained());
    EXPECT_EQ(statusOf("2026-05-03|mission_claim|d1-adopt"), Status::confirmed);
    EXPECT_EQ(backendBalance(), 30) << "a key counts once";
    const Json sent = backend.requestsTo(kGrantsPath).back().json();
    EXPECT_EQ(sent.at("grants").size(), 1u);
}

TEST_F(RewardGrantDrain, ASpendBeyondTheBalanceIsRejectedAndItsCompletionUndone)
{
    world.enable(&PlumoraFeatureFlags::accessoryParts);
    world.grants->enqueueMissionTokens(30, "d1-adopt", "2026-05-03");
    ASSERT_TRUE(drained());
    world.grants->enqueuePartPurchaseSpend("scarf", 40, "2026-05-03");
    EXPECT_TRUE(world.collection->activeState().completedAccessoryIDs.contains("scarf")) << "optimistic";
    EXPECT_EQ(world.grants->pendingTokenDelta(), -40);
    ASSERT_TRUE(drained());

    EXPECT_EQ(statusOf("part_purchase|scarf"), Status::confirmed);
    EXPECT_FALSE(world.collection->activeState().completedAccessoryIDs.contains("scarf"));
    EXPECT_EQ(world.collection->activeState().partsByAccessoryID.at("scarf"), 4);
    EXPECT_EQ(world.shop.tokenBalance(), 30);
    EXPECT_EQ(backendBalance(), 30);
}

TEST_F(RewardGrantDrain, EachUserHasTheirOwnWallet)
{
    const QString boId = backend.addUser("bo@example.com", "another horse");
    // A computer of Bo's own: clients of one factory share one session.
    PlumoraSupabaseClientFactory bosComputer(configuration(), network, clock);
    auto boClient = bosComputer.makeClient(BackendAdapter::progressionGrants, std::chrono::seconds(10));
    waitForTaskResult(boClient->signInWithPassword("bo@example.com", "another horse"));
    RewardsTestWorld bos{clock, boClient};
    bos.signIn(boId);
    bos.enable(&PlumoraFeatureFlags::emberStreak);

    world.grants->enqueueMissionTokens(30, "d1-adopt", "2026-05-03");
    bos.grants->enqueueMissionTokens(5, "d1-adopt", "2026-05-03");
    ASSERT_TRUE(drained());
    ASSERT_TRUE(waitUntil([&] { return !bos.grants->draining(); }));
    EXPECT_EQ(bos.grants->activeGrantLedgerState().grants.front().status, Status::confirmed)
        << "the same key is Bo's own";
    EXPECT_EQ(LocalRewardGrantStore(backend.local().store()).balance(boId), 5);
    EXPECT_EQ(backendBalance(), 30);
}

TEST_F(RewardGrantDrain, ABrokenReplyKeepsTheGrantsPending)
{
    backend.answerNextWith("POST", kGrantsPath, ScriptedReply::json({{"results", "not a list"}}));
    world.grants->enqueueMissionTokens(30, "d1-adopt", "2026-05-03");
    ASSERT_TRUE(drained());
    EXPECT_EQ(statusOf("2026-05-03|mission_claim|d1-adopt"), Status::pending);

    world.grants->drain();
    ASSERT_TRUE(drained());
    EXPECT_EQ(statusOf("2026-05-03|mission_claim|d1-adopt"), Status::confirmed);
    EXPECT_EQ(backendBalance(), 30);
}

struct IneligibleCase
{
    const char* name;
    bool signedIn;
    bool service;
    bool anyFlag;
};

class DrainEligibility : public RewardGrantDrain, public ::testing::WithParamInterface<IneligibleCase>
{
};

TEST_P(DrainEligibility, NothingIsSentWithout)
{
    const IneligibleCase& row = GetParam();
    RewardsTestWorld other{clock, row.service ? adapterClient(std::chrono::seconds(10), true) : nullptr};
    other.signIn(adaId);
    if (row.anyFlag)
        other.enable(&PlumoraFeatureFlags::accessoryParts);
    if (!row.signedIn)
        other.signIn(std::nullopt);
    other.grants->submit(tokenGrant("k", 10), adaId);
    other.grants->drain();
    EXPECT_FALSE(other.grants->draining());
    EXPECT_TRUE(backend.requestsTo(kGrantsPath).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DrainEligibility,
                         ::testing::Values(IneligibleCase{"aGuest", false, true, true},
                                           IneligibleCase{"aService", true, false, true},
                                           IneligibleCase{"anyOfTheThreeFlags", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraAppSupport/Json.h"
#include "RewardsTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = PlumoraPendingGrant::Event;
using Status = PlumoraPendingGrant::Status;

class RewardGrantQueueTest : public VirtualClockTest
{
protected:
    std::vector<QString> ledgerKeys() const
    {
        std::vector<QString> keys;
        for (const auto& grant : world.grants->activeGrantLedgerState().grants)
            keys.push_back(grant.idempotencyKey);
        return keys;
    }

    RewardsTestWorld world{clock};
};

TEST_F(RewardGrantQueueTest, ASecondSubmissionOfAKeyChangesNothing)
{
    world.grants->submit(tokenGrant("k", 10), kAda);
    world.grants->submit(tokenGrant("k", 99), kAda);
    ASSERT_EQ(world.grants->activeGrantLedgerState().grants.size(), 1u);
    EXPECT_EQ(world.grants->activeGrantLedgerState().grants.front().tokenDelta, 10);
    EXPECT_EQ(world.grants->pendingTokenDelta(), 10);
    ASSERT_EQ(world.journal.events.size(), 1u);
    EXPECT_EQ(world.journal.events.front().category, "grants");
    EXPECT_EQ(world.journal.last("grant_applied"),
              (DiagnosticsMetadata{{"event", "missionClaim"}, {"grant_count", "1"}}));
}

TEST_F(RewardGrantQueueTest, AGrantSubmittedWhileOneIsAppliedFollowsItInTheSameRun)
{
    // Noon in UTC is already the next day in Auckland, where the user lives.
    // The collection's conversion of a part with no target left submits from inside the
    // application of the grant that carried it.
    world.enable(&PlumoraFeatureFlags::accessoryParts);
    PlumoraCollectionState everythingDone;
    for (const auto& [pack, accessories] : PlumoraCollectionCatalog::partAccessoriesByPackID())
        for (const auto& accessory : accessories)
            everythingDone.completedAccessoryIDs.insert(accessory.accessoryID);
    world.collection->setActiveCollectionState(everythingDone);

    PlumoraPendingGrant chest = tokenGrant("ember_milestone|7", 50, Event::emberMilestone);
    chest.partDelta = PlumoraPendingGrant::PartDelta{QString(), 2, false};
    world.grants->submit(chest, kAda);

    EXPECT_EQ(ledgerKeys(), (std::vector<QString>{"ember_milestone|7", "2026-01-02|dup_part|any|0"}));
}

TEST_F(RewardGrantQueueTest, PendingTokenDeltaCountsOnlyTheCurrentUsersPendingGrants)
{
    world.grants->submit(tokenGrant("earned", 30), kAda);
    world.grants->submit(tokenGrant("spent", -12, Event::partPurchaseSpend), kAda);
    world.grants->submit(tokenGrant("bo's", 500), kBo);
    PlumoraGrantLedgerState ledger = world.grants->activeGrantLedgerState();
    ledger.grants.front().status = Status::confirmed;
    world.grants->setActiveGrantLedgerState(ledger);
    EXPECT_EQ(world.grants->pendingTokenDelta(), -12);
    world.signIn(std::nullopt);
    EXPECT_EQ(world.grants->pendingTokenDelta(), 0);
}

TEST_F(RewardGrantQueueTest, AGuestsRewardsAreDropped)
{
    world.signIn(std::nullopt);
    world.grants->enqueueMissionTokens(10, "d1-adopt", "2026-05-03");
    world.grants->enqueueAllCompleteTokens(20, 1, "2026-05-03");
    world.grants->enqueueDuplicateTokens(50, "dup_part|any|0");
    world.grants->enqueuePartPurchaseSpend("top_hat", 40, "2026-05-03");
    world.grants->enqueueFriendHelpGrant("top_hat", "2026-05-03");
    world.grants->setActiveGrantLedgerState({{tokenGrant("x", 1)}});
    EXPECT_TRUE(world.grants->ledgerByUserKey().empty());
    EXPECT_FALSE(world.defaults->json(RewardsKeys::pendingGrants));
}

struct EnqueueCase
{
    const char* name;
    std::function<void(RewardGrantQueue&)> enqueue;
    const char* key;
    Event event;
    qint64 tokenDelta;
    std::optional<PlumoraPendingGrant::PartDelta> partDelta;
    bool revealPending;
};

class EnqueueForms : public RewardGrantQueueTest, public ::testing::WithParamInterface<EnqueueCase>
{
};

TEST_P(EnqueueForms, MakeTheirGrantUnderItsKey)
{
    const EnqueueCase& row = GetParam();
    world.enable(&PlumoraFeatureFlags::accessoryParts);
    world.selectPack("zuva");
    row.enqueue(*world.grants);
    const auto& grants = world.grants->activeGrantLedgerState().grants;
    ASSERT_FALSE(grants.empty());
    const PlumoraPendingGrant& grant = grants.front();
    EXPECT_EQ(grant.idempotencyKey, row.key);
    EXPECT_EQ(grant.event, row.event);
    EXPECT_EQ(grant.tokenDelta, row.tokenDelta);
    EXPECT_EQ(grant.partDelta, row.partDelta);
    EXPECT_EQ(grant.status, Status::pending);
    EXPECT_EQ(grant.createdAt.toDateTime(), clock.now());
    // A reveal the collection has presented keeps its mark until it is opened.
    EXPECT_EQ(grant.revealPending, row.revealPending);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnqueueForms,
    ::testing::Values(
        EnqueueCase{"missionClaim", [](auto& q) { q.enqueueMissionTokens(10, "d1-adopt", "2026-05-03"); },
                    "2026-05-03|mission_claim|d1-adopt", Event::missionClaim, 10, std::nullopt, false},
        EnqueueCase{"allCompleteWithParts", [](auto& q) { q.enqueueAllCompleteTokens(20, 2, "2026-05-03"); },
                    "2026-05-03|daily_all_complete", Event::dailyAllComplete, 20,
                    PlumoraPendingGrant::PartDelta{"top_hat", 2, false}, true},
        EnqueueCase{"allCompleteWithoutParts",
                    [](auto& q) { q.enqueueAllCompleteTokens(20, 0, "2026-05-03"); },
                    "2026-05-03|daily_all_complete", Event::dailyAllComplete, 20, std::nullopt, false},
        EnqueueCase{"duplicateTokensOnTodaysLocalDay",
                    [](auto& q) { q.enqueueDuplicateTokens(50, "dup_part|x|3"); }, "2026-01-02|dup_part|x|3",
                    Event::duplicatePartConversion, 50, std::nullopt, true},
        EnqueueCase{"partPurchaseSpendsTheAbsoluteAmount",
                    [](auto& q) { q.enqueuePartPurchaseSpend("scarf", 40, "2026-05-03"); },
                    "part_purchase|scarf", Event::partPurchaseSpend, -40,
                    PlumoraPendingGrant::PartDelta{"scarf", 1, true}, true},
        EnqueueCase{"friendHelp", [](auto& q) { q.enqueueFriendHelpGrant("scarf", "2026-05-03"); },
                    "friend_help_grant|scarf", Event::friendHelpGrant, 0,
                    PlumoraPendingGrant::PartDelta{"scarf", 1, true}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct VerdictCase
{
    const char* name;
    Event event;
    const char* status;
    std::optional<QString> reason;
    Status after;
    bool rolledBack;
};

class DrainVerdicts : public RewardGrantQueueTest, public ::testing::WithParamInterface<VerdictCase>
{
};

TEST_P(DrainVerdicts, SettleOrKeepTheGrant)
{
    const VerdictCase& row = GetParam();
    world.enable(&PlumoraFeatureFlags::accessoryParts);
    PlumoraPendingGrant grant = tokenGrant("g", row.event == Event::partPurchaseSpend ? -40 : 0, row.event);
    grant.partDelta = PlumoraPendingGrant::PartDelta{"scarf", 1, true};
    world.grants->submit(grant, kAda);
    ASSERT_TRUE(world.collection->activeState().completedAccessoryIDs.contains("scarf"));

    world.grants->applyDrainResponse({.results = {{"g", row.status, row.reason}}, .balance = 77}, kAda);

    EXPECT_EQ(world.grants->activeGrantLedgerState().grants.front().status, row.after);
    const PlumoraCollectionState state = world.collection->activeState();
    EXPECT_EQ(!state.completedAccessoryIDs.contains("scarf"), row.rolledBack);
    if (row.rolledBack) {
        EXPECT_EQ(state.partsByAccessoryID.at("scarf"), 4) << "one short of the five it needs";
    }
    EXPECT_EQ(world.shop.tokenBalance(), 77);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrainVerdicts,
    ::testing::Values(
        VerdictCase{"applied", Event::partPurchaseSpend, "applied", std::nullopt, Status::confirmed, false},
        VerdictCase{"duplicate", Event::friendHelpGrant, "duplicate", std::nullopt, Status::confirmed, false},
        VerdictCase{"rateLimitedStaysPending", Event::partPurchaseSpend, "rejected", QString("rate_limited"),
                    Status::pending, false},
        VerdictCase{"rejectedPurchaseRollsBack", Event::partPurchaseSpend, "rejected",
                    QString("insufficient_tokens"), Status::confirmed, true},
        VerdictCase{"rejectedHelpRollsBack", Event::friendHelpGrant, "rejected", std::nullopt,
                    Status::confirmed, true},
        VerdictCase{"rejectedChestKeepsItsParts", Event::missionClaim, "rejected", std::nullopt,
                    Status::confirmed, false},
        VerdictCase{"unknownWordStaysPending", Event::partPurchaseSpend, "queued", std::nullopt,
                    Status::pending, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardGrantQueueTest, TheLedgersComeBackAfterARelaunch)
{
    world.grants->enqueueMissionTokens(10, "d1-adopt", "2026-05-03");
    world.grants->submit(tokenGrant("bo's", 5), kBo);
    const auto before = world.grants->ledgerByUserKey();
    world.defaults->flush();
    world.reload();
    EXPECT_EQ(world.grants->ledgerByUserKey(), before);
    // Its key still blocks a repeat after the relaunch.
    world.grants->enqueueMissionTokens(10, "d1-adopt", "2026-05-03");
    EXPECT_EQ(world.grants->activeGrantLedgerState().grants.size(), 1u);
}

TEST_F(RewardGrantQueueTest, OpeningARevealClearsItsMarkOnce)
{
    world.grants->submit(tokenGrant("ember_milestone|3", 25, Event::emberMilestone), kAda);
    ASSERT_EQ(world.grants->revealPendingGrants().size(), 0u) << "the grant was submitted without the mark";
    PlumoraPendingGrant marked = tokenGrant("ember_milestone|7", 50, Event::emberMilestone);
    marked.revealPending = true;
    world.grants->submit(marked, kAda);
    ASSERT_EQ(world.grants->revealPendingGrants().size(), 1u);

    int writes = 0;
    QObject::connect(world.grants.get(), &RewardGrantQueue::ledgersChanged, [&] { ++writes; });
    world.grants->markRevealOpened("ember_milestone|7");
    world.grants->markRevealOpened("ember_milestone|7");
    EXPECT_TRUE(world.grants->revealPendingGrants().empty());
    EXPECT_EQ(writes, 1);
}

} // namespace
} // namespace plumora::testing

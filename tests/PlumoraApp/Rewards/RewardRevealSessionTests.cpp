#include "RewardsTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = PlumoraPendingGrant::Event;
using Kind = PlumoraRewardRevealContent::Kind;
using Phase = RewardRevealSession::Phase;

class RewardReveal : public VirtualClockTest
{
protected:
    std::vector<std::pair<QString, Kind>> shownThenQueued() const
    {
        std::vector<std::pair<QString, Kind>> all;
        if (world.reveal->content())
            all.emplace_back(world.reveal->content()->idempotencyKey, world.reveal->content()->kind);
        for (const auto& content : world.reveal->queued())
            all.emplace_back(content.idempotencyKey, content.kind);
        return all;
    }

    RewardsTestWorld world{clock};
};

TEST_F(RewardReveal, RebuildingGivesEachWaitingGrantItsKind)
{
    PlumoraPendingGrant chest = tokenGrant("ember_milestone|3", 25, Event::emberMilestone);
    PlumoraPendingGrant assembly = tokenGrant("part_purchase|scarf", -40, Event::partPurchaseSpend);
    assembly.partDelta = PlumoraPendingGrant::PartDelta{"scarf", 1, true};
    PlumoraPendingGrant piece = tokenGrant("2026-05-03|daily_all_complete", 20, Event::dailyAllComplete);
    piece.partDelta = PlumoraPendingGrant::PartDelta{"scarf", 1, false};
    PlumoraPendingGrant claimWithoutParts = tokenGrant("2026-05-03|mission_claim|x", 10, Event::missionClaim);
    PlumoraPendingGrant spare = tokenGrant("2026-05-03|dup_part|any|0", 50, Event::duplicatePartConversion);
    for (const auto& grant : {chest, assembly, piece, claimWithoutParts, spare})
        world.storeWaitingForReveal(grant);
    PlumoraGrantLedgerState ledger = world.grants->activeGrantLedgerState();
    ledger.grants.push_back(tokenGrant("already-opened", 5));
    world.grants->setActiveGrantLedgerState(ledger);

    world.reveal->rebuildPendingReveals();

    EXPECT_EQ(shownThenQueued(),
              (std::vector<std::pair<QString, Kind>>{{"ember_milestone|3", Kind::milestoneChest},
                                                     {"part_purchase|scarf", Kind::assembly},
                                                     {"2026-05-03|daily_all_complete", Kind::questPart},
                                                     {"2026-05-03|mission_claim|x", Kind::duplicateTokens},
                                                     {"2026-05-03|dup_part|any|0", Kind::duplicateTokens}}));
    EXPECT_EQ(world.reveal->phase(), Phase::boxReady);
    EXPECT_EQ(world.reveal->content()->tokenAmount, 25);
    EXPECT_EQ(world.reveal->queued().front().tokenAmount, std::nullopt) << "a spend brings no tokens";
}

TEST_F(RewardReveal, OpeningABoxMarksItsGrantOpenedAndTheNextFollows)
{
    world.storeWaitingForReveal(tokenGrant("ember_milestone|3", 25, Event::emberMilestone));
    world.storeWaitingForReveal(tokenGrant("ember_milestone|7", 50, Event::emberMilestone));
    world.reveal->rebuildPendingReveals();

    world.reveal->beginHold();
    EXPECT_EQ(world.reveal->phase(), Phase::holding);
    world.reveal->open();
    EXPECT_EQ(world.reveal->phase(), Phase::revealing);
    ASSERT_EQ(world.grants->revealPendingGrants().size(), 1u);
    EXPECT_EQ(world.grants->revealPendingGrants().front().idempotencyKey, "ember_milestone|7");
    world.reveal->open();
    EXPECT_EQ(world.grants->revealPendingGrants().size(), 1u) << "open again: nothing more is marked";

    world.reveal->dismiss();
    EXPECT_EQ(world.reveal->content()->idempotencyKey, "ember_milestone|7");
    world.reveal->open();
    world.reveal->dismiss();
    EXPECT_EQ(world.reveal->phase(), Phase::done);
    EXPECT_TRUE(world.grants->revealPendingGrants().empty());

    // A relaunch rebuilds nothing that was opened.
    world.reveal->rebuildPendingReveals();
    EXPECT_EQ(world.reveal->phase(), Phase::done);
}

TEST_F(RewardReveal, ClearingEndsTheRevealAndForgetsTheQueue)
{
    world.reveal->present({.kind = Kind::milestoneChest, .idempotencyKey = "a"});
    world.reveal->present({.kind = Kind::milestoneChest, .idempotencyKey = "b"});
    world.reveal->clear();
    EXPECT_EQ(world.reveal->phase(), Phase::idle);
    EXPECT_FALSE(world.reveal->content());
    EXPECT_TRUE(world.reveal->queued().empty());
}

TEST_F(RewardReveal, AnEmberChestIsPresentedWhenItsGrantIsApplied)
{
    world.grants->submit(tokenGrant("ember_milestone|3", 25, Event::emberMilestone), kAda);
    ASSERT_TRUE(world.reveal->content());
    EXPECT_EQ(*world.reveal->content(), (PlumoraRewardRevealContent{.kind = Kind::milestoneChest,
                                                                    .title = "Your ember chest",
                                                                    .fallbackSymbol = "shippingbox.fill",
                                                                    .tokenAmount = 25,
                                                                    .idempotencyKey = "ember_milestone|3"}));
    world.grants->submit(tokenGrant("2026-05-03|mission_claim|x", 10), kAda);
    EXPECT_TRUE(world.reveal->queued().empty()) << "a plain claim has nothing to reveal";
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraAppSupport/Json.h"
#include "RewardsTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Kind = PlumoraRewardRevealContent::Kind;
using PartDelta = PlumoraPendingGrant::PartDelta;

// The zuva pack offers top_hat (3 parts), scarf (5) and lotus_flower (5), in that order.
class Collection : public VirtualClockTest
{
protected:
    Collection()
    {
        world.enable(&PlumoraFeatureFlags::accessoryParts);
        world.selectPack("zuva");
    }

    void store(const PlumoraCollectionState& state) { world.collection->setActiveCollectionState(state); }
    PlumoraCollectionState state() const { return world.collection->activeState(); }
    void apply(const PartDelta& delta, const QString& key = "grant")
    {
        world.collection->applyPartDelta(delta, key, std::nullopt);
    }
    std::vector<QString> grantKeys() const
    {
        std::vector<QString> keys;
        for (const auto& grant : world.grants->activeGrantLedgerState().grants)
            keys.push_back(grant.idempotencyKey);
        return keys;
    }
    static std::set<QString> everyPartAccessory()
    {
        std::set<QString> all;
        for (const auto& [pack, accessories] : PlumoraCollectionCatalog::partAccessoriesByPackID())
            for (const auto& accessory : accessories)
                all.insert(accessory.accessoryID);
        return all;
    }

    RewardsTestWorld world{clock};
};

TEST_F(Collection, ACompletingDeltaForAFinishedAccessoryChangesNothing)
{
    PlumoraCollectionState done;
    done.completedAccessoryIDs = {"scarf"};
    done.partsByAccessoryID = {{"scarf", 5}};
    store(done);
    PlumoraPendingGrant help =
        tokenGrant("friend_help_grant|scarf", 0, PlumoraPendingGrant::Event::friendHelpGrant);
    help.partDelta = PartDelta{"scarf", 1, true};
    help.revealPending = true;
    world.grants->submit(help, kAda);
    EXPECT_EQ(state(), done);
    EXPECT_FALSE(world.reveal->content());
    EXPECT_TRUE(world.grants->revealPendingGrants().empty()) << "its reveal is marked opened";
}

TEST_F(Collection, ACountOfZeroAddsOnePartOnlyToAnEmptyTarget)
{
    apply({"", 0, false});
    EXPECT_EQ(state().activeTargetAccessoryID, "top_hat");
    EXPECT_EQ(state().partsByAccessoryID.at("top_hat"), 1);

    apply({"", 0, false}, "second");
    EXPECT_EQ(state().partsByAccessoryID.at("top_hat"), 1);
    ASSERT_TRUE(world.reveal->queued().size() == 1);
    const PlumoraRewardRevealContent& piece = world.reveal->queued().back();
    EXPECT_EQ(piece.kind, Kind::questPart);
    EXPECT_EQ(piece.title, "A new piece!");
    EXPECT_EQ(piece.partProgressBefore, 1);
    EXPECT_EQ(piece.partProgressAfter, 1);
    EXPECT_EQ(piece.partTarget, 3);
}

TEST_F(Collection, PartsBeyondTheTargetGoToTheNextOne)
{
    PlumoraCollectionState held;
    held.activeTargetAccessoryID = "scarf";
    held.partsByAccessoryID = {{"scarf", 4}};
    held.completedAccessoryIDs = {"top_hat"};
    store(held);

    apply({"", 3, false});

    EXPECT_TRUE(state().completedAccessoryIDs.contains("scarf"));
    EXPECT_EQ(state().activeTargetAccessoryID, "lotus_flower");
    EXPECT_EQ(state().partsByAccessoryID.at("lotus_flower"), 2);
    ASSERT_TRUE(world.reveal->content());
    EXPECT_EQ(*world.reveal->content(), (PlumoraRewardRevealContent{.kind = Kind::assembly,
                                                                    .title = "All 5 pieces!",
                                                                    .iconAssetName = "scarf",
                                                                    .fallbackSymbol = "checkmark.seal.fill",
                                                                    .partProgressBefore = 4,
                                                                    .partProgressAfter = 5,
                                                                    .partTarget = 5,
                                                                    .idempotencyKey = "grant"}));
}

TEST_F(Collection, WithNothingLeftEachPartBecomesANumberedSparePiece)
{
    PlumoraCollectionState done;
    done.completedAccessoryIDs = everyPartAccessory();
    store(done);
    apply({"", 2, false}, "a");
    apply({"", 1, false}, "b");
    EXPECT_EQ(grantKeys(), (std::vector<QString>{"2026-01-02|dup_part|any|0", "2026-01-02|dup_part|any|1"}));
    for (const auto& grant : world.grants->activeGrantLedgerState().grants)
        EXPECT_EQ(grant.tokenDelta, 50);
    EXPECT_EQ(state().duplicateConversionCountByAccessoryID, (std::map<QString, qint64>{{"any", 2}}));
}

TEST_F(Collection, AnAccessoryBoughtInTheShopHandsItsPartsOn)
{
    PlumoraCollectionState held;
    held.activeTargetAccessoryID = "scarf";
    held.partsByAccessoryID = {{"scarf", 3}};
    store(held);
    world.collection->reconcileOwnedShopPartAccessories({"scarf"});

    EXPECT_EQ(world.journal.last("collection_owned_accessory_healed"),
              (DiagnosticsMetadata{{"relocated_parts", "3"}}));
    EXPECT_TRUE(state().completedAccessoryIDs.contains("top_hat")) << "3 parts complete the 3-part hat";
    EXPECT_FALSE(state().partsByAccessoryID.contains("scarf"));
    EXPECT_FALSE(state().completedAccessoryIDs.contains("scarf")) << "owned, not collected";
    EXPECT_EQ(state().ownedShopPartAccessoryIDsStore, (std::set<QString>{"scarf"}));
    EXPECT_EQ(world.collection->nextUncompletedTarget(), "lotus_flower") << "an owned one is never a target";
}

TEST_F(Collection, ARefusedPurchaseLeavesTheAccessoryOnePartShort)
{
    PlumoraCollectionState done;
    done.completedAccessoryIDs = {"scarf", "top_hat"};
    store(done);
    world.collection->rollbackOptimisticCompletion("scarf");
    EXPECT_EQ(state().completedAccessoryIDs, (std::set<QString>{"top_hat"}));
    EXPECT_EQ(state().partsByAccessoryID.at("scarf"), 4);
    EXPECT_EQ(state().activeTargetAccessoryID, "scarf");

    const PlumoraCollectionState before = state();
    world.collection->rollbackOptimisticCompletion("lotus_flower");
    EXPECT_EQ(state(), before) << "not completed: nothing to undo";
}

TEST_F(Collection, NothingChangesUnlessTheFlagIsEnabled)
{
    PlumoraCollectionState held;
    held.partsByAccessoryID = {{"scarf", 3}};
    held.completedAccessoryIDs = {"top_hat"};
    store(held);
    for (const auto availability :
         {PlumoraFeatureAvailability::visibleDisabled, PlumoraFeatureAvailability::off}) {
        world.enable(&PlumoraFeatureFlags::accessoryParts, availability);
        apply({"", 2, false});
        world.collection->reconcileOwnedShopPartAccessories({"scarf"});
        world.collection->rollbackOptimisticCompletion("top_hat");
        world.collection->setActiveCollectionState({});
        EXPECT_EQ(state(), held) << "the stored state still reads";
        EXPECT_EQ(world.collection->nextUncompletedTarget(), std::nullopt);
    }
}

TEST_F(Collection, AGuestReadsTheEmptyStateAndChangesNothing)
{
    world.signIn(std::nullopt);
    apply({"", 2, false});
    EXPECT_EQ(state(), PlumoraCollectionState{});
    EXPECT_FALSE(world.defaults->json(RewardsKeys::collectionState));
}

} // namespace
} // namespace plumora::testing

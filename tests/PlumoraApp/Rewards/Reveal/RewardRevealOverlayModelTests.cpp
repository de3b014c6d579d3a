#include "../RewardsTestWorld.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealOverlayModel.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = PlumoraPendingGrant::Event;
using Kind = PlumoraRewardRevealContent::Kind;
using Phase = RewardRevealSession::Phase;

class RewardRevealOverlay : public VirtualClockTest
{
protected:
    std::vector<QString> waitingKeys() const
    {
        std::vector<QString> keys;
        for (const PlumoraPendingGrant& grant : world.grants->revealPendingGrants())
            keys.push_back(grant.idempotencyKey);
        return keys;
    }

    RewardRevealHoldToOpen& hold() { return *overlay.hold(); }

    RewardsTestWorld world{clock};
    RewardRevealOverlayModel overlay{{.clock = clock, .session = *world.reveal}};
};

TEST_F(RewardRevealOverlay, AHoldKeptToItsEndOpensTheBoxAndMarksItsGrantOnce)
{
    world.storeWaitingForReveal(tokenGrant("ember_milestone|3", 25, Event::emberMilestone));
    world.reveal->rebuildPendingReveals();
    ASSERT_EQ(overlay.face(), "box");
    QSignalSpy opened(&hold(), &RewardRevealHoldToOpen::opened);

    hold().press();
    EXPECT_EQ(world.reveal->phase(), Phase::holding);
    advance(RewardRevealHoldToOpen::holdDuration - std::chrono::milliseconds(1));
    EXPECT_EQ(world.reveal->phase(), Phase::holding) << "not open before the hold's time";
    advance(std::chrono::milliseconds(1));

    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(world.reveal->phase(), Phase::revealing);
    EXPECT_EQ(overlay.face(), "reward");
    EXPECT_FALSE(hold().holding());
    EXPECT_TRUE(waitingKeys().empty());
    // Letting go after the box opened changes nothing.
    hold().release();
    EXPECT_EQ(world.reveal->phase(), Phase::revealing);
}

TEST_F(RewardRevealOverlay, LettingGoEarlyLeavesTheBoxClosedAndTheNextHoldStartsAfresh)
{
    world.storeWaitingForReveal(tokenGrant("ember_milestone|3", 25, Event::emberMilestone));
    world.reveal->rebuildPendingReveals();

    hold().press();
    advanceSeconds(0.5);
    hold().release();
    EXPECT_EQ(world.reveal->phase(), Phase::boxReady);
    advanceSeconds(1);
    EXPECT_EQ(world.reveal->phase(), Phase::boxReady) << "the released hold never completes";
    EXPECT_EQ(waitingKeys(), std::vector<QString>{"ember_milestone|3"});

    hold().press();
    advanceSeconds(0.5);
    EXPECT_EQ(world.reveal->phase(), Phase::holding) << "the earlier half-hold does not count";
    advanceSeconds(0.3);
    EXPECT_EQ(world.reveal->phase(), Phase::revealing);
}

// A press while a reward shows starts no hold: the next box, once it comes, is opened only by a
// hold of its own.
TEST_F(RewardRevealOverlay, TheNextBoxOpensOnlyByItsOwnHold)
{
    world.storeWaitingForReveal(tokenGrant("ember_milestone|3", 25, Event::emberMilestone));
    world.storeWaitingForReveal(tokenGrant("ember_milestone|7", 50, Event::emberMilestone));
    world.reveal->rebuildPendingReveals();
    hold().press();
    advance(RewardRevealHoldToOpen::holdDuration);

    hold().press();
    advanceSeconds(0.3);
    overlay.dismiss();
    advanceSeconds(0.6);
    EXPECT_EQ(world.reveal->phase(), Phase::boxReady);
    EXPECT_EQ(world.reveal->content()->idempotencyKey, "ember_milestone|7");
    EXPECT_EQ(waitingKeys(), std::vector<QString>{"ember_milestone|7"});
    EXPECT_EQ(overlay.face(), "box");
    EXPECT_EQ(overlay.tokenText(), "+25 tokens") << "the card fading out keeps its reward";
    hold().press();
    advance(RewardRevealHoldToOpen::holdDuration);
    EXPECT_EQ(overlay.tokenText(), "+50 tokens");
    overlay.dismiss();
    EXPECT_EQ(world.reveal->phase(), Phase::done);
    EXPECT_EQ(overlay.face(), "") << "nothing shows once the last reward is put away";
    EXPECT_TRUE(waitingKeys().empty());
}

// The companion changing clears the reveals mid-hold; the hold's timer must not open whatever
// box comes next.
TEST_F(RewardRevealOverlay, AHoldInterruptedByClearingOpensNothingLater)
{
    world.reveal->present({.kind = Kind::duplicateTokens, .tokenAmount = 50, .idempotencyKey = "first"});
    hold().press();
    advanceSeconds(0.4);
    world.reveal->clear();
    EXPECT_FALSE(hold().holding());
    EXPECT_FALSE(hold().enabled());

    world.reveal->present({.kind = Kind::duplicateTokens, .tokenAmount = 50, .idempotencyKey = "second"});
    advanceSeconds(1);
    EXPECT_EQ(world.reveal->phase(), Phase::boxReady);
    EXPECT_TRUE(hold().enabled());
}

struct RewardRow
{
    const char* name;
    PlumoraRewardRevealContent content;
    QString title;
    QString symbol;
    QString tokens;
    QString pieces;
    double before;
    double after;
};

void PrintTo(const RewardRow& row, std::ostream* out)
{
    *out << row.name;
}

class RewardRevealFaces : public RewardRevealOverlay, public ::testing::WithParamInterface<RewardRow>
{
};

TEST_P(RewardRevealFaces, TheRewardShowsItsTitleSymbolTokensAndPieces)
{
    const RewardRow& row = GetParam();
    world.reveal->present(row.content);
    hold().press();
    advance(RewardRevealHoldToOpen::holdDuration);
    ASSERT_EQ(overlay.face(), "reward");

    EXPECT_EQ(overlay.title(), row.title);
    EXPECT_EQ(overlay.symbolName(), row.symbol);
    EXPECT_TRUE(ResourceBundle(sourcePath("resources")).filePath(row.symbol, "svg", "Symbols"))
        << "the program ships no glyph for it";
    EXPECT_EQ(overlay.tokenText(), row.tokens);
    EXPECT_EQ(overlay.hasPartProgress(), !row.pieces.isEmpty());
    EXPECT_EQ(overlay.partProgressText(), row.pieces);
    EXPECT_DOUBLE_EQ(overlay.partProgressBefore(), row.before);
    EXPECT_DOUBLE_EQ(overlay.partProgressAfter(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RewardRevealFaces,
    ::testing::Values(
        RewardRow{"ANewPieceWithItsProgressAndTokens",
                  {.kind = Kind::questPart,
                   .title = "A new piece!",
                   .iconAssetName = "scarf",
                   .fallbackSymbol = "puzzlepiece.extension.fill",
                   .partProgressBefore = 2,
                   .partProgressAfter = 3,
                   .partTarget = 5,
                   .tokenAmount = 20,
                   .idempotencyKey = "piece"},
                  "A new piece!",
                  "puzzlepiece.extension.fill",
                  "+20 tokens",
                  "3 / 5 pieces",
                  0.4,
                  0.6},
        RewardRow{"ACompletedAccessoryWithoutTokens",
                  {.kind = Kind::assembly,
                   .title = "All 5 pieces!",
                   .fallbackSymbol = "checkmark.seal.fill",
                   .partProgressBefore = 4,
                   .partProgressAfter = 5,
                   .partTarget = 5,
                   .idempotencyKey = "assembly"},
                  "All 5 pieces!",
                  "checkmark.seal.fill",
                  "",
                  "5 / 5 pieces",
                  0.8,
                  1.0},
        RewardRow{"ARebuiltChestTakesItsKindsTitleAndSymbol",
                  {.kind = Kind::milestoneChest, .tokenAmount = 25, .idempotencyKey = "ember_milestone|3"},
                  "Your ember chest",
                  "shippingbox.fill",
                  "+25 tokens",
                  "",
                  0,
                  0},
        RewardRow{"ARebuiltAssemblyKnowsNoCount",
                  {.kind = Kind::assembly, .idempotencyKey = "part_purchase|scarf"},
                  "All pieces!",
                  "checkmark.seal.fill",
                  "",
                  "",
                  0,
                  0},
        RewardRow{"ARebuiltPieceAndOneToken",
                  {.kind = Kind::questPart, .tokenAmount = 1, .idempotencyKey = "day"},
                  "A new piece!",
                  "puzzlepiece.extension.fill",
                  "+1 token",
                  "",
                  0,
                  0},
        RewardRow{"ASpareRewardOfNoTokensNamesNone",
                  {.kind = Kind::duplicateTokens, .tokenAmount = 0, .idempotencyKey = "spare"},
                  "A spare piece",
                  "sparkles",
                  "",
                  "",
                  0,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

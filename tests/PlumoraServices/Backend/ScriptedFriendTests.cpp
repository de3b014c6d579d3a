#include "BackendTestSupport.h"

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

class ScriptedFriendOnTheBackend : public BackendTest
{
};

TEST_F(ScriptedFriendOnTheBackend, BefriendsAFreshAccountAndExchangesAMessageAndAnEmoji)
{
    ScriptedFriend fresh(
        configuration(), clock,
        {QStringLiteral("fresh@example.com"), QStringLiteral("fresh password"), QStringLiteral("Fresh")});
    ScriptedFriend mika(
        configuration(), clock,
        {QStringLiteral("mika@example.com"), QStringLiteral("mika password"), QStringLiteral("Mika")});
    fresh.signUpOrIn();
    mika.signUpOrIn();
    EXPECT_EQ(mika.signUpOrIn(), mika.userId()) << "an existing account signs in";

    const QUuid friendship = mika.befriend(fresh);
    ASSERT_EQ(fresh.friendships().size(), 1u);
    EXPECT_EQ(fresh.friendships().at(0).otherUserID, mika.userId());
    EXPECT_EQ(fresh.friendships().at(0).otherDisplayName, QStringLiteral("Mika"));

    mika.sendMessage(friendship, QStringLiteral("hello from Mika"));
    fresh.sendMessage(friendship, QStringLiteral("hi Mika"));
    const PlumoraFriendEmoji emoji = PlumoraFriendEmojiCatalog::all().front();
    EXPECT_TRUE(mika.sendEmoji(friendship, emoji).emojiRecorded);

    const std::vector<PlumoraFriendMessage> seen = fresh.messages(friendship);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].body, QStringLiteral("hello from Mika"));
    EXPECT_EQ(seen[0].senderID, mika.userId());
    EXPECT_EQ(seen[1].senderID, fresh.userId());
    EXPECT_EQ(seen[2].kind, PlumoraFriendMessageKind::emojiDelivery);
    EXPECT_EQ(seen[2].metadata.emojiID, emoji.id);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(ScriptedFriendOnTheBackend, MeetsAFriendLiveAndSendsThemAGift)
{
    ScriptedFriend fresh(
        configuration(), clock,
        {QStringLiteral("fresh@example.com"), QStringLiteral("fresh password"), QStringLiteral("Fresh")});
    ScriptedFriend mika(
        configuration(), clock,
        {QStringLiteral("mika@example.com"), QStringLiteral("mika password"), QStringLiteral("Mika")});
    fresh.signUpOrIn();
    mika.signUpOrIn();
    const QUuid friendship = mika.befriend(fresh);

    fresh.startRuntime();
    mika.startRuntime();
    ASSERT_TRUE(fresh.waitForPresence(friendship, true));
    ASSERT_TRUE(mika.waitForPresence(friendship, true));

    const PlumoraFriendEmojiDeliveryResult sent =
        mika.sendEmoji(friendship, PlumoraFriendEmojiCatalog::all().front());
    const std::optional<PlumoraFriendLiveEmojiDelivery> delivery = fresh.waitForEmojiDelivery(friendship);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->messageID, sent.messageID);
    EXPECT_EQ(delivery->senderCompanionName, QStringLiteral("Mika"));

    const QUuid claimant = QUuid::createUuid();
    fresh.publishClaim(friendship, delivery->messageID, claimant, 0);
    const std::optional<PlumoraFriendLiveEmojiClaim> claim = mika.waitForClaim(friendship);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->claimantSessionID, claimant);

    const PlumoraGiftSentResult gift = mika.sendGift(friendship);
    ASSERT_TRUE(gift.giftRecorded);
    const std::vector<PlumoraFriendGift> pending = fresh.pendingGifts();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, gift.giftID);
    EXPECT_TRUE(fresh.acceptGift(pending[0].id).gift.acceptedAt);

    mika.stopRuntime();
    EXPECT_TRUE(fresh.waitForPresence(friendship, false));
    EXPECT_TRUE(backend.violations().empty());
}

} // namespace
} // namespace plumora::testing

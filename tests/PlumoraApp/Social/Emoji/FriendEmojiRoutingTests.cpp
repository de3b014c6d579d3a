#include "EmojiTestPacks.h"
#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiPackRouting.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora::testing {
namespace {

namespace Routing = PlumoraFriendEmojiPackRouting;

CompanionAnimationSetManifest socialSet(std::vector<CompanionEmojiAnimationManifest> pickup,
                                        std::vector<CompanionEmojiAnimationManifest> departing,
                                        std::vector<CompanionEmojiAnimationManifest> presentation)
{
    CompanionAnimationSetManifest set;
    CompanionSocialAnimationManifest social;
    social.friendEmojiSend =
        CompanionFriendEmojiSendAnimationManifest{.pickup = pickup, .departing = departing};
    social.friendEmojiReceive = CompanionFriendEmojiReceiveAnimationManifest{.presentation = presentation};
    set.social = social;
    return set;
}

TEST(FriendEmojiRouting, TheFirstAuthoredEntryForAnEmojiWinsAndCaseMatters)
{
    CompanionAnimationSetManifest set =
        socialSet({}, {emojiClip("heart", "first_leave"), emojiClip("heart", "second_leave")},
                  {emojiClip("heart", "first_show", 2.0), emojiClip("heart", "second_show", 5.0)});
    set.movement.walk.push_back(movementVariant("walk", 1));
    const CompanionPack pack = emojiTestPack("zuva", set);
    EXPECT_EQ(Routing::senderDepartingClipName(&pack, "heart"), QStringLiteral("first_leave"));
    EXPECT_EQ(Routing::senderDepartureAnimationName(&pack, "heart"), QStringLiteral("first_leave"));
    EXPECT_EQ(Routing::receiverPresentationAnimationName(&pack, "zuva", "heart"),
              QStringLiteral("first_show"));
    EXPECT_EQ(Routing::receiverPresentationHoldDuration(&pack, "heart"), 2.0);
    EXPECT_FALSE(Routing::senderDepartingClipName(&pack, "Heart"));
    EXPECT_FALSE(Routing::senderDepartingClipName(&pack, "fire")) << "no fallback";
    EXPECT_EQ(Routing::senderDepartureAnimationName(&pack, "fire"), QStringLiteral("walk"))
        << "the travel variant's clip";
    EXPECT_FALSE(Routing::senderDepartingClipName(nullptr, "heart"));
}

TEST(FriendEmojiRouting, RunBeatsTrotBeatsWalk)
{
    CompanionAnimationSetManifest set;
    set.movement.walk = {movementVariant("walk_a", 1), movementVariant("walk_b", 1)};
    EXPECT_EQ(
        Routing::preferredTravelVariant(&static_cast<const CompanionPack&>(emojiTestPack("a", set)))->first,
        DesktopTravelPace::walk);
    set.movement.trot = {movementVariant("trot_a", 1)};
    const CompanionPack trotter = emojiTestPack("b", set);
    EXPECT_EQ(Routing::preferredTravelVariant(&trotter)->second.animation, QStringLiteral("trot_a"));
    set.movement.run = {movementVariant("run_a", 2), movementVariant("run_b", 9)};
    const CompanionPack runner = emojiTestPack("c", set);
    const auto variant = Routing::preferredTravelVariant(&runner);
    EXPECT_EQ(variant->first, DesktopTravelPace::run);
    EXPECT_EQ(variant->second.animation, QStringLiteral("run_a"));
    EXPECT_FALSE(Routing::preferredTravelVariant(nullptr));
}

TEST(FriendEmojiRouting, WithoutAnEmojiPickupThePacksPickupGoesUpThenIdlesLooping)
{
    CompanionAnimationSetManifest set = socialSet({emojiClip("fire", "grab_fire")}, {}, {});
    CompanionPickupVariantManifest pickup;
    pickup.up = QStringLiteral("lift");
    pickup.idle = QStringLiteral("dangle");
    set.pickup.push_back(pickup);
    const CompanionPack pack = emojiTestPack("zuva", set);
    EXPECT_EQ(Routing::senderPickupPlayback(&pack, "fire"),
              NativeSpinePlayback::single(QStringLiteral("grab_fire"), false));
    const auto fallback = Routing::senderPickupPlayback(&pack, "heart");
    ASSERT_TRUE(fallback);
    ASSERT_EQ(fallback->tracks.size(), 1u);
    EXPECT_EQ(fallback->tracks[0].animationName, QStringLiteral("lift"));
    EXPECT_FALSE(fallback->tracks[0].loops);
    ASSERT_EQ(fallback->tracks[0].queued.size(), 1u);
    EXPECT_EQ(fallback->tracks[0].queued[0].animationName, QStringLiteral("dangle"));
    EXPECT_TRUE(fallback->tracks[0].queued[0].loops);
    EXPECT_FALSE(
        Routing::senderPickupPlayback(&static_cast<const CompanionPack&>(emojiTestPack("bare")), "fire"));
}

TEST(FriendEmojiRouting, AHoldOfZeroNegativeOrNotFiniteCountsAsAbsent)
{
    for (double hold :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const CompanionPack pack =
            emojiTestPack("zuva", socialSet({}, {}, {emojiClip("fire", "show", hold)}));
        EXPECT_FALSE(Routing::receiverPresentationHoldDuration(&pack, "fire")) << hold;
    }
}

TEST(FriendEmojiRouting, AnApprovedClipCountsOnlyWhenTheSendersPackRefersToIt)
{
    const auto& table = Routing::approvedReceiverPresentationAnimationsByCompanionID();
    ASSERT_EQ(table.size(), 3);
    for (const QString& pack : {QStringLiteral("vavad"), QStringLiteral("tibbo"), QStringLiteral("marlo")})
        EXPECT_EQ(table.value(pack).size(), 16) << pack.toStdString();
    // The first two call each other "friend"; the third has no such exception.
    EXPECT_EQ(table.value("vavad").value("tibbo_angry"), QStringLiteral("vavad_notch_emoji_friend_angry"));
    EXPECT_EQ(table.value("tibbo").value("vavad_spiral"), QStringLiteral("tibbo_notch_emoji_friend_spiral"));
    EXPECT_EQ(table.value("marlo").value("vavad_spiral"), QStringLiteral("marlo_notch_emoji_vavad_spiral"));
    EXPECT_EQ(table.value("vavad").value("fire"), QStringLiteral("vavad_notch_emoji_fire"));

    CompanionAnimationSetManifest referring;
    referring.idle.push_back({.name = QStringLiteral("stand"),
                              .weight = 1,
                              .animation = QStringLiteral("vavad_notch_emoji_fire")});
    const CompanionPack listed = emojiTestPack("vavad", referring);
    EXPECT_EQ(Routing::receiverPresentationAnimationName(&listed, "vavad", "fire"),
              QStringLiteral("vavad_notch_emoji_fire"));
    const CompanionPack silent = emojiTestPack("vavad");
    EXPECT_FALSE(Routing::receiverPresentationAnimationName(&silent, "vavad", "fire"));
    EXPECT_FALSE(Routing::receiverPresentationAnimationName(nullptr, "vavad", "fire"));
}

} // namespace
} // namespace plumora::testing

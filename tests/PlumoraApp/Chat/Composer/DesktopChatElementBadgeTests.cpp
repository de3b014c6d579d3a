#include "PlumoraApp/Chat/DesktopChatElementBadge.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Badge = DesktopChatElementBadge;
using Availability = PlumoraMenuFriendAvailability;

struct InitialsCase
{
    const char* name;
    QString displayName;
    QString initials;
};

class FriendInitials : public ::testing::TestWithParam<InitialsCase>
{
};

TEST_P(FriendInitials, TakeTheFirstCharacterOfTheFirstTwoPieces)
{
    EXPECT_EQ(Badge::initials(GetParam().displayName), GetParam().initials);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FriendInitials,
    ::testing::Values(InitialsCase{"twoWords", QStringLiteral("ada lovelace"), QStringLiteral("AL")},
                      InitialsCase{"hyphenAndUnderscore", QStringLiteral("mary-jane_watson"),
                                   QStringLiteral("MJ")},
                      InitialsCase{"oneWord", QStringLiteral("zed"), QStringLiteral("Z")},
                      InitialsCase{"onlySeparators", QStringLiteral("---"), QStringLiteral("-")},
                      InitialsCase{"empty", QString(), QString()},
                      // A flag is one character of two code points; it must not be cut in half.
                      InitialsCase{"emojiStaysWhole", QStringLiteral("\U0001F1EB\U0001F1F7 fan"),
                                   QStringLiteral("\U0001F1EB\U0001F1F7F")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TargetBadge, FriendsShowInitialsAndADotOnlyWhileOnline)
{
    const QList<PlumoraMenuFriend> roster = {
        {QStringLiteral("f1"), QStringLiteral("Ada Lovelace"), Availability::online},
        {QStringLiteral("f2"), QStringLiteral("Bo"), Availability::pending}};
    Badge::Inputs inputs{.target = DesktopChatTarget::friendChat(QStringLiteral("f1")), .roster = roster};
    DesktopChatTargetBadgeLook look = Badge::look(inputs);
    EXPECT_EQ(look.initials, QStringLiteral("AL"));
    EXPECT_TRUE(look.showsPresenceDot);
    EXPECT_DOUBLE_EQ(look.fillOpacity, 0.58);

    inputs.target = DesktopChatTarget::friendChat(QStringLiteral("f2"));
    EXPECT_FALSE(Badge::look(inputs).showsPresenceDot);

    inputs.target = DesktopChatTarget::friendChat(QStringLiteral("gone"));
    look = Badge::look(inputs);
    EXPECT_EQ(look.initials, QStringLiteral("?"));
    EXPECT_FALSE(look.showsPresenceDot);
}

TEST(TargetBadge, ChannelsAndTheCompanionShowTheirSymbolOrPicture)
{
    Badge::Inputs inputs{.target = DesktopChatTarget::community(PlumoraCommunityChatChannel::general)};
    EXPECT_EQ(Badge::look(inputs).symbol, QStringLiteral("bubble.left.fill"));
    inputs.target = DesktopChatTarget::community(PlumoraCommunityChatChannel::support);
    EXPECT_EQ(Badge::look(inputs).symbol, QStringLiteral("questionmark.circle.fill"));

    inputs.target = DesktopChatTarget::companion();
    inputs.packSymbol = QStringLiteral("pawprint");
    EXPECT_EQ(Badge::look(inputs).symbol, QStringLiteral("pawprint"));
    inputs.hasCompanionPicture = true;
    EXPECT_TRUE(Badge::look(inputs).showsPicture);
    EXPECT_TRUE(Badge::look(inputs).symbol.isEmpty()) << "the picture replaces the symbol";
    inputs = {.target = DesktopChatTarget::companion()};
    EXPECT_EQ(Badge::look(inputs), (DesktopChatTargetBadgeLook{})) << "no pack: only fill and ring";
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Chat/DesktopChatElementBadge.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Badge = DesktopChatElementBadge;
using Availability = PlumoraMenuFriendAvailability;

TEST(TargetBadge, FriendsShowInitialsAndADotOnlyWhileOnline)
{
    const QList<PlumoraMenuFriend> roster = {{.id = QStringLiteral("f1"),
                                              .displayName = QStringLiteral("Ada Lovelace"),
                                              .availability = Availability::online},
                                             {.id = QStringLiteral("f2"),
                                              .displayName = QStringLiteral("Bo"),
                                              .availability = Availability::pending}};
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

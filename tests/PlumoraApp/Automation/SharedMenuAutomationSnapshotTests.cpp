// The status snapshot is a contract with the runner: 32 fields in a fixed order and fixed forms.

#include "PlumoraApp/Automation/SharedMenuAutomationProfile.h"
#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

SharedMenuAutomationSnapshot openFriendsTab()
{
    SharedMenuAutomationSnapshot values;
    values.active = true;
    values.menuPresented = true;
    values.placement = QStringLiteral("desktop");
    values.tab = QStringLiteral("friends");
    values.menuBottomLeft = QPointF(1200, 560);
    values.plumoraID = QStringLiteral("automation#4242");
    return values;
}

TEST(SharedMenuAutomationSnapshot, AnOpenFriendsTabReadsExactlyAsTheRunnerExpects)
{
    EXPECT_EQ(
        openFriendsTab().format().toStdString(),
        "active=true menuPresented=true placement=desktop transition=nil "
        "route=tab(PlumoraApp.PlumoraMenuTab.friends) tab=friends friends=0 addPanel=false "
        "selectedFriend=nil friendUnreadTotal=0 selectedFriendUnread=0 transcriptCount=0 pendingGifts=0 "
        "giftPhase=nil giftSender=nil giftDefer=nil emojiMotion=nil emojiMotionQueue=0 "
        "emojiMotionDefer=nil emojiReceive=nil emojiReceiveQueue=0 emojiReceiveDefer=nil frontApp=nil "
        "frontBundle=nil frontTitle=nil giftHitPassthrough=true giftOverlayReady=false menuMinX=1200.0 "
        "menuMinY=560.0 menuCustom=false plumoraID=automation#4242 status=nil");
}

TEST(SharedMenuAutomationSnapshot, AlwaysHoldsThirtyTwoFieldsInOrder)
{
    const QStringList fields = SharedMenuAutomationSnapshot().format().split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 32);
    EXPECT_TRUE(fields.first().startsWith(QStringLiteral("active=")));
    EXPECT_TRUE(fields.last().startsWith(QStringLiteral("status=")));
    for (const QString& field : fields)
        EXPECT_TRUE(field.contains(QLatin1Char('='))) << field.toStdString();
}

TEST(SharedMenuAutomationSnapshot, ValueFormsFollowTheirTables)
{
    struct Case
    {
        const char* name;
        std::function<void(SharedMenuAutomationSnapshot&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"no panel frame", [](auto& values) { values.menuBottomLeft.reset(); },
         "menuMinX=nil menuMinY=nil menuCustom=false"},
        {"a hidden panel with a remembered place",
         [](auto& values) {
             values.menuBottomLeft.reset();
             values.menuCustom = true;
         },
         "menuMinX=nil menuMinY=nil menuCustom=true"},
        {"a panel on a screen to the left",
         [](auto& values) { values.menuBottomLeft = QPointF(-1440, 12.5); },
         "menuMinX=-1440.0 menuMinY=12.5"},
        {"a title with a tab and a line feed",
         [](auto& values) { values.frontTitle = QStringLiteral("Inbox\t(3)\r\n- Mail"); },
         "frontTitle=Inbox (3)  - Mail giftHitPassthrough"},
        {"an empty title prints nothing after its key", [](auto& values) { values.frontTitle = QString(); },
         "frontTitle= giftHitPassthrough"},
        {"a status with blanks", [](auto& values) { values.status = QStringLiteral("Sent a gift to Basil"); },
         "status=Sent a gift to Basil"},
        {"a move to the notch",
         [](auto& values) { values.transition = CompanionPlacementTransitionDirection::toNotch; },
         "transition=Optional(PlumoraApp.CompanionPlacementTransitionDirection.toNotch) route="},
        {"a move back",
         [](auto& values) { values.transition = CompanionPlacementTransitionDirection::fromNotch; },
         "transition=Optional(PlumoraApp.CompanionPlacementTransitionDirection.fromNotch) route="},
        {"a page over the tabs",
         [](auto& values) {
             values.routeIsTab = false;
             values.routePage = QStringLiteral("communityChat");
         },
         "route=communityChat tab=friends"},
        {"a selected chat", [](auto& values) { values.selectedFriend = QStringLiteral("basil#1001"); },
         "selectedFriend=basil#1001 friendUnreadTotal"},
    };
    for (const Case& row : cases) {
        SharedMenuAutomationSnapshot values = openFriendsTab();
        row.change(values);
        EXPECT_TRUE(values.format().contains(QLatin1String(row.expected)))
            << row.name << ": " << values.format().toStdString();
    }
}

TEST(SharedMenuAutomationProfile, IsASignedInUserWithTheFixedFriendID)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const PlumoraUserProfile user = SharedMenuAutomationProfile::profile(now);
    EXPECT_TRUE(user.isAuthenticated);
    EXPECT_EQ(user.displayName, QStringLiteral("Automation"));
    EXPECT_EQ(user.registeredAt, now);
    EXPECT_TRUE(user.email->endsWith(QStringLiteral(".invalid")));
    EXPECT_EQ(user.authProviderID, QStringLiteral("apple"));
    EXPECT_EQ(user.linkedAuthProviderIDs, std::vector<QString>{QStringLiteral("apple")});
    EXPECT_FALSE(user.appAccessGateRecord);
    EXPECT_EQ(canonicalPlumoraID(user), QStringLiteral("automation#4242"));
}

TEST(CanonicalPlumoraID, NeedsBothPartsAndLowerCasesTheName)
{
    struct Case
    {
        const char* name;
        std::optional<QString> username;
        std::optional<int> discriminator;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"a capital letter", QStringLiteral("Automation"), 4242, QStringLiteral("automation#4242")},
        {"a short number is zero-filled", QStringLiteral("automation"), 42,
         QStringLiteral("automation#0042")},
        {"no number", QStringLiteral("automation"), std::nullopt, std::nullopt},
        {"no name", std::nullopt, 4242, std::nullopt},
    };
    for (const Case& row : cases) {
        PlumoraUserProfile user;
        user.plumoraUsername = row.username;
        user.plumoraDiscriminator = row.discriminator;
        EXPECT_EQ(canonicalPlumoraID(user), row.expected) << row.name;
    }
}

} // namespace
} // namespace plumora

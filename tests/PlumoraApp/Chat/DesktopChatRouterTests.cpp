#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "TestSupport/QtPrinters.h"

#include <QSet>
#include <QSignalSpy>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

using Channel = PlumoraCommunityChatChannel;
using Role = DesktopChatBubble::Role;
using Payload = PlumoraMenuDirectChatPayload;

const QDateTime kSent(QDate(2026, 5, 4), QTime(9, 30), Qt::UTC);

DesktopChatAttachment attachmentNamed(const QString& name)
{
    return {QUuid::createUuid(), name, {}, std::nullopt, std::nullopt};
}

// Every part around the router, in memory, recording what it was asked to do.
class FakeChatWorld : public ChatSignedInUser,
                      public DesktopChatRegistrationGate,
                      public ChatAttachmentsFlag,
                      public DesktopChatPendingAttachments,
                      public StatusLine,
                      public DesktopChatCompanionPort,
                      public DesktopChatFriendsPort,
                      public DesktopChatCommunityPort
{
public:
    // Access, account, settings, chat model and status
    std::optional<QString> userProfileID() const override { return profileID; }
    QString userProfileDisplayName() const override { return profileName; }
    bool companionFeaturesUnlocked() const override { return unlocked; }
    void presentRegistrationGate(const QString& message, bool revealMenu,
                                 bool dismissDesktopControls) override
    {
        gates.append(message);
        EXPECT_TRUE(revealMenu);
        EXPECT_FALSE(dismissDesktopControls);
    }
    bool chatAttachmentsEnabled() const override { return attachmentsEnabled; }
    const std::vector<DesktopChatAttachment>& desktopChatAttachments() const override { return attachments; }
    void setDesktopChatAttachments(std::vector<DesktopChatAttachment> value) override
    {
        attachments = std::move(value);
    }
    void setStatusMessage(const QString& message) override { statusMessage = message; }

    // Companion
    QString companionName() const override { return QStringLiteral("Sparky"); }
    QList<DesktopChatBubble> desktopChatBubbles() const override { return companionBubbles; }
    QString desktopChatDraft() const override { return companionDraft; }
    bool desktopConversationPending() const override { return conversationPending; }
    bool realtimeVoiceSessionActive() const override { return voiceActive; }
    bool isChatSessionSendEnabled() const override { return sessionSendEnabled; }
    QCoro::Task<> submitDesktopChat() override
    {
        ++companionSubmits;
        co_return;
    }

    // Friends
    QList<PlumoraMenuFriend> menuFriends() const override { return roster; }
    QList<PlumoraMenuDirectChatMessage> friendMessageHistory(const QString& friendID) const override
    {
        return friendHistory.value(friendID);
    }
    QString friendChatDraft() const override { return friendDraft; }
    void openFriendChat(const QString& friendID) override { friendLog.append("open " + friendID); }
    void sendFriendMessage(const QString& text, const QString& friendID) override
    {
        friendLog.append("send " + friendID + ": " + text);
        friendDraft.clear();
    }

    // Community
    QList<PlumoraCommunityChatMessage> communityChatMessages(Channel channel) const override
    {
        return communityMessages.value(channel);
    }
    QString communityChatDraft() const override { return communityDraft; }
    void setCommunityChatDraft(const QString& draft) override { communityDraft = draft; }
    bool communityChatSending() const override { return communitySending; }
    bool isCommunityChatChannelEnabled(Channel channel) const override
    {
        return enabledChannels.contains(channel);
    }
    QList<Channel> visibleCommunityChatChannels() const override { return visibleChannels; }
    void selectCommunityChatChannel(Channel channel) override { selectedChannel = channel; }
    QCoro::Task<> submitCommunityChatMessage() override
    {
        sentToCommunity.append(communityDraft);
        if (duringCommunitySend)
            duringCommunitySend();
        if (communityDelivers)
            communityDraft.clear();
        co_return;
    }

    DesktopChatRoutingPorts ports()
    {
        return {.user = *this,
                .registrationGate = *this,
                .attachmentsFlag = *this,
                .attachments = *this,
                .status = *this,
                .companion = *this,
                .friends = *this,
                .community = *this};
    }

    std::optional<QString> profileID = QStringLiteral("me-1");
    QString profileName = QStringLiteral("Robin");
    bool unlocked = true;
    bool attachmentsEnabled = true;
    std::vector<DesktopChatAttachment> attachments;
    QStringList gates;
    QString statusMessage;

    QList<DesktopChatBubble> companionBubbles;
    QString companionDraft;
    bool conversationPending = false;
    bool voiceActive = false;
    bool sessionSendEnabled = true;
    int companionSubmits = 0;

    QList<PlumoraMenuFriend> roster{
        {.id = "f-1", .displayName = "Ada", .availability = PlumoraMenuFriendAvailability::online},
        {.id = "f-2", .displayName = "Bo", .availability = PlumoraMenuFriendAvailability::pending}};
    QHash<QString, QList<PlumoraMenuDirectChatMessage>> friendHistory;
    QString friendDraft;
    QStringList friendLog;

    QHash<Channel, QList<PlumoraCommunityChatMessage>> communityMessages;
    QString communityDraft;
    bool communitySending = false;
    QSet<Channel> enabledChannels{Channel::general, Channel::support};
    QList<Channel> visibleChannels{Channel::general, Channel::support};
    std::optional<Channel> selectedChannel;
    bool communityDelivers = true;
    std::function<void()> duringCommunitySend;
    QStringList sentToCommunity;
};

class DesktopChatRouterTest : public ::testing::Test
{
protected:
    void submit() { QCoro::waitFor(router.submitDesktopChatForCurrentTarget()); }

    FakeChatWorld world;
    DesktopChatRouter router{world.ports()};
};

TEST(DesktopChatTargetValue, IdsEqualityAndHashing)
{
    EXPECT_EQ(DesktopChatTarget().id(), "companion");
    EXPECT_EQ(DesktopChatTarget::friendChat("f-1").id(), "friend:f-1");
    EXPECT_EQ(DesktopChatTarget::community(Channel::support).id(), "community:support");
    EXPECT_EQ(DesktopChatTarget::friendChat("f-1"), DesktopChatTarget::friendChat("f-1"));
    EXPECT_NE(DesktopChatTarget::friendChat("f-1"), DesktopChatTarget::friendChat("f-2"));
    EXPECT_NE(DesktopChatTarget::community(Channel::general), DesktopChatTarget::community(Channel::support));
    EXPECT_EQ(DesktopChatTarget::friendChat("f-1").channel(), std::nullopt);
    const QSet<DesktopChatTarget> targets{
        DesktopChatTarget::companion(), DesktopChatTarget::friendChat("f-1"),
        DesktopChatTarget::friendChat("f-1"), DesktopChatTarget::community(Channel::general)};
    EXPECT_EQ(targets.size(), 3);
}

TEST_F(DesktopChatRouterTest, TitlesOfEachTarget)
{
    EXPECT_EQ(router.desktopChatTitle(DesktopChatTarget::companion()), "Sparky");
    EXPECT_EQ(router.desktopChatTitle(DesktopChatTarget::community(Channel::general)), "Global Chat");
    EXPECT_EQ(router.desktopChatTitle(DesktopChatTarget::community(Channel::support)), "Support");
    EXPECT_EQ(router.desktopChatTitle(DesktopChatTarget::friendChat("f-1")), "Ada");
    EXPECT_EQ(router.desktopChatTitle(DesktopChatTarget::friendChat("stranger")), "Friend");
}

TEST_F(DesktopChatRouterTest, TargetChangesAreAnnouncedOnce)
{
    QSignalSpy changed(&router, &DesktopChatRouter::desktopChatTargetChanged);
    router.setDesktopChatTarget(DesktopChatTarget::companion());
    EXPECT_EQ(changed.count(), 0);
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DesktopChatRouterTest, EachTargetEditsItsOwnDraft)
{
    world.companionDraft = "to companion";
    world.friendDraft = "to friends";
    world.communityDraft = "to channels";
    EXPECT_EQ(router.desktopChatCurrentDraft(), "to companion");
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    EXPECT_EQ(router.desktopChatCurrentDraft(), "to friends");
    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::support));
    EXPECT_EQ(router.desktopChatCurrentDraft(), "to channels");
}

TEST_F(DesktopChatRouterTest, CommunityBubblesMarkTheUsersOwnMessages)
{
    const PlumoraCommunityChatMessage mine{
        QUuid::createUuid(), Channel::general, {"me-1", "Robin", {}}, "hi all", kSent};
    const PlumoraCommunityChatMessage theirs{
        QUuid::createUuid(), Channel::general, {"u-9", "Kim", {}}, "hey", kSent};
    const PlumoraCommunityChatMessage sameNameOtherID{
        QUuid::createUuid(), Channel::general, {"u-7", "Robin", {}}, "me too", kSent};
    world.communityMessages[Channel::general] = {mine, theirs, sameNameOtherID};
    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::general));

    const QList<DesktopChatBubble> expected{
        {mine.id, Role::user, "hi all", kSent, DesktopChatBubble::Kind::plain},
        {theirs.id, Role::companion, PlumoraPeerText::shown(u"Kim") + ": " + PlumoraPeerText::shown(u"hey"),
         kSent, DesktopChatBubble::Kind::plain},
        {sameNameOtherID.id, Role::companion,
         PlumoraPeerText::shown(u"Robin") + ": " + PlumoraPeerText::shown(u"me too"), kSent,
         DesktopChatBubble::Kind::plain}};
    EXPECT_EQ(router.desktopChatVisibleBubbles(), expected);

    // Without a profile id, the display name decides.
    world.profileID.reset();
    const auto byName = router.desktopChatVisibleBubbles();
    EXPECT_EQ(byName[0].role, Role::user);
    EXPECT_EQ(byName[1].role, Role::companion);
    EXPECT_EQ(byName[2].role, Role::user);
    EXPECT_EQ(byName[2].text, "me too");

    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::support));
    EXPECT_TRUE(router.desktopChatVisibleBubbles().isEmpty());
}

TEST_F(DesktopChatRouterTest, FriendBubblesSayWhatEachPayloadIs)
{
    using Sender = PlumoraMenuDirectChatMessage::Sender;
    struct Case
    {
        const char* name;
        Payload payload;
        Sender sender;
        QString text;
        Role role;
    };
    const Case cases[] = {
        {"text from me", Payload::Text{"hello"}, Sender::currentUser, "hello", Role::user},
        {"a gift", Payload::GiftSent{"Ada"}, Sender::currentUser, "Sent a gift to Ada \U0001F381",
         Role::user},
        {"an emoji shows its symbol",
         Payload::EmojiDelivery{"Waddlo", *PlumoraFriendEmojiCatalog::emoji("fire")}, Sender::friendUser,
         PlumoraPeerText::shown(u"\U0001F525"), Role::companion},
        {"a help request", Payload::HelpRequest{"Crown"}, Sender::friendUser,
         PlumoraPeerText::shown(u"\U0001F9E9 Needs your help to unlock Crown"), Role::companion},
        {"help accepted, from the system", Payload::HelpAccepted{"Crown"}, Sender::system,
         PlumoraPeerText::shown(u"\U0001F49B On it \u2014 helping unlock Crown"), Role::companion},
        {"a text longer than a friend may send is cut", Payload::Text{QString(5000, u'x')},
         Sender::friendUser,
         PlumoraPeerText::shown(QString(PlumoraV1FriendsContract::messageMaximumLength, u'x'))
             .insert(PlumoraV1FriendsContract::messageMaximumLength + 1, u'\u2026'),
         Role::companion},
    };
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PlumoraMenuDirectChatMessage message{QUuid::createUuid(), row.payload, kSent, row.sender};
        world.friendHistory["f-1"] = {message};
        const QList<DesktopChatBubble> expected{
            {message.id, row.role, row.text, kSent, DesktopChatBubble::Kind::plain}};
        EXPECT_EQ(router.desktopChatVisibleBubbles(), expected);
    }
}

TEST_F(DesktopChatRouterTest, SendEnabledPerTarget)
{
    struct Case
    {
        const char* name;
        DesktopChatTarget target;
        std::function<void(FakeChatWorld&)> setUp;
        bool enabled;
    };
    const auto typed = [](FakeChatWorld& w) { w.companionDraft = w.friendDraft = w.communityDraft = "hi"; };
    const Case cases[] = {
        {"companion with text", DesktopChatTarget::companion(), typed, true},
        {"blank draft, no attachments", DesktopChatTarget::companion(),
         [](FakeChatWorld& w) { w.companionDraft = " \n\u2003"; }, false},
        {"attachments alone", DesktopChatTarget::companion(),
         [](FakeChatWorld& w) { w.attachments = {attachmentNamed("a.png")}; }, true},
        {"attachments while the feature is off", DesktopChatTarget::companion(),
         [](FakeChatWorld& w) {
             w.attachments = {attachmentNamed("a.png")};
             w.attachmentsEnabled = false;
         },
         false},
        {"companion reply pending", DesktopChatTarget::companion(),
         [&](FakeChatWorld& w) {
             typed(w);
             w.conversationPending = true;
         },
         false},
        {"voice session running", DesktopChatTarget::companion(),
         [&](FakeChatWorld& w) {
             typed(w);
             w.voiceActive = true;
         },
         false},
        {"chat session refuses", DesktopChatTarget::companion(),
         [&](FakeChatWorld& w) {
             typed(w);
             w.sessionSendEnabled = false;
         },
         false},
        {"roster friend", DesktopChatTarget::friendChat("f-1"), typed, true},
        {"pending friend", DesktopChatTarget::friendChat("f-2"), typed, false},
        {"friend not on the roster", DesktopChatTarget::friendChat("stranger"), typed, false},
        {"enabled channel", DesktopChatTarget::community(Channel::general), typed, true},
        {"channel not enabled", DesktopChatTarget::community(Channel::support),
         [&](FakeChatWorld& w) {
             typed(w);
             w.enabledChannels = {Channel::general};
         },
         false},
        {"community send in progress", DesktopChatTarget::community(Channel::general),
         [&](FakeChatWorld& w) {
             typed(w);
             w.communitySending = true;
         },
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FakeChatWorld caseWorld;
        row.setUp(caseWorld);
        DesktopChatRouter caseRouter(caseWorld.ports());
        caseRouter.setDesktopChatTarget(row.target);
        EXPECT_EQ(caseRouter.desktopChatCanSendForCurrentTarget(), row.enabled);
    }
}

TEST(DesktopChatComposedMessage, DraftAndAttachmentLines)
{
    const QList<DesktopChatAttachment> files{attachmentNamed("a.png"), attachmentNamed("b.png")};
    EXPECT_EQ(DesktopChatRouter::composedDesktopChatMessage("   ", files, true),
              "\U0001F4CE a.png\n\U0001F4CE b.png");
    EXPECT_EQ(DesktopChatRouter::composedDesktopChatMessage("  hi  ", files, true),
              "hi\n\U0001F4CE a.png\n\U0001F4CE b.png");
    EXPECT_EQ(DesktopChatRouter::composedDesktopChatMessage("   ", files, false), "");
    EXPECT_EQ(DesktopChatRouter::composedDesktopChatMessage(" \U0001F44B\U0001F3FD ", {}, true),
              "\U0001F44B\U0001F3FD");
}

TEST_F(DesktopChatRouterTest, CompanionSubmitGoesToTheChatTurnUnlessVoiceRuns)
{
    world.companionDraft = "hello";
    submit();
    EXPECT_EQ(world.companionSubmits, 1);
    world.voiceActive = true;
    submit();
    EXPECT_EQ(world.companionSubmits, 1);
    EXPECT_TRUE(world.friendLog.isEmpty());
    EXPECT_TRUE(world.sentToCommunity.isEmpty());
}

TEST_F(DesktopChatRouterTest, FriendSubmitOpensTheChatSendsTheComposedTextAndClearsAttachments)
{
    world.friendDraft = "  look  ";
    world.attachments = {attachmentNamed("a.png")};
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    submit();
    EXPECT_EQ(world.friendLog, (QStringList{"open f-1", "send f-1: look\n\U0001F4CE a.png"}));
    EXPECT_TRUE(world.attachments.empty());
    EXPECT_EQ(world.companionSubmits, 0);
}

TEST_F(DesktopChatRouterTest, FriendSubmitRefusals)
{
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    world.friendDraft = "  ";
    world.attachmentsEnabled = false;
    world.attachments = {attachmentNamed("a.png")};
    submit();
    EXPECT_TRUE(world.friendLog.isEmpty());
    EXPECT_EQ(world.attachments.size(), 1u);

    world.friendDraft = "hi";
    world.unlocked = false;
    submit();
    EXPECT_TRUE(world.friendLog.isEmpty());
    EXPECT_EQ(world.gates, QStringList{"Create an account to send direct messages."});
    EXPECT_EQ(world.friendDraft, "hi");
}

TEST_F(DesktopChatRouterTest, CommunitySubmitSendsTheComposedDraftAndClearsAttachments)
{
    world.communityDraft = " hi ";
    world.attachments = {attachmentNamed("a.png")};
    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::support));
    submit();
    EXPECT_EQ(world.selectedChannel, Channel::support);
    EXPECT_EQ(world.sentToCommunity, QStringList{"hi\n\U0001F4CE a.png"});
    EXPECT_TRUE(world.attachments.empty());
    EXPECT_EQ(world.communityDraft, "");
}

TEST_F(DesktopChatRouterTest, AnUndeliveredCommunitySendCanBeRetriedWithoutDoublingAttachmentLines)
{
    world.communityDraft = "hi";
    world.attachments = {attachmentNamed("a.png")};
    world.communityDelivers = false;
    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::general));
    submit();
    EXPECT_EQ(world.communityDraft, "hi");
    EXPECT_EQ(world.attachments.size(), 1u);

    world.communityDelivers = true;
    submit();
    EXPECT_EQ(world.sentToCommunity, (QStringList{"hi\n\U0001F4CE a.png", "hi\n\U0001F4CE a.png"}));
    EXPECT_TRUE(world.attachments.empty());
}

TEST_F(DesktopChatRouterTest, AnAttachmentAddedWhileAChannelSendIsUnderWayStays)
{
    world.communityDraft = "hi";
    world.attachments = {attachmentNamed("a.png")};
    const DesktopChatAttachment later = attachmentNamed("b.png");
    world.duringCommunitySend = [&] { world.attachments.push_back(later); };
    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::general));
    submit();
    EXPECT_EQ(world.sentToCommunity, QStringList{"hi\n\U0001F4CE a.png"});
    ASSERT_EQ(world.attachments.size(), 1u);
    EXPECT_EQ(world.attachments[0].name, "b.png");
}

TEST_F(DesktopChatRouterTest, CommunitySubmitRefusals)
{
    router.setDesktopChatTarget(DesktopChatTarget::community(Channel::support));
    world.communityDraft = "hi";
    world.enabledChannels = {Channel::general};
    submit();
    EXPECT_EQ(world.statusMessage, "Support is not available yet");
    EXPECT_EQ(world.communityDraft, "hi");
    EXPECT_EQ(world.selectedChannel, std::nullopt);

    world.enabledChannels = {Channel::support};
    world.unlocked = false;
    submit();
    EXPECT_EQ(world.gates, QStringList{"Create an account to join Global Chat and Support."});

    world.unlocked = true;
    world.communityDraft = "\n ";
    submit();
    EXPECT_EQ(world.selectedChannel, Channel::support);
    EXPECT_TRUE(world.sentToCommunity.isEmpty());
}

TEST_F(DesktopChatRouterTest, OffersTheCompanionTheAcceptedFriendsAndTheVisibleRoomsOnceEach)
{
    world.roster.append(
        {.id = "f-3", .displayName = "Cy", .availability = PlumoraMenuFriendAvailability::offline});
    world.roster.append(
        {.id = "f-1", .displayName = "Ada again", .availability = PlumoraMenuFriendAvailability::online});
    world.visibleChannels = {Channel::general};
    EXPECT_EQ(router.availableDesktopChatTargets(),
              (QList<DesktopChatTarget>{DesktopChatTarget::companion(), DesktopChatTarget::friendChat("f-1"),
                                        DesktopChatTarget::friendChat("f-3"),
                                        DesktopChatTarget::community(Channel::general)}))
        << "the pending row f-2 and a second f-1 are left out";
    world.roster.clear();
    world.visibleChannels.clear();
    EXPECT_EQ(router.availableDesktopChatTargets(), QList<DesktopChatTarget>{DesktopChatTarget::companion()});
}

TEST_F(DesktopChatRouterTest, SwitchingSaysWhoTheChatIsWithAndRefusesARoomNotEnabled)
{
    router.switchDesktopChatTarget(DesktopChatTarget::community(Channel::general));
    EXPECT_EQ(router.desktopChatTarget(), DesktopChatTarget::community(Channel::general));
    EXPECT_EQ(world.statusMessage, "Chatting with Global Chat");

    world.enabledChannels = {Channel::general};
    router.switchDesktopChatTarget(DesktopChatTarget::community(Channel::support));
    EXPECT_EQ(router.desktopChatTarget(), DesktopChatTarget::community(Channel::general))
        << "the target stays";
    EXPECT_EQ(world.statusMessage, "Support is not available yet");

    router.switchDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    EXPECT_EQ(world.statusMessage, "Chatting with Ada");
    EXPECT_EQ(world.friendLog, QStringList{"open f-1"}) << "the friend's chat opens with it";
    router.switchDesktopChatTarget(DesktopChatTarget::companion());
    EXPECT_EQ(world.statusMessage, "Chatting with Sparky");
    EXPECT_EQ(world.friendLog, QStringList{"open f-1"});
}

// What the nook's title chip lists and picks: the offered targets under their titles.
TEST_F(DesktopChatRouterTest, TheNooksChoicesAreTheOfferedTargetsAndAPickSwitchesToOne)
{
    world.visibleChannels = {Channel::general};
    using Choices = QList<std::pair<QString, QString>>;
    EXPECT_EQ(
        router.desktopChatTargetChoices(),
        (Choices{{"companion", "Sparky"}, {"friend:f-1", "Ada"}, {"community:general", "Global Chat"}}));

    router.chooseDesktopChatTarget("friend:f-1");
    EXPECT_EQ(router.desktopChatTarget(), DesktopChatTarget::friendChat("f-1"));
    EXPECT_EQ(router.desktopChatCurrentTitle(), "Ada");
    EXPECT_EQ(world.friendLog, QStringList{"open f-1"});

    router.chooseDesktopChatTarget("friend:f-2");
    router.chooseDesktopChatTarget("community:support");
    EXPECT_EQ(router.desktopChatTarget(), DesktopChatTarget::friendChat("f-1"))
        << "a pending friend and a hidden room are not offered, so not chosen";
}

// The nook reads the shown target again when it changes, and when the current friend's
// transcript does; another friend's transcript leaves it be.
TEST_F(DesktopChatRouterTest, TheShownTargetChangesWithTheTargetAndTheCurrentFriendsTranscript)
{
    QSignalSpy shown(&router, &DesktopChatShownTarget::shownTargetChanged);
    router.friendMessageHistoryChanged("f-1");
    EXPECT_EQ(shown.count(), 0) << "the companion's chat shows no friend's transcript";

    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    EXPECT_EQ(shown.count(), 1);
    router.setDesktopChatTarget(DesktopChatTarget::friendChat("f-1"));
    EXPECT_EQ(shown.count(), 1);

    router.friendMessageHistoryChanged("f-3");
    EXPECT_EQ(shown.count(), 1);
    router.friendMessageHistoryChanged("f-1");
    EXPECT_EQ(shown.count(), 2);
}

} // namespace
} // namespace plumora

#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A community channel seen from the desktop chat; the other targets stay empty.
class CommunityChannelWorld : public ChatSignedInUser,
                              public DesktopChatRegistrationGate,
                              public ChatAttachmentsFlag,
                              public DesktopChatPendingAttachments,
                              public StatusLine,
                              public DesktopChatCompanionPort,
                              public DesktopChatFriendsPort,
                              public DesktopChatCommunityPort
{
public:
    std::optional<QString> userProfileID() const override { return profileID; }
    QString userProfileDisplayName() const override { return QStringLiteral("Robin"); }
    bool companionFeaturesUnlocked() const override { return true; }
    void presentRegistrationGate(const QString&, bool, bool) override {}
    bool chatAttachmentsEnabled() const override { return false; }
    const std::vector<DesktopChatAttachment>& desktopChatAttachments() const override { return attachments; }
    void setDesktopChatAttachments(std::vector<DesktopChatAttachment>) override {}
    void setStatusMessage(const QString&) override {}

    QString companionName() const override { return QStringLiteral("Sparky"); }
    QList<DesktopChatBubble> desktopChatBubbles() const override { return {}; }
    QString desktopChatDraft() const override { return {}; }
    bool desktopConversationPending() const override { return false; }
    bool realtimeVoiceSessionActive() const override { return false; }
    bool isChatSessionSendEnabled() const override { return true; }
    QCoro::Task<> submitDesktopChat() override { co_return; }

    QList<PlumoraMenuFriend> menuFriends() const override { return {}; }
    QList<PlumoraMenuDirectChatMessage> friendMessageHistory(const QString&) const override { return {}; }
    QString friendChatDraft() const override { return {}; }
    void openFriendChat(const QString&) override {}
    void sendFriendMessage(const QString&, const QString&) override {}

    QList<PlumoraCommunityChatMessage> communityChatMessages(PlumoraCommunityChatChannel) const override
    {
        return messages;
    }
    QString communityChatDraft() const override { return {}; }
    void setCommunityChatDraft(const QString&) override {}
    bool communityChatSending() const override { return false; }
    bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel) const override { return true; }
    QList<PlumoraCommunityChatChannel> visibleCommunityChatChannels() const override
    {
        return {PlumoraCommunityChatChannel::general, PlumoraCommunityChatChannel::support};
    }
    void selectCommunityChatChannel(PlumoraCommunityChatChannel) override {}
    QCoro::Task<> submitCommunityChatMessage() override { co_return; }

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

    std::optional<QString> profileID;
    std::vector<DesktopChatAttachment> attachments;
    QList<PlumoraCommunityChatMessage> messages;
};

PlumoraCommunityChatMessage posted(const QString& authorID, const QString& name, const QString& body)
{
    return {QUuid::createUuid(),
            PlumoraCommunityChatChannel::general,
            {authorID, name, std::nullopt},
            body,
            QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)};
}

// Somebody else's line: their name and words as peer text is shown.
QString theirLine(const char* name, const char* body)
{
    return PlumoraPeerText::shown(QString::fromUtf8(name)) + QStringLiteral(": ") +
           PlumoraPeerText::shown(QString::fromUtf8(body));
}

struct OwnerCase
{
    const char* name;
    std::optional<QString> profileID;
    QString authorID;
    QString authorName;
    DesktopChatBubble::Role role;
    QString text;
};

class CommunityBubbles : public ::testing::TestWithParam<OwnerCase>
{
};

TEST_P(CommunityBubbles, ShowOwnMessagesPlainAndOthersWithTheirName)
{
    const OwnerCase& row = GetParam();
    CommunityChannelWorld world;
    world.profileID = row.profileID;
    world.messages = {posted(row.authorID, row.authorName, QStringLiteral("hi all"))};
    DesktopChatRouter router(world.ports());
    router.setDesktopChatTarget(DesktopChatTarget::community(PlumoraCommunityChatChannel::general));

    const QList<DesktopChatBubble> bubbles = router.desktopChatVisibleBubbles();

    ASSERT_EQ(bubbles.size(), 1);
    EXPECT_EQ(bubbles.first().role, row.role);
    EXPECT_EQ(bubbles.first().text, row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommunityBubbles,
    ::testing::Values(
        // The backend's author id is lower case, the profile's upper case: still the same user.
        OwnerCase{"ownMessageAcrossLetterCase", QStringLiteral("A1B2C3D4-0000-4000-8000-00000000000F"),
                  QStringLiteral("a1b2c3d4-0000-4000-8000-00000000000f"), QStringLiteral("Robin"),
                  DesktopChatBubble::Role::user, QStringLiteral("hi all")},
        OwnerCase{"anotherUsersMessage", QStringLiteral("A1B2C3D4-0000-4000-8000-00000000000F"),
                  QStringLiteral("b1b2c3d4-0000-4000-8000-00000000000f"), QStringLiteral("Ada"),
                  DesktopChatBubble::Role::companion, theirLine("Ada", "hi all")},
        OwnerCase{"signedOutMatchesByName", std::nullopt, QStringLiteral("x"), QStringLiteral("Robin"),
                  DesktopChatBubble::Role::user, QStringLiteral("hi all")},
        OwnerCase{"idsThatAreNoUuidsCompareAsText", QStringLiteral("me-1"), QStringLiteral("ME-1"),
                  QStringLiteral("Ada"), DesktopChatBubble::Role::companion, theirLine("Ada", "hi all")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

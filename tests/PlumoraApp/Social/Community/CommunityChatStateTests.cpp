#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using A = PlumoraFeatureAvailability;

PlumoraCommunityChatMessage supportMessage(const char* body)
{
    return {.id = QUuid::createUuid(),
            .channel = PlumoraCommunityChatChannel::support,
            .author = {.id = QStringLiteral("u2"), .displayName = QStringLiteral("Grace")},
            .body = QString::fromUtf8(body),
            .createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)};
}

class CommunityChatState : public ::testing::Test
{
protected:
    CommunityChatState()
        : defaults(UserDefaults::inMemory()),
          settings({.defaults = *defaults, .featureFlags = flags(A::enabled, A::enabled)}),
          access(signedIn(), false, QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC), QLocale::c()),
          chat({.access = access, .settings = settings})
    {
    }

    static PlumoraFeatureFlags flags(A general, A support)
    {
        PlumoraFeatureFlags result;
        result.globalChat = general;
        result.supportChat = support;
        return result;
    }
    static PlumoraUserProfile signedIn()
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.displayName = QStringLiteral("Ada");
        return profile;
    }

    std::unique_ptr<UserDefaults> defaults;
    AppSettingsModel settings;
    AccessModel access;
    CommunityChatStateModel chat;
};

TEST_F(CommunityChatState, StartsOnGeneralWithBothChannelsEmpty)
{
    EXPECT_EQ(chat.communityChatSelectedChannel(), PlumoraCommunityChatChannel::general);
    ASSERT_EQ(chat.communityChatMessagesByChannel().size(), 2u);
    EXPECT_TRUE(chat.communityChatMessagesByChannel().at(PlumoraCommunityChatChannel::support).isEmpty());
    EXPECT_TRUE(chat.selectedCommunityChatMessages().isEmpty());
}

TEST_F(CommunityChatState, AHiddenChannelShowsNothingAndAReadOnlyOneCannotSend)
{
    const QList<PlumoraCommunityChatMessage> stored{supportMessage("hello")};
    chat.setCommunityChatMessagesByChannel({{PlumoraCommunityChatChannel::support, stored}});
    chat.setCommunityChatSelectedChannel(PlumoraCommunityChatChannel::support);
    chat.setCommunityChatDraft(QStringLiteral("hi"));

    settings.setFeatureFlags(flags(A::enabled, A::off));
    EXPECT_TRUE(chat.selectedCommunityChatMessages().isEmpty());
    EXPECT_FALSE(chat.communityChatCanSend());

    settings.setFeatureFlags(flags(A::enabled, A::visibleDisabled));
    EXPECT_EQ(chat.selectedCommunityChatMessages(), stored);
    EXPECT_FALSE(chat.communityChatCanSend());

    settings.setFeatureFlags(flags(A::off, A::enabled));
    EXPECT_EQ(chat.selectedCommunityChatMessages(), stored);
    EXPECT_TRUE(chat.communityChatCanSend());
}

TEST_F(CommunityChatState, SendsOnlyASignedInNonBlankDraftOneAtATime)
{
    QSignalSpy canSend(&chat, &CommunityChatStateModel::communityChatCanSendChanged);
    chat.setCommunityChatDraft(QStringLiteral(" \n\t "));
    EXPECT_FALSE(chat.communityChatCanSend());
    chat.setCommunityChatDraft(QStringLiteral("\n.\n"));
    EXPECT_TRUE(chat.communityChatCanSend());
    EXPECT_EQ(canSend.count(), 1);

    chat.setCommunityChatSending(true);
    EXPECT_FALSE(chat.communityChatCanSend());
    chat.setCommunityChatSending(false);
    EXPECT_TRUE(chat.communityChatCanSend());

    access.setUserProfile(PlumoraUserProfile::guest());
    EXPECT_FALSE(chat.communityChatCanSend()) << "a guest never sends";
    EXPECT_EQ(canSend.count(), 4);
}

} // namespace
} // namespace plumora::testing

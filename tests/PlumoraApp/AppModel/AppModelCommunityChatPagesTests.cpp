// The community chat's ways in in the built model: the friends route's page holds the footer whose
// tiles open the rooms through the friends controller and the community part; the community chat
// route shows its page over the chat's state.
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/CommunityChat/CommunityChatPageModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsFooterModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class CommunityChatPages : public AppModelTestEnvironment
{
protected:
    void build(PlumoraFeatureAvailability globalChat, PlumoraFeatureAvailability supportChat)
    {
        configuration.featureFlags.globalChat = globalChat;
        configuration.featureFlags.supportChat = supportChat;
        model = std::make_unique<AppModel>(environment());
    }
    void signIn()
    {
        PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }
    template <typename Part> Part* pageModel(const char* route) const
    {
        MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
        return qobject_cast<Part*>(pages.pageModel(pages.pageUrl(QString::fromLatin1(route))));
    }
    FriendsFooterModel& footer() const { return *pageModel<FriendsPageModel>("friends")->footer(); }
    MenuRoutingModel& menu() const { return *model->menuParts().menu; }
    QString status() const { return model->settingsParts().status->statusMessage(); }

    std::unique_ptr<AppModel> model;
};

using F = PlumoraFeatureAvailability;

TEST_F(CommunityChatPages, BothRoutesHaveTheirPages)
{
    build(F::enabled, F::enabled);
    EXPECT_NE(pageModel<FriendsPageModel>("friends"), nullptr);
    EXPECT_NE(pageModel<CommunityChatPageModel>("communityChat"), nullptr);
}

TEST_F(CommunityChatPages, TheFooterShowsATilePerRoomWhoseFeatureIsNotOff)
{
    struct Case
    {
        F global, support;
        bool globalShown, supportShown, footerShown;
    };
    for (const Case& c :
         {Case{F::enabled, F::enabled, true, true, true}, Case{F::off, F::enabled, false, true, true},
          Case{F::enabled, F::off, true, false, true}, Case{F::visibleDisabled, F::off, true, false, true},
          Case{F::off, F::off, false, false, false}}) {
        build(c.global, c.support);
        EXPECT_EQ(footer().globalChatShown(), c.globalShown);
        EXPECT_EQ(footer().supportShown(), c.supportShown);
        EXPECT_EQ(footer().footerShown(), c.footerShown);
    }
}

TEST_F(CommunityChatPages, ATileOpensTheRoomOnTheCommunityChatRoute)
{
    build(F::enabled, F::visibleDisabled);
    signIn();
    footer().openCommunityChat(QStringLiteral("support"));
    EXPECT_TRUE(menu().communityChatPresented()) << "a shown but disabled room opens like an enabled one";
    EXPECT_EQ(menu().activeMenuRoute().name(), "communityChat");
    EXPECT_EQ(status(), "Opening community chat");
    CommunityChatPageModel& page = *pageModel<CommunityChatPageModel>("communityChat");
    EXPECT_EQ(page.selectedChannel(), "support");
    EXPECT_EQ(page.emptyTitle(), "Support is ready for real questions.");

    // On the page already shown, the other tile switches the room and says so.
    footer().openCommunityChat(QStringLiteral("general"));
    EXPECT_TRUE(menu().communityChatPresented());
    EXPECT_EQ(page.selectedChannel(), "general");
    EXPECT_TRUE(page.statusLine().startsWith(QStringLiteral("Browsing Global Chat")) ||
                page.statusLine().startsWith(QStringLiteral("Live in Global Chat")))
        << page.statusLine().toStdString();

    // The way back clears a stale tab hover first; the tab rules then decide where it goes.
    menu().surfaceState()->setHoveredTab(PlumoraMenuTab::home);
    page.goBackToFriends();
    EXPECT_EQ(menu().surfaceState()->hoveredTab(), std::nullopt);
}

TEST_F(CommunityChatPages, ARoomWhoseFeatureIsOffIsNotAvailable)
{
    build(F::enabled, F::off);
    signIn();
    model->socialSubsystemParts().friends->friends->openCommunityChat(PlumoraCommunityChatChannel::support);
    EXPECT_FALSE(menu().communityChatPresented());
    EXPECT_EQ(status(), "Support is not available yet");
}

TEST_F(CommunityChatPages, AGuestsTileOpensNoRoom)
{
    build(F::enabled, F::enabled);
    footer().openCommunityChat(QStringLiteral("general"));
    EXPECT_FALSE(menu().communityChatPresented());
}

} // namespace
} // namespace plumora::testing

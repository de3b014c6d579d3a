// The friends page's footer in the real panel, offscreen, over the built model: a tile per room
// whose feature is not off, the divider only with a tile, and a shown but disabled room opening
// like an enabled one.
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shop/WardrobeFixture.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kFooterMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

class FriendsFooterView : public AppModelTestEnvironment
{
protected:
    void show(PlumoraFeatureAvailability globalChat, PlumoraFeatureAvailability supportChat)
    {
        configuration.featureFlags.globalChat = globalChat;
        configuration.featureFlags.supportChat = supportChat;
        model = std::make_unique<AppModel>(environment());
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        // The friends tab shows once there is a companion.
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        scene.setPacks({pack});
        scene.setSelectedPack(pack);
        view = std::make_unique<QmlViewHelper>();
        ASSERT_TRUE(view->load(kFooterMenuSurface,
                               {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                                {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                               {448, 700}));
        model->menuParts().menu->selectMenuTab("friends");
        ASSERT_TRUE(view->waitFor([&] { return shown("friendsPage") != nullptr; }))
            << view->warnings().join('\n').toStdString();
        auto* stack = view->findItem<QQuickItem>("pageStack");
        ASSERT_TRUE(view->waitFor([&] { return !stack->property("busy").toBool(); }));
    }
    // The item of that name on the page shown (not the surface's measuring copy).
    QQuickItem* shown(const QString& name) const
    {
        auto* stack = view->findItem<QQuickItem>("pageStack");
        QQuickItem* page = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        for (QQuickItem* item : view->findItems(name))
            if (page && (page == item || page->isAncestorOf(item)) && item->isVisible())
                return item;
        return nullptr;
    }

    CompanionPack pack = fixturePack(fixturePath(QStringLiteral("packs/collection")));
    std::unique_ptr<AppModel> model;
    std::unique_ptr<QmlViewHelper> view;
};

using F = PlumoraFeatureAvailability;

TEST_F(FriendsFooterView, ShowsATilePerRoomWhoseFeatureIsNotOffAndTheDividerOnlyWithOne)
{
    struct Case
    {
        F global, support;
        bool globalShown, supportShown, dividerShown;
    };
    for (const Case& c :
         {Case{F::enabled, F::enabled, true, true, true}, Case{F::off, F::enabled, false, true, true},
          Case{F::visibleDisabled, F::off, true, false, true}, Case{F::off, F::off, false, false, false}}) {
        ASSERT_NO_FATAL_FAILURE(show(c.global, c.support));
        EXPECT_EQ(shown("friendsGlobalChatTile") != nullptr, c.globalShown);
        EXPECT_EQ(shown("friendsSupportTile") != nullptr, c.supportShown);
        EXPECT_EQ(shown("friendsFooterDivider") != nullptr, c.dividerShown);
        EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
    }
}

TEST_F(FriendsFooterView, AShownButDisabledRoomsTileOpensItLikeAnEnabledOne)
{
    ASSERT_NO_FATAL_FAILURE(show(F::visibleDisabled, F::off));
    QQuickItem* tile = shown("friendsGlobalChatTile");
    ASSERT_NE(tile, nullptr);
    view->clickItem(*tile);
    EXPECT_TRUE(view->waitFor([&] { return model->menuParts().menu->communityChatPresented(); }));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), "Opening community chat");
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/QtPrinters.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The hub's hand-overs between the access part, the menu's routing and start-up.
using AppModelMenuWiring = AppModelTestEnvironment;

TEST_F(AppModelMenuWiring, StartUpForAGuestReturnsAHiddenTabToHome)
{
    AppModel model(environment());
    model.menu()->forceActiveMenuTab(PlumoraMenuTab::inventory);
    ASSERT_FALSE(model.access()->companionFeaturesUnlocked());

    model.lifecycle().bootstrap();

    EXPECT_EQ(model.menu()->activeMenuTab(), PlumoraMenuTab::home);
}

TEST_F(AppModelMenuWiring, TheDeveloperTabFollowsTheLaunchArguments)
{
    EXPECT_FALSE(AppModel(environment()).menu()->devTabEnabled());
    EXPECT_TRUE(AppModel(environment({QStringLiteral("fablewisp"), QStringLiteral("--dev")}))
                    .menu()
                    ->devTabEnabled());
}

TEST_F(AppModelMenuWiring, ViewsFollowTheRouteAndTheLock)
{
    AppModel model(environment());
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Plumora.AppModel\nItem {\n"
                      "    required property AppModel model\n"
                      "    property string route: model.menu.activeMenuRoute\n"
                      "    property bool unlocked: model.access.companionFeaturesUnlocked\n}\n",
                      QUrl());
    std::unique_ptr<QObject> item(
        component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(item->property("route"), QVariant("home"));
    EXPECT_EQ(item->property("unlocked"), QVariant(false));

    model.menu()->setReleaseNotesPresented(true);
    EXPECT_EQ(item->property("route"), QVariant("releaseNotes"));
    model.access()->setUserProfile({.displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    model.access()->setAppAccessState(PlumoraAppAccessState::disabled());
    EXPECT_EQ(item->property("unlocked"), QVariant(true));
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "TestSupport/QmlViewHelper.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

// The panel of the production composition, offscreen, for a signed-in user with two companions
// of which the first is active.
class HomePageView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        scene.setPacks({pebblePack(), zuvaPack()});
        scene.setCompanionRoster({pebblePack(), zuvaPack()});
        scene.setSelectedPack(pebblePack());
        ASSERT_TRUE(view.load(kMenuSurface,
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                              {448, 760}));
        ASSERT_NE(view.findItem("companionHomePage"), nullptr);
    }

    QString text(const char* name) const { return view.findItem(name)->property("text").toString(); }
    bool shows(const char* name) const
    {
        QQuickItem* item = view.findItem(name);
        return item && item->isVisible();
    }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(HomePageView, HomeShowsTheCompanionItsLevelBothPillsAndTheActions)
{
    EXPECT_EQ(text("homeCompanionName"), QStringLiteral("Pebble"));
    EXPECT_EQ(text("homeCompanionLevel"), QStringLiteral("Lv 1"));
    EXPECT_TRUE(shows("homeStreakPill"));
    EXPECT_TRUE(shows("homeTokenPill"));
    EXPECT_TRUE(shows("homeActions"));
    EXPECT_TRUE(shows("homeChatButton"));
    // The voice agent is off in this composition: no button stands for it.
    EXPECT_FALSE(shows("homeTalkButton"));
    EXPECT_TRUE(shows("homeNookButton"));
    EXPECT_TRUE(shows("homeSwitcherButton"));
    EXPECT_FALSE(shows("homeSwitcherGrid"));
    EXPECT_FALSE(shows("homeUpdateBanner"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(HomePageView, TheOpenSwitcherReplacesTheActionsWithTheRoster)
{
    model->menuPagesSubsystemParts().home->homeCard->toggleSwitcher();

    ASSERT_TRUE(view.waitFor([&] { return shows("homeSwitcherGrid"); }));
    EXPECT_EQ(text("homeHeaderTitle"), QStringLiteral("Switch Companion"));
    EXPECT_FALSE(shows("homeActions"));
    EXPECT_FALSE(shows("homeCompanionName"));
    EXPECT_NE(view.findItem("switcherTile_pebble"), nullptr);
    EXPECT_NE(view.findItem("switcherTile_zuva"), nullptr);
    // Pebble is a Snugglet, Zuva is Capyfun's.
    EXPECT_NE(view.findItem("switcherSection_Snugglets"), nullptr);
    EXPECT_NE(view.findItem("switcherSection_Capyfun"), nullptr);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(HomePageView, ADownloadedUpdateShowsTheRestartBanner)
{
    model->settingsParts().status->applyUpdateAvailability(
        PlumoraUpdateAvailability::readyToInstall(QStringLiteral("2.4.0")));

    ASSERT_TRUE(view.waitFor([&] { return shows("homeUpdateBanner"); }));
    EXPECT_EQ(text("homeUpdateBannerText"), QStringLiteral("Restart to update · 2.4.0"));

    model->settingsParts().status->applyUpdateAvailability(
        PlumoraUpdateAvailability::available(QStringLiteral("2.5.0")));
    EXPECT_FALSE(shows("homeUpdateBanner"));
}

} // namespace
} // namespace plumora::testing

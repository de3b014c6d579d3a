// The quests page in the built model: the quests route shows the daily card over the quests
// part's presentation, the tab shows with a companion and quests "enabled", and the card follows
// the presentation as the signed-in user's day is built.
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuTabBarModel.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class QuestsPageConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        configuration.featureFlags.questRewardBundle = PlumoraFeatureAvailability::enabled;
        model = std::make_unique<AppModel>(environment());
    }
    void signInWithACompanion()
    {
        PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        const QString folder = buildPath(QStringLiteral("resources/CompanionPacks/Mochi"));
        QFile manifest(folder + QStringLiteral("/manifest.json"));
        ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
        const CompanionPack pack(CompanionPackManifest::decode(manifest.readAll()),
                                 CompanionPackSource::bundled, QUrl::fromLocalFile(folder));
        model->companionParts().companionScene->setPacks({pack});
        model->companionParts().companionSelection->setSelectedPack(pack, std::nullopt, true);
    }
    bool tabBarHas(PlumoraMenuTab tab) const
    {
        return model->menuParts().menuHeader->tabBar()->tabs().contains(tab);
    }
    DailyQuestsCardModel& card() const { return *model->menuPagesSubsystemParts().quests->card; }

    std::unique_ptr<AppModel> model;
};

TEST_F(QuestsPageConnections, TheQuestsRouteShowsTheCardOverThePresentation)
{
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    const QUrl page = pages.pageUrl(QStringLiteral("quests"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(pages.pageModel(page), &card());
    EXPECT_EQ(card().dailyContent(), "guidance") << "a guest reads the locked texts";
    EXPECT_EQ(card().dailyTitle(),
              model->rewardsSubsystemParts().rewards->questsSurface->presentation().daily.title);
}

TEST_F(QuestsPageConnections, TheTabShowsWithACompanionAndTheDayFillsTheCard)
{
    EXPECT_FALSE(tabBarHas(PlumoraMenuTab::quests));
    ASSERT_NO_FATAL_FAILURE(signInWithACompanion());
    ASSERT_TRUE(waitUntil([&] { return tabBarHas(PlumoraMenuTab::quests); }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitUntil([&] { return card().dailyContent() == "quests"; }, std::chrono::seconds(10)))
        << card().dailyContent().toStdString();
    EXPECT_EQ(card().centredDay(), 1) << "the first day of the journey";
    EXPECT_EQ(card().rows().size(),
              model->rewardsSubsystemParts().rewards->questsSurface->presentation().daily.missions.size());
    EXPECT_TRUE(card().balanceShown());
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuTabBarModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"

#include <QFileInfo>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

// The model as the program builds it, over the local backend: the account's connections to the
// companion, the tray's list, the panel's tabs and the per-user state, as a person meets them.
class AccountConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        backend.addUser(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword));
        readTestPacks();
    }

    // A chosen companion's scenes load on a worker; the model goes only once they are in.
    void TearDown() override
    {
        if (model) {
            EXPECT_TRUE(waitUntil(
                [this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                std::chrono::seconds(20)));
        }
    }

    BackendConfiguration backendConfiguration() const
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        return configuration;
    }

    void build()
    {
        AppModelEnvironment env = environment();
        env.backendClients = &clients;
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
    }

    // The packs start-up would have loaded, and no companion on the desktop (the guest's state).
    void offerPacks()
    {
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
    }

    void signInThroughThePanel()
    {
        // The sign-in has run every step (the chat history's among them) once it says so.
        ASSERT_NO_FATAL_FAILURE(testing::signInThroughThePanel(*model, kAdaEmail, kAdaPassword));
        ASSERT_NE(model->companionParts().companionScene->selectedPack(), nullptr);
    }

    QString selectedPackID() const
    {
        const CompanionPack* pack = model->companionParts().companionScene->selectedPack();
        return pack ? pack->id() : QString();
    }

    // The ids the tray's "Companion" submenu ticks.
    std::vector<QString> tickedInTray() const
    {
        std::vector<QString> ticked;
        for (const auto& choice : model->companionLifecycleParts().companionActivation->companionChoices())
            if (choice.active)
                ticked.push_back(choice.companionID);
        return ticked;
    }

    bool tabBarHas(PlumoraMenuTab tab) const
    {
        return model->menuParts().menuHeader->tabBar()->tabs().contains(tab);
    }

    // A second installation signs in to the same account and signs out everywhere, so this
    // one's refresh is refused at its next use.
    void signOutEverywhereElse()
    {
        VirtualClock otherClock;
        PlumoraSupabaseClientFactory other(backendConfiguration(), network, otherClock);
        const auto device = other.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
        waitForTaskResult(
            device->signInWithPassword(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword)));
        QCoro::waitFor(device->signOut(BackendSignOutScope::global));
    }

    // Some part's request once the access token is due: it needs a refresh.
    void requestNeedingARefresh()
    {
        backend.expireAccessTokens();
        auto select = model->stateParts()
                          .backendClients.client(BackendAdapter::profile)
                          ->select(QStringLiteral("profiles"), {});
        try {
            waitForTaskResult(std::move(select));
        } catch (const std::exception&) {
        }
    }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    PlumoraSupabaseClientFactory clients{backendConfiguration(), network, clock};
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<AppModel> model;
};

TEST_F(AccountConnections, SigningInShowsTheFirstEnabledCompanionTicksItInTheTrayAndAddsItsTabs)
{
    build();
    offerPacks();
    ASSERT_EQ(model->companionParts().companionScene->selectedPack(), nullptr);
    EXPECT_FALSE(tabBarHas(PlumoraMenuTab::inventory));

    signInThroughThePanel();

    EXPECT_EQ(selectedPackID(), QStringLiteral("zuva"));
    EXPECT_EQ(tickedInTray(), std::vector<QString>{QStringLiteral("zuva")});
    EXPECT_TRUE(tabBarHas(PlumoraMenuTab::inventory));
}

TEST_F(AccountConnections, SigningInShowsTheStoredCompanion)
{
    defaults->setString(QString::fromLatin1(CompanionPackSelection::selectedPackIDKey),
                        QStringLiteral("pebble"));
    build();
    offerPacks();

    signInThroughThePanel();

    EXPECT_EQ(selectedPackID(), QStringLiteral("pebble"));
    EXPECT_EQ(tickedInTray(), std::vector<QString>{QStringLiteral("pebble")});
}

// The next launch with the session restored: start-up shows the account and its companion.
TEST_F(AccountConnections, ARestoredSessionShowsTheCompanionAtLaunch)
{
    const auto signedIn = clients.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    waitForTaskResult(
        signedIn->signInWithPassword(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword)));
    build();

    model->lifecycle().bootstrap();
    // Start-up's task ends once the account is applied in full.
    ASSERT_TRUE(waitUntil([this] { return !model->lifecycle().bootstrapTask().isRunning(); }));

    ASSERT_TRUE(model->stateParts().access->companionFeaturesUnlocked());
    ASSERT_FALSE(selectedPackID().isEmpty());
    EXPECT_EQ(tickedInTray(), std::vector<QString>{selectedPackID()});
    EXPECT_TRUE(tabBarHas(PlumoraMenuTab::inventory));
}

// The backend refuses the refresh: the whole program goes to the guest state, and signing in
// again brings everything back.
TEST_F(AccountConnections, ARefusedRefreshTakesEveryPartToTheGuestState)
{
    build();
    offerPacks();
    signInThroughThePanel();
    const std::optional<QString> signedInKey = model->stateParts().userState->stateUserKey();
    ASSERT_TRUE(signedInKey);

    signOutEverywhereElse();
    requestNeedingARefresh();

    ASSERT_TRUE(waitUntil([this] { return !model->stateParts().access->userProfile().isAuthenticated; }));
    EXPECT_TRUE(waitUntil([this] {
        return model->companionParts().companionScene->selectedPack() == nullptr;
    })) << "the companion leaves";
    EXPECT_TRUE(tickedInTray().empty());
    EXPECT_FALSE(tabBarHas(PlumoraMenuTab::inventory));
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::settings)
        << "the panel shows the sign-in page";
    EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(),
              QStringLiteral("Your sign-in has ended. Sign in again."));
    EXPECT_NE(model->stateParts().userState->stateUserKey(), signedInKey) << "the per-user state is unloaded";

    signInThroughThePanel();
    EXPECT_TRUE(model->stateParts().access->companionFeaturesUnlocked());
    EXPECT_EQ(model->stateParts().userState->stateUserKey(), signedInKey);
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QFileInfo>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

const QString companionTable = QStringLiteral("user_companion_v1_state");
const QString companionPath = QStringLiteral("/rest/v1/user_companion_v1_state");
const QString accountPath = QStringLiteral("/rest/v1/user_account_v1_state");

// The model as the program builds it, over the local backend: what reaches the progression sync
// when an account arrives or leaves and when the per-user state changes.
class ProgressionSyncConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        adaId = backend.addUser(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword));
        readTestPacks();
        BackendConfiguration backendConfiguration;
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        build();
    }

    void build()
    {
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
    }

    void TearDown() override
    {
        EXPECT_TRUE(
            waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                      std::chrono::seconds(20)));
    }

    // The sign-out's request takes no time on the clock; the companion's exit does.
    void signOutThroughTheAccount()
    {
        model->accountParts().account->signOutProfile();
        ASSERT_TRUE(waitUntil([this] { return !backendSession().tokens(); }));
        ASSERT_TRUE(waitUntil([this] {
            clock.advance(std::chrono::milliseconds(10));
            return !model->stateParts().access->userProfile().isAuthenticated;
        }));
    }

    void signInThroughThePanel() { testing::signInThroughThePanel(*model, kAdaEmail, kAdaPassword); }
    std::size_t upserts(const QString& path) const
    {
        std::size_t count = 0;
        for (const RecordedRequest& request : backend.requestsTo(path))
            count += request.method == "POST";
        return count;
    }
    void raisePebbleTo(qint64 level)
    {
        userState().updateCompanionProgressionState(
            QStringLiteral("pebble"), [level](auto& progression) { progression.level = level; });
    }

    UserStateModel& userState() { return *model->stateParts().userState; }
    BackendSession& backendSession()
    {
        return model->stateParts().backendClients.client(BackendAdapter::progressionSync)->session();
    }
    ProgressionSync& sync() { return *model->progressionSyncParts().sync; }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<AppModel> model;
    QString adaId;
};

TEST_F(ProgressionSyncConnections, AChangeReachesTheBackendOnceItsBurstHasBeenQuiet)
{
    signInThroughThePanel();
    ASSERT_TRUE(waitUntil([this] { return !sync().initialSyncRunning(); }));
    raisePebbleTo(3);
    clock.advance(ProgressionSync::pushDebounce - std::chrono::milliseconds(1));
    EXPECT_EQ(upserts(companionPath), 0u);

    clock.advance(std::chrono::milliseconds(1));

    ASSERT_TRUE(waitUntil([this] { return backend.rows(companionTable).size() == 1; }));
    const Json row = backend.rows(companionTable).front();
    EXPECT_EQ(row.at("companion_id"), "pebble");
    EXPECT_EQ(row.at("progression_state").at("level"), 3);
    ASSERT_TRUE(waitUntil([this] {
        return userState().companionV1StateModifiedAt(*userState().stateUserKey(),
                                                      QStringLiteral("pebble")) ==
               QDateTime::fromString(
                   QString::fromStdString(backend.rows(companionTable).front().at("updated_at")),
                   Qt::ISODateWithMs);
    }));
}

TEST_F(ProgressionSyncConnections, SigningOutWithinTheQuietPeriodSendsNothing)
{
    signInThroughThePanel();
    ASSERT_TRUE(waitUntil([this] { return !sync().initialSyncRunning(); }));
    raisePebbleTo(3);
    EXPECT_EQ(sync().companionPushTaskKeys().size(), 1u);

    // The companion's exit, which comes before the sync's cancellation, takes longer than the
    // quiet period; a push falling due meanwhile finds no signed-in session and stays silent.
    ASSERT_NO_FATAL_FAILURE(signOutThroughTheAccount());

    EXPECT_TRUE(sync().companionPushTaskKeys().empty());
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(upserts(companionPath), 0u);
}

TEST_F(ProgressionSyncConnections, SigningInLoadsTheBackendsStateAndSendsWhatIsNewerHere)
{
    // Progress made on this machine before the sync knew of it, under Ada's key.
    const QString adaKey = adaId.toUpper();
    UserStateModel::ProgressionStateByUserKey progression;
    progression[adaKey][QStringLiteral("zuva")].level = 4;
    userState().setProgressionStateByUserKey(progression);

    signInThroughThePanel();

    ASSERT_TRUE(waitUntil([this] { return backend.rows(companionTable).size() == 1; }));
    EXPECT_EQ(backend.requestsTo(companionPath).front().method, "GET");
    EXPECT_EQ(backend.rows(companionTable).front().at("companion_id"), "zuva");
    EXPECT_TRUE(userState().companionV1StateModifiedAt(adaKey, QStringLiteral("zuva")));
    EXPECT_EQ(upserts(accountPath), 0u) << "the account is still at its starting state";
}

TEST_F(ProgressionSyncConnections, AnotherMachineGetsTheProgressBackAndItsHomeCardShowsIt)
{
    signInThroughThePanel();
    ASSERT_TRUE(waitUntil([this] { return !sync().initialSyncRunning(); }));
    const QString companion = userState().activeProgressionCompanionID();
    userState().updateCompanionProgressionState(companion, [](auto& progression) { progression.level = 6; });
    clock.advance(ProgressionSync::pushDebounce);
    ASSERT_TRUE(waitUntil([this] { return backend.rows(companionTable).size() == 1; }));
    const QString levelText = model->menuPagesSubsystemParts().home->homeCard->levelText();
    ASSERT_NO_FATAL_FAILURE(signOutThroughTheAccount());
    ASSERT_TRUE(
        waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); }));

    // A machine that never had this account: nothing stored, the same backend.
    model.reset();
    defaults = UserDefaults::inMemory();
    build();
    signInThroughThePanel();

    ASSERT_TRUE(waitUntil([&] { return userState().companionProgressionState(companion).level == 6; }));
    ASSERT_EQ(userState().activeProgressionCompanionID(), companion);
    EXPECT_EQ(model->menuPagesSubsystemParts().home->homeCard->levelText(), levelText);
    EXPECT_EQ(upserts(companionPath), 1u) << "the adopted state was sent back";
}

} // namespace
} // namespace plumora::testing

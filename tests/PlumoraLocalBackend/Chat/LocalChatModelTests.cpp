#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"
#include "TestSupport/TaskWait.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

using testing::OpenAiCompatibleModelDouble;
using testing::waitForTaskResult;

QUrl closedModelPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
}

LocalChatModelSettings discovering(QList<QUrl> candidates)
{
    LocalChatModelSettings settings;
    settings.discoveryUrls = std::move(candidates);
    return settings;
}

class LocalChatModelTest : public ::testing::Test
{
protected:
    VirtualClock clock;
    QNetworkAccessManager network;
    OpenAiCompatibleModelDouble first{{QStringLiteral("alpha"), QStringLiteral("alpha-small")}};
    OpenAiCompatibleModelDouble second{{QStringLiteral("beta")}};
};

TEST_F(LocalChatModelTest, TakesTheFirstCandidateInOrderThatAnswersAndItsFirstModel)
{
    LocalChatModel model(discovering({closedModelPort(), first.v1Url(), second.v1Url()}), clock, network);

    EXPECT_EQ(waitForTaskResult(model.endpoint()),
              (LocalChatEndpoint{first.v1Url(), QStringLiteral("alpha")}));
}

TEST_F(LocalChatModelTest, PassesOverAServerThatIsNotReady)
{
    first.setAvailable(false);
    LocalChatModel model(discovering({first.v1Url(), second.v1Url()}), clock, network);

    EXPECT_EQ(waitForTaskResult(model.endpoint()),
              (LocalChatEndpoint{second.v1Url(), QStringLiteral("beta")}));
}

TEST_F(LocalChatModelTest, TheConfiguredModelWinsOverTheServersFirst)
{
    LocalChatModelSettings settings;
    settings.baseUrl = second.v1Url();
    settings.model = QStringLiteral("mistral");
    settings.discoveryUrls = {first.v1Url()};
    LocalChatModel configured(settings, clock, network);
    EXPECT_EQ(configured.knownEndpoint(), (LocalChatEndpoint{second.v1Url(), QStringLiteral("mistral")}))
        << "an address and a model set need no look-up";

    settings.baseUrl = QUrl();
    LocalChatModel discovered(settings, clock, network);
    EXPECT_EQ(waitForTaskResult(discovered.endpoint()),
              (LocalChatEndpoint{first.v1Url(), QStringLiteral("mistral")}));
}

TEST_F(LocalChatModelTest, LooksAgainOnlyWhenAskedAfterFindingNone)
{
    first.setAvailable(false);
    LocalChatModel model(discovering({first.v1Url()}), clock, network);
    EXPECT_EQ(waitForTaskResult(model.endpoint()), std::nullopt);
    EXPECT_EQ(clock.pendingTimerCount(), 0) << "nothing waits to look again by itself";
    const std::size_t asked = first.requestsTo(QStringLiteral("/v1/models")).size();

    first.setAvailable(true);
    EXPECT_EQ(first.requestsTo(QStringLiteral("/v1/models")).size(), asked);
    EXPECT_EQ(waitForTaskResult(model.endpoint()),
              (LocalChatEndpoint{first.v1Url(), QStringLiteral("alpha")}));

    model.forget();
    EXPECT_EQ(model.knownEndpoint(), std::nullopt);
}

TEST_F(LocalChatModelTest, GivesUpOnASilentServerAfterTheProbeTimeOut)
{
    testing::LoopbackServer silent;
    silent.on("GET", "/v1/models", testing::ScriptedReply::noAnswer());
    LocalChatModel model(discovering({silent.url(QStringLiteral("/v1"))}), clock, network);
    ASSERT_TRUE(silent.waitForRequests(1));
    EXPECT_TRUE(model.isDiscovering());

    clock.advance(LocalChatModel::defaultProbeTimeout);

    EXPECT_FALSE(model.isDiscovering());
    EXPECT_EQ(model.knownEndpoint(), std::nullopt);
}

// The program quits, or the backend goes, while the first server took the look-up and has not
// answered (a model server starting up) and a later one has already said no: nothing runs into
// the probes being torn down.
TEST_F(LocalChatModelTest, IsDestroyedWhileAServerThatNeverAnswersIsBeingAsked)
{
    testing::LoopbackServer starting;
    starting.on("GET", "/v1/models", testing::ScriptedReply::noAnswer());
    second.setAvailable(false);
    auto model = std::make_unique<LocalChatModel>(
        discovering({starting.url(QStringLiteral("/v1")), second.v1Url()}), clock, network);
    ASSERT_TRUE(starting.waitForRequests(1));
    // The later server's refusal has settled its probe once its time-out is stopped.
    ASSERT_TRUE(testing::waitUntil([&] { return clock.pendingTimerCount() == 1; }, std::chrono::seconds(10)));
    ASSERT_TRUE(model->isDiscovering());

    model.reset();

    EXPECT_EQ(clock.pendingTimerCount(), 0) << "a probe's time-out outlived the model";
}

} // namespace
} // namespace plumora

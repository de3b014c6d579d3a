#include "CommunityChatTestParts.h"
#include "PlumoraApp/Social/Community/BackendCommunityChatServicing.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Channel = PlumoraCommunityChatChannel;

// The backend service's interface, scripted; it keeps the live feed it handed out weakly, as the
// service does.
class ScriptedCommunityChatBackend final : public CommunityChatBackend
{
public:
    QCoro::Task<CommunityChatMessagesByChannel> fetchMessages(TaskContext, int) override
    {
        co_return fetched;
    }
    QCoro::Task<SendMessageResult> sendMessage(TaskContext, QString, PlumoraCommunityChatChannel,
                                               QUuid) override
    {
        co_return sendResult;
    }
    QCoro::Task<> syncPublicProfile(TaskContext, PlumoraUserProfile) override { co_return; }
    QCoro::Task<std::shared_ptr<CommunityChatLiveFeed>> startLiveUpdates(TaskContext) override
    {
        auto feed = std::make_shared<CommunityChatLiveFeed>();
        feed->setTerminationHandler([this] { ++terminations; });
        live = feed;
        co_return feed;
    }
    void stopLiveUpdates() override
    {
        if (const auto feed = live.lock())
            feed->finish();
    }

    CommunityChatMessagesByChannel fetched;
    SendMessageResult sendResult;
    std::weak_ptr<CommunityChatLiveFeed> live;
    int terminations = 0;
};

class CommunityChatBackendBridging : public CommunityChatTest
{
protected:
    ScriptedCommunityChatBackend backend;
    BackendCommunityChatServicing servicing{{.backend = backend, .clock = clock}};
};

TEST_F(CommunityChatBackendBridging, ListsAndSendOutcomesArriveAsTheControllerKnowsThem)
{
    const auto first = message(1);
    const auto second = message(2, QStringLiteral("help"), Channel::support);
    backend.fetched = {{Channel::general, {first}}, {Channel::support, {second}}};
    const auto lists = waitForTaskResult(servicing.fetchMessages(80));
    EXPECT_EQ(lists.at(Channel::general), QList<PlumoraCommunityChatMessage>({first}));
    EXPECT_EQ(lists.at(Channel::support), QList<PlumoraCommunityChatMessage>({second}));

    backend.sendResult = {SendMessageResult::Kind::duplicateSuppressed, first, 12};
    const auto result =
        waitForTaskResult(servicing.sendMessage(QStringLiteral("hi"), Channel::general, QUuid()));
    EXPECT_EQ(result,
              (CommunityChatSendResult{CommunityChatSendResult::Kind::duplicateSuppressed, first, 12}));
}

TEST_F(CommunityChatBackendBridging, LiveEventsFlowUntilTheReaderLetsGoWhichEndsTheSession)
{
    auto feed = waitForTaskResult(servicing.startLiveUpdates());
    QList<CommunityChatServiceEvent> received;
    feed->read([&](const CommunityChatServiceEvent& event) { received.append(event); }, [] {});
    const auto posted = message(1);
    const QUuid removed = QUuid::createUuid();
    backend.live.lock()->push(PlumoraCommunityChatServiceEvent::upsert(posted));
    backend.live.lock()->push(PlumoraCommunityChatServiceEvent::deletion(removed, std::nullopt));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].message, posted);
    EXPECT_EQ(received[1].kind, CommunityChatServiceEvent::Kind::remove);
    EXPECT_EQ(received[1].messageID, removed);
    EXPECT_FALSE(received[1].channel);

    feed.reset();
    EXPECT_EQ(backend.terminations, 1);
    EXPECT_TRUE(backend.live.expired());
}

TEST_F(CommunityChatBackendBridging, AStoppedSessionFinishesTheReadersFeed)
{
    auto feed = waitForTaskResult(servicing.startLiveUpdates());
    bool finished = false;
    feed->read([](const auto&) {}, [&] { finished = true; });
    waitForTaskResult([](BackendCommunityChatServicing& servicing) -> QCoro::Task<bool> {
        co_await servicing.stopLiveUpdates();
        co_return true;
    }(servicing));
    EXPECT_TRUE(finished);
}

TEST_F(CommunityChatBackendBridging, AnUnconfiguredServiceShowsItsReasonOnThePage)
{
    SupabaseCommunityChatService unconfigured(
        {.client = nullptr, .realtime = nullptr, .clock = clock, .diagnostics = nullptr});
    BackendCommunityChatServicing realServicing({.backend = unconfigured, .clock = clock});
    CommunityChatController over({.clock = clock,
                                  .random = random,
                                  .state = state,
                                  .access = access,
                                  .settings = settings,
                                  .status = status,
                                  .relays = relays,
                                  .service = &realServicing,
                                  .diagnostics = &diagnostics});
    over.toggleCommunityChatPresentation();
    ASSERT_TRUE(waitUntil([&] { return !state.communityChatLoading(); }));
    EXPECT_EQ(statusLine(), SupabaseCommunityChatService::ServiceError::missingConfiguration().description());
    EXPECT_EQ(sink.messages(),
              QStringList({"community_chat_profile_sync_failed", "community_chat_fetch_failed"}));
}

} // namespace
} // namespace plumora::testing

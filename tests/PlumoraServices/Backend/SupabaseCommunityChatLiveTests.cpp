#include "CommunityTestSupport.h"

namespace plumora::testing {
namespace {

using CommunityError = SupabaseCommunityChatService::ServiceError;
using Event = PlumoraCommunityChatServiceEvent;
using Channel = PlumoraCommunityChatChannel;

const QString liveTopic = QStringLiteral("realtime:plumora-community-chat");

Json deleteMembers(Json id, const char* channel)
{
    Json members = Json::object();
    if (!id.is_null())
        members["id"] = id;
    members["channel_id"] = channel;
    return members;
}

class CommunityLive : public CommunityTest
{
protected:
    std::shared_ptr<CommunityChatLiveFeed> start()
    {
        return ServiceCall<std::shared_ptr<CommunityChatLiveFeed>>(
                   clock, [this](TaskContext context) { return service().startLiveUpdates(context); })
            .result();
    }

    // Reads the feed in a task, as the model does, until it ends or is cancelled.
    struct Reader
    {
        std::shared_ptr<std::vector<Event>> events = std::make_shared<std::vector<Event>>();
        std::shared_ptr<bool> ended = std::make_shared<bool>(false);
        TaskHandle task;
    };
    Reader read(std::shared_ptr<CommunityChatLiveFeed> feed)
    {
        Reader reader;
        reader.task = startTask(clock, nullptr, QStringLiteral("reader"),
                                [feed = std::move(feed), events = reader.events,
                                 ended = reader.ended](TaskContext context) mutable -> QCoro::Task<> {
                                    while (auto event = co_await CommunityChatLiveFeed::next(feed, context))
                                        events->push_back(*event);
                                    *ended = true;
                                });
        return reader;
    }

    Json upsertMembers(const char* channel, const char* createdAt) const
    {
        Json message = Json::object();
        message["id"] = "0b7c1e52-3f4a-4d9e-8a61-5c2f0e9d7b13";
        message["channel_id"] = channel;
        message["author_id"] = adaId.toStdString();
        message["body"] = "hello live";
        message["created_at"] = createdAt;
        Json author = Json::object();
        author["id"] = adaId.toStdString();
        author["display_name"] = "Ada";
        author["avatar_url"] = nullptr;
        message["author"] = author;
        Json members = Json::object();
        members["message"] = message;
        return members;
    }

    bool recorded(const char* message) const
    {
        for (const auto& event : sink.events)
            if (event.message == QLatin1String(message) &&
                event.category == QLatin1String("community-realtime") &&
                event.level == PlumoraDiagnosticsLogLevel::info)
                return true;
        return false;
    }
};

TEST_F(CommunityLive, ABroadcastArrivesAsAnUpsertWhereverItsMembersSit)
{
    auto reader = read(start());
    EXPECT_TRUE(realtime().joins().at(0).isPrivate);
    ASSERT_EQ(realtime().broadcast(liveTopic, QStringLiteral("chat_message_upsert"),
                                   upsertMembers("support", "2026-05-01T10:00:00Z"), Placement::topLevel),
              1);
    ASSERT_EQ(realtime().broadcast(liveTopic, QStringLiteral("chat_message_upsert"),
                                   upsertMembers("general", "2026-05-01T10:00:00.123+00:00"),
                                   Placement::inPayload),
              1);
    ASSERT_TRUE(waitUntil([&] { return reader.events->size() == 2; }));
    const Event& first = (*reader.events)[0];
    EXPECT_EQ(first.kind, Event::Kind::upsert);
    ASSERT_TRUE(first.message);
    EXPECT_EQ(first.message->channel, Channel::support);
    EXPECT_EQ(first.message->author.id, adaId.toLower());
    EXPECT_EQ((*reader.events)[1].message->createdAt,
              QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0, 123), Qt::UTC));
}

TEST_F(CommunityLive, AMessageSentThroughTheFunctionComesBackLive)
{
    auto reader = read(start());
    ServiceCall<SendMessageResult> send(clock, [this](TaskContext context) {
        return service().sendMessage(context, QStringLiteral("round trip"), Channel::general,
                                     QUuid::createUuid());
    });
    const SendMessageResult result = send.result();
    ASSERT_TRUE(waitUntil([&] { return reader.events->size() == 1; }));
    EXPECT_EQ((*reader.events)[0].message, result.message);
}

struct BadBroadcast
{
    const char* name;
    const char* event;
    Json members;
    const char* recordedMessage; // null: dropped without a record
};

class CommunityLiveDrops : public CommunityLive, public ::testing::WithParamInterface<BadBroadcast>
{
};

TEST_P(CommunityLiveDrops, LeaveTheStreamRunning)
{
    auto reader = read(start());
    const BadBroadcast& bad = GetParam();
    Json members = bad.members;
    if (members.is_string() && members == "upsert in an unknown channel")
        members = upsertMembers("lounge", "2026-05-01T10:00:00Z");
    if (members.is_string() && members == "upsert with a space for the T")
        members = upsertMembers("general", "2026-05-01 10:00:00Z");
    if (members.is_string() && members == "upsert without a zone")
        members = upsertMembers("general", "2026-05-01T10:00:00");
    realtime().broadcast(liveTopic, QString::fromLatin1(bad.event), members);
    // A good broadcast after the bad one shows the stream goes on and the bad one yielded nothing.
    realtime().broadcast(liveTopic, QStringLiteral("chat_message_delete"),
                         deleteMembers("5d1c4e2b-7f3a-4b6c-9e8d-1a2b3c4d5e6f", "general"));
    ASSERT_TRUE(waitUntil([&] { return !reader.events->empty(); }));
    ASSERT_EQ(reader.events->size(), 1u);
    EXPECT_EQ((*reader.events)[0].kind, Event::Kind::deletion);
    if (bad.recordedMessage) {
        EXPECT_TRUE(recorded(bad.recordedMessage));
    } else {
        EXPECT_TRUE(sink.events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommunityLiveDrops,
    ::testing::Values(BadBroadcast{"upsertInAnUnknownChannel", "chat_message_upsert",
                                   "upsert in an unknown channel", nullptr},
                      BadBroadcast{"upsertWithASpaceForTheT", "chat_message_upsert",
                                   "upsert with a space for the T",
                                   "community_message_broadcast_decode_failed"},
                      BadBroadcast{"upsertWithoutAZone", "chat_message_upsert", "upsert without a zone",
                                   "community_message_broadcast_decode_failed"},
                      BadBroadcast{"deleteWithoutId", "chat_message_delete", deleteMembers(Json(), "general"),
                                   "community_message_broadcast_delete_decode_failed"},
                      BadBroadcast{"deleteWithAnIdThatIsNoUuid", "chat_message_delete",
                                   deleteMembers("42", "general"),
                                   "community_message_broadcast_delete_decode_failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommunityLive, ADeleteInAnUnknownChannelStillArrivesWithoutAChannel)
{
    auto reader = read(start());
    const QString id = QStringLiteral("5d1c4e2b-7f3a-4b6c-9e8d-1a2b3c4d5e6f");
    realtime().broadcast(liveTopic, QStringLiteral("chat_message_delete"),
                         deleteMembers(id.toStdString(), "lounge"), Placement::inPayload);
    ASSERT_TRUE(waitUntil([&] { return reader.events->size() == 1; }));
    EXPECT_EQ((*reader.events)[0], Event::deletion(QUuid(id), std::nullopt));
}

TEST_F(CommunityLive, CancellingTheReaderLeavesTheChannelAndALaterStartWorks)
{
    auto reader = read(start());
    ASSERT_EQ(realtime().activeJoins(liveTopic), 1);
    reader.task.cancel();
    ASSERT_TRUE(waitUntil([&] { return realtime().leaves().size() == 1; }));
    EXPECT_FALSE(service().isLive());
    EXPECT_TRUE(client().channels().empty());

    auto again = read(start());
    ASSERT_TRUE(waitUntil([&] { return realtime().activeJoins(liveTopic) == 1; }));
    realtime().broadcast(liveTopic, QStringLiteral("chat_message_upsert"),
                         upsertMembers("general", "2026-05-01T10:00:00Z"));
    ASSERT_TRUE(waitUntil([&] { return again.events->size() == 1; }));
}

TEST_F(CommunityLive, StartingAgainEndsTheFirstStream)
{
    auto first = read(start());
    auto second = read(start());
    EXPECT_TRUE(*first.ended);
    EXPECT_EQ(realtime().leaves().size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return realtime().activeJoins(liveTopic) == 1; }));
    realtime().broadcast(liveTopic, QStringLiteral("chat_message_upsert"),
                         upsertMembers("general", "2026-05-01T10:00:00Z"));
    ASSERT_TRUE(waitUntil([&] { return second.events->size() == 1; }));
    EXPECT_TRUE(first.events->empty());
    EXPECT_TRUE(service().isLive());
}

TEST_F(CommunityLive, StoppingEndsTheStreamAfterWhatItHeld)
{
    const auto feed = start();
    feed->push(Event::deletion(QUuid::createUuid(), Channel::general));
    service().stopLiveUpdates();
    auto reader = read(feed);
    EXPECT_TRUE(*reader.ended);
    EXPECT_EQ(reader.events->size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return realtime().leaves().size() == 1; }));
    service().stopLiveUpdates(); // idle: nothing more goes out
    EXPECT_EQ(realtime().leaves().size(), 1u);
}

TEST_F(CommunityLive, ARefusedJoinLeavesTheServiceIdle)
{
    realtime().refuseJoins(liveTopic, QStringLiteral("permission denied for table messages"));
    const auto failure =
        ServiceCall<std::shared_ptr<CommunityChatLiveFeed>>(clock, [this](TaskContext context) {
            return service().startLiveUpdates(context);
        }).failure<CommunityError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), CommunityError::Kind::messageRejected);
    EXPECT_FALSE(service().isLive());
    EXPECT_TRUE(client().channels().empty());
    service().stopLiveUpdates();
    EXPECT_TRUE(realtime().leaves().empty());
}

TEST_F(CommunityLive, WithoutBackendTheStartFails)
{
    configured = false;
    const auto failure =
        ServiceCall<std::shared_ptr<CommunityChatLiveFeed>>(clock, [this](TaskContext context) {
            return service().startLiveUpdates(context);
        }).failure<CommunityError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), CommunityError::Kind::missingConfiguration);
}

TEST_F(CommunityLive, TheStreamSurvivesARestartOfTheBackend)
{
    auto reader = read(start());
    backend.stopRealtime();
    ASSERT_TRUE(waitUntil([&] { return !client().isConnected(); }));
    backend.restartRealtime();
    advance(RealtimeClient::reconnectBackoff().front());
    ASSERT_TRUE(waitUntil([&] { return realtime().activeJoins(liveTopic) == 1; }));
    realtime().broadcast(liveTopic, QStringLiteral("chat_message_upsert"),
                         upsertMembers("general", "2026-05-01T10:00:00Z"));
    ASSERT_TRUE(waitUntil([&] { return reader.events->size() == 1; }));
    EXPECT_FALSE(*reader.ended);
}

} // namespace
} // namespace plumora::testing

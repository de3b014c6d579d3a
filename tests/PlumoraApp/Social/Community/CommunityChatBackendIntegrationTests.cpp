#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/BackendCommunityChatServicing.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraLocalBackend/LocalCaller.h"
#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/RealtimeTestSupport.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kTopic = QStringLiteral("realtime:plumora-community-chat");
const QString kGrace = QStringLiteral("0b7e5c11-0000-4000-8000-000000000b0b");

Json profileRow(const QString& id, const char* name)
{
    return {{"id", id.toStdString()}, {"display_name", name}, {"avatar_url", nullptr}};
}

// One row of chat_messages with its author embedded, as the table's select and the live channel
// carry it.
Json messageRow(const QString& id, const char* channel, const QString& authorID, const QString& body,
                const char* createdAt)
{
    return {{"id", id.toStdString()},
            {"channel_id", channel},
            {"author_id", authorID.toStdString()},
            {"body", body.toStdString()},
            {"created_at", createdAt},
            {"author", profileRow(authorID, authorID == kGrace ? "Grace" : "Ada")}};
}

// The real service and realtime client against the local backend, under the controller, for
// Ada signed in: the community chat's tables, send function and live channel are the backend's
// own; Grace has written once before.
class CommunityChatOverTheBackend : public RealtimeTest
{
protected:
    CommunityChatOverTheBackend()
    {
        clock.setWallTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        LocalRestService& rest = backend.local().rest();
        rest.putRow(QStringLiteral("profiles"), profileRow(kGrace, "Grace"));
        rest.putRow(QStringLiteral("chat_messages"), {{"channel_id", "general"},
                                                      {"author_id", kGrace.toStdString()},
                                                      {"body", "morning all"},
                                                      {"created_at", "2026-03-01T08:59:00Z"}});

        backendClient = signedInClient();
        realtimeClient =
            std::make_shared<RealtimeClient>(*configuration().endpoint, factory().session(), clock);
        service = std::make_unique<SupabaseCommunityChatService>(SupabaseCommunityChatService::Parts{
            .client = backendClient, .realtime = realtimeClient, .clock = clock, .diagnostics = nullptr});
        servicing = std::make_unique<BackendCommunityChatServicing>(
            BackendCommunityChatServicing::Parts{.backend = *service, .clock = clock});
        PlumoraUserProfile ada;
        ada.id = adaId.toUpper();
        ada.isAuthenticated = true;
        ada.displayName = QStringLiteral("Ada");
        access = std::make_unique<AccessModel>(ada, false, clock.now(), QLocale::c());
        PlumoraFeatureFlags flags;
        flags.globalChat = PlumoraFeatureAvailability::enabled;
        flags.supportChat = PlumoraFeatureAvailability::enabled;
        settings = std::make_unique<AppSettingsModel>(
            AppSettingsModel::Parts{.defaults = *defaults, .featureFlags = flags});
        state = std::make_unique<CommunityChatStateModel>(
            CommunityChatStateModel::Parts{.access = *access, .settings = *settings});
        controller = std::make_unique<CommunityChatController>(
            CommunityChatControllerParts{.clock = clock,
                                         .random = random,
                                         .state = *state,
                                         .access = *access,
                                         .settings = *settings,
                                         .status = status,
                                         .relays = relays,
                                         .service = servicing.get()});
    }

    const QList<PlumoraCommunityChatMessage>& general() const
    {
        return state->communityChatMessagesByChannel().at(PlumoraCommunityChatChannel::general);
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    SeededRandomSource random{3};
    AppStatusModel status{nullptr};
    // Nothing joined: no page, companion or notch.
    CommunityChatRelays relays;
    std::shared_ptr<RealtimeClient> realtimeClient;
    std::unique_ptr<SupabaseCommunityChatService> service;
    std::unique_ptr<BackendCommunityChatServicing> servicing;
    std::unique_ptr<AccessModel> access;
    std::unique_ptr<AppSettingsModel> settings;
    std::unique_ptr<CommunityChatStateModel> state;
    std::unique_ptr<CommunityChatController> controller;
};

TEST_F(CommunityChatOverTheBackend, AnotherUsersBroadcastArrivesLiveAndMarksTheHiddenPageUnread)
{
    controller->startCommunityChatMonitoring(false);
    ASSERT_TRUE(waitUntil([&] { return state->communityChatLiveConnected(); }))
        << state->communityChatStatusMessage()->toStdString();
    ASSERT_EQ(general().size(), 1);
    EXPECT_FALSE(state->communityChatHasUnreadMessages());
    ASSERT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/profiles")).size(), 1u);
    EXPECT_EQ(backend.local().rest().row(QStringLiteral("profiles"), adaId)->value("display_name", ""),
              "Ada");

    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(realtime().broadcast(kTopic, QStringLiteral("chat_message_upsert"),
                                   {{"message", messageRow(id, "general", kGrace, QStringLiteral("anyone?"),
                                                           "2026-03-01T09:00:05.250+00:00")}}),
              1);
    ASSERT_TRUE(waitUntil([&] { return state->communityChatHasUnreadMessages(); }));
    EXPECT_EQ(general().last().body, QStringLiteral("anyone?"));

    // A deletion as the hosted project broadcasts it; no client of ours deletes a message.
    realtime().broadcast(kTopic, QStringLiteral("chat_message_delete"),
                         {{"id", id.toStdString()}, {"channel_id", "general"}});
    ASSERT_TRUE(waitUntil([&] { return general().size() == 1; }));
}

// Down at launch for 30 s, then up: the realtime socket opens and the channel joins within 30 s
// on the clock.
TEST_F(CommunityChatOverTheBackend, AnOfflineStartGoesLiveOnceTheBackendIsUp)
{
    backend.server().pause();
    network.clearConnectionCache(); // the sign-in's kept-alive connection would still reach it
    controller->startCommunityChatMonitoring(false);
    ASSERT_TRUE(waitUntil([&] { return !state->communityChatLoading(); }));
    // Each second on the clock gets the real time the refused connections take.
    const auto runSecond = [&] {
        advance(std::chrono::seconds(1));
        waitUntil([&] { return state->communityChatLiveConnected(); }, std::chrono::milliseconds(250));
    };
    for (int second = 0; second < 30; ++second)
        runSecond();
    EXPECT_FALSE(state->communityChatLiveConnected());
    EXPECT_TRUE(backend.server().webSocketConnections().empty());

    ASSERT_TRUE(backend.server().resume());
    for (int second = 0; second < 30 && !state->communityChatLiveConnected(); ++second)
        runSecond();
    ASSERT_TRUE(waitUntil([&] { return state->communityChatLiveConnected(); }))
        << state->communityChatStatusMessage().value_or(QString()).toStdString();
    EXPECT_EQ(backend.server().webSocketConnections().size(), 1u);
    EXPECT_EQ(general().size(), 1) << "the history loaded too";
}

const QString kSendPath = QStringLiteral("/rest/v1/rpc/plumora_send_community_chat_message");

TEST_F(CommunityChatOverTheBackend, ASendThatTimedOutIsRetriedWithItsRequestIdAndLandsOnce)
{
    controller->startCommunityChatMonitoring(false);
    ASSERT_TRUE(waitUntil([&] { return state->communityChatLiveConnected(); }));
    backend.answerNextWith("POST", kSendPath,
                           ScriptedReply::json({{"message", "upstream request timeout"}}, 504));
    state->setCommunityChatDraft(QStringLiteral("hello there"));
    controller->sendCommunityChatDraft();
    ASSERT_TRUE(waitUntil([&] { return !state->communityChatSending(); }));
    EXPECT_EQ(state->communityChatDraft(), QStringLiteral("hello there"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Fablewisp couldn't send the community chat message"));

    controller->sendCommunityChatDraft();
    ASSERT_TRUE(waitUntil([&] { return !state->communityChatSending() && general().size() == 2; }));
    EXPECT_EQ(backend.rows(QStringLiteral("chat_messages")).size(), 2u)
        << "stored once: the first attempt never reached the function";
    const auto sent = backend.requestsTo(kSendPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].json()["p_client_request_id"], sent[1].json()["p_client_request_id"]);
    EXPECT_EQ(general().last().body, QStringLiteral("hello there"));
    EXPECT_FALSE(state->communityChatHasUnreadMessages()) << "the user's own message is no arrival";
}

// The function stores the message and broadcasts it, and the connection drops before the answer.
// Qt sends a request again when its reused connection closed before any answer, so the replay
// may come back without the user trying again; either way the message is there once.
TEST_F(CommunityChatOverTheBackend, ASendWhoseAnswerWasLostAfterItWasStoredLandsOnce)
{
    controller->startCommunityChatMonitoring(false);
    ASSERT_TRUE(waitUntil([&] { return state->communityChatLiveConnected(); }));
    backend.server().on(
        "POST", kSendPath,
        [this](const RecordedRequest& request) {
            const LocalCaller ada{.userId = adaId};
            localSendCommunityMessageRpc(backend.local().rest(), backend.realtime(), clock)(ada,
                                                                                            request.json());
            return ScriptedReply::dropConnection();
        },
        Repeat::once);
    state->setCommunityChatDraft(QStringLiteral("hello there"));
    controller->sendCommunityChatDraft();
    ASSERT_TRUE(waitUntil([&] { return !state->communityChatSending(); }));
    if (!state->communityChatDraft().isEmpty()) {
        controller->sendCommunityChatDraft();
        ASSERT_TRUE(waitUntil([&] { return !state->communityChatSending(); }));
    }

    EXPECT_TRUE(state->communityChatDraft().isEmpty());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Recovered your last community chat send"));
    EXPECT_EQ(backend.rows(QStringLiteral("chat_messages")).size(), 2u) << "stored once";
    ASSERT_EQ(general().size(), 2) << "shown once";
    EXPECT_EQ(general().last().body, QStringLiteral("hello there"));
    const auto sent = backend.requestsTo(kSendPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].json()["p_client_request_id"], sent[1].json()["p_client_request_id"]);
}

} // namespace
} // namespace plumora::testing

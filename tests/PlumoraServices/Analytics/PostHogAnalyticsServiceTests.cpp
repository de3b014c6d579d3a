#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/HostileReplyBodies.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

using testing::AnalyticsServiceDouble;
using testing::Repeat;
using testing::ScriptedReply;

// An event's properties without the client's own "$" settings.
Json appProperties(const Json& event)
{
    Json properties = Json::object();
    if (event.contains("properties"))
        for (const auto& [key, value] : event.at("properties").items())
            if (!key.starts_with('$'))
                properties[key] = value;
    return properties;
}

class PostHogAnalytics : public testing::VirtualClockTest
{
protected:
    std::unique_ptr<PostHogAnalyticsService> makeService(std::optional<QString> token)
    {
        return std::make_unique<PostHogAnalyticsService>(
            AnalyticsSettings{std::move(token), double_.host() + "/"}, network, clock,
            TelemetryScrubber(TelemetryScrubber::Identity{"/home/wren", "wren"}));
    }

    void setUp(std::unique_ptr<PostHogAnalyticsService>& target)
    {
        target = makeService(QStringLiteral("phc_project"));
        QSignalSpy received(target.get(), &PostHogAnalyticsService::featureFlagsReceived);
        target->setup();
        ASSERT_TRUE(received.wait(5000));
    }

    AnalyticsServiceDouble double_;
    QNetworkAccessManager network;
    std::unique_ptr<PostHogAnalyticsService> service;
};

TEST_F(PostHogAnalytics, WithoutTokenNothingHappens)
{
    for (const auto& token : {std::optional<QString>(), std::optional<QString>(QString())}) {
        service = makeService(token);
        service->setup();
        service->identify({"user-1", "a@b.example", "Ada", {}, {}});
        service->handleBecomeActive();
        service->captureSignedIn(QStringLiteral("apple"));
        service->flush();
        service->reset();
        EXPECT_FALSE(service->isConfigured());
        EXPECT_FALSE(service->isStarted());
        EXPECT_EQ(service->queuedEventCount(), 0u);
        EXPECT_EQ(service->tokenShopFlagValue(), std::nullopt);
        EXPECT_EQ(service->tokenShopFlagRawDescription(), "PostHog not configured");
    }
    advance(PostHogAnalyticsService::flushInterval * 2);
    EXPECT_FALSE(double_.server().waitForRequests(1, std::chrono::milliseconds(200)));
}

TEST_F(PostHogAnalytics, BlankTokenCountsAsConfigured)
{
    service = makeService(QStringLiteral(" "));
    EXPECT_TRUE(service->isConfigured());
}

TEST_F(PostHogAnalytics, NotSetUpIgnoresCapturesAndFlagReads)
{
    service = makeService(QStringLiteral("phc_project"));
    service->handleBecomeActive();
    service->identify({"user-1", {}, "Ada", {}, {}});
    EXPECT_EQ(service->queuedEventCount(), 0u);
    EXPECT_EQ(service->tokenShopFlagValue(), std::nullopt);
    EXPECT_EQ(service->tokenShopFlagRawDescription(), "nil [nil]");
}

struct CaptureCase
{
    const char* name;
    std::function<void(PostHogAnalyticsService&)> capture;
    const char* event;
    Json properties;
};

class PostHogCaptures : public PostHogAnalytics, public ::testing::WithParamInterface<CaptureCase>
{
};

TEST_P(PostHogCaptures, SendTheEventWithItsProperties)
{
    setUp(service);
    GetParam().capture(*service);
    service->flush();
    ASSERT_TRUE(double_.waitForEvents(1));
    const Json event = double_.events().at(0);
    EXPECT_EQ(event.at("event"), GetParam().event);
    EXPECT_EQ(event.at("distinct_id"), service->distinctId().toStdString());
    EXPECT_EQ(appProperties(event), GetParam().properties);
    EXPECT_TRUE(event.at("properties").at("$geoip_disable").get<bool>());
    EXPECT_EQ(double_.batchRequests().at(0).json().at("api_key"), "phc_project");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostHogCaptures,
    ::testing::Values(CaptureCase{"sessionStartHasNoProperties", [](auto& s) { s.handleBecomeActive(); },
                                  "session_start", Json::object()},
                      CaptureCase{"sessionEndHasNoProperties", [](auto& s) { s.handleResignActive(); },
                                  "session_end", Json::object()},
                      CaptureCase{"signedInWithProvider",
                                  [](auto& s) { s.captureSignedIn(QStringLiteral("google")); },
                                  "signed_in",
                                  {{"auth_provider", "google"}}},
                      CaptureCase{"signedInWithoutProvider",
                                  [](auto& s) { s.captureSignedIn(std::nullopt); },
                                  "signed_in",
                                  {{"auth_provider", "unknown"}}},
                      CaptureCase{"companionSwitched",
                                  [](auto& s) { s.captureCompanionSwitched("fox"); },
                                  "companion_switched",
                                  {{"companion_id", "fox"}}},
                      CaptureCase{"companionDragged",
                                  [](auto& s) { s.captureCompanionDragged("fox"); },
                                  "companion_dragged",
                                  {{"companion_id", "fox"}}},
                      CaptureCase{"messageLengthIsANumber",
                                  [](auto& s) { s.captureMessageSent("fox", 12); },
                                  "message_sent",
                                  {{"companion_id", "fox"}, {"message_length", 12}}},
                      CaptureCase{"voiceSession",
                                  [](auto& s) { s.captureVoiceSessionStarted("fox", "realtime"); },
                                  "voice_session_started",
                                  {{"companion_id", "fox"}, {"trigger", "realtime"}}},
                      CaptureCase{"accessoryWithoutCompanion",
                                  [](auto& s) { s.captureAccessoryEquipped("", "hat", "fox"); },
                                  "accessory_equipped",
                                  {{"companion_id", ""}, {"accessory_id", "hat"}, {"pack_id", "fox"}}},
                      CaptureCase{"questClaimed",
                                  [](auto& s) { s.captureQuestClaimed("fox", "q1", "monthly"); },
                                  "quest_claimed",
                                  {{"companion_id", "fox"}, {"quest_id", "q1"}, {"cadence", "monthly"}}},
                      CaptureCase{"nookCustomized",
                                  [](auto& s) { s.captureNookCustomized("fox", "attic"); },
                                  "nook_customized",
                                  {{"companion_id", "fox"}, {"scene_id", "attic"}}},
                      CaptureCase{"giftSent",
                                  [](auto& s) { s.captureGiftSent("fox", "f-9"); },
                                  "gift_sent",
                                  {{"companion_id", "fox"}, {"friend_id", "f-9"}}},
                      CaptureCase{"friendMessage",
                                  [](auto& s) { s.captureFriendMessageSent("f-9"); },
                                  "friend_message_sent",
                                  {{"friend_id", "f-9"}}},
                      CaptureCase{"friendAddedAsUuidText",
                                  [](auto& s) {
                                      s.captureFriendAdded(QUuid("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
                                  },
                                  "friend_added",
                                  {{"recipient_id", "0f8fad5b-d9cb-469f-a165-70867728950e"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostHogMessageLength, CountsWhatTheUserSeesAsCharacters)
{
    EXPECT_EQ(PostHogAnalyticsService::messageLength(QString()), 0);
    EXPECT_EQ(PostHogAnalyticsService::messageLength("hello"), 5);
    // A family emoji of seven code points, and an e with a combining accent.
    EXPECT_EQ(
        PostHogAnalyticsService::messageLength(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")),
        1);
    EXPECT_EQ(PostHogAnalyticsService::messageLength(QStringLiteral("cafe\u0301")), 4);
}

// --- Identity

TEST_F(PostHogAnalytics, IdentifySendsTheUserIdAndNoNames)
{
    setUp(service);
    const QString anonymous = service->distinctId();
    service->identify({"user-1", "ada@mail.example", "Ada", "apple", "ada_l"});
    service->captureCompanionSwitched("fox");
    service->flush();
    ASSERT_TRUE(double_.waitForEvents(2));

    const Json identify = double_.events().at(0);
    EXPECT_EQ(identify.at("event"), "$identify");
    EXPECT_EQ(identify.at("distinct_id"), "user-1");
    EXPECT_EQ(identify.at("properties").at("$anon_distinct_id"), anonymous.toStdString());
    EXPECT_FALSE(identify.at("properties").contains("$set"));
    for (const char* personal : {"ada@mail.example", "Ada", "ada_l"})
        EXPECT_FALSE(double_.batchRequests().at(0).body.contains(personal)) << personal;
    EXPECT_EQ(double_.events().at(1).at("distinct_id"), "user-1");
    // Flags are evaluated again for the identified user.
    ASSERT_TRUE(double_.waitForFlagsRequests(2));
    EXPECT_EQ(double_.flagsRequests().at(1).json().at("distinct_id"), "user-1");
}

TEST_F(PostHogAnalytics, AnotherUserIsNeverLinkedToThePreviousOne)
{
    setUp(service);
    service->identify({"user-1", {}, "Ada", {}, {}});
    service->identify({"user-1", {}, "Ada L", {}, {}});
    service->identify({"user-2", {}, "Bo", {}, {}});
    service->flush();
    ASSERT_TRUE(double_.waitForEvents(3));
    const auto events = double_.events();
    EXPECT_TRUE(events[0].at("properties").contains("$anon_distinct_id"));
    EXPECT_FALSE(events[1].at("properties").contains("$anon_distinct_id"));
    EXPECT_FALSE(events[2].at("properties").contains("$anon_distinct_id"));
    EXPECT_EQ(events[2].at("distinct_id"), "user-2");
}

TEST_F(PostHogAnalytics, IdentifyNeedsAnId)
{
    setUp(service);
    service->identify({std::nullopt, "ada@mail.example", "Ada", "apple", {}});
    EXPECT_EQ(service->queuedEventCount(), 0u);
}

TEST_F(PostHogAnalytics, ResetStartsANewAnonymousIdentity)
{
    double_.setFlags({{"tokenShop", {{"enabled", true}}}});
    setUp(service);
    service->identify({"user-1", {}, "Ada", {}, {}});
    service->reset();
    EXPECT_NE(service->distinctId(), "user-1");
    EXPECT_EQ(service->tokenShopFlagValue(), std::nullopt) << "the previous user's flags are gone";
    ASSERT_TRUE(double_.waitForFlagsRequests(3));
    EXPECT_EQ(double_.flagsRequests().at(2).json().at("distinct_id"), service->distinctId().toStdString());
}

// --- Remote flags

TEST_F(PostHogAnalytics, FlagsArriveAfterSetUpAndNotifyObservers)
{
    double_.setFlags({{"tokenShop", {{"enabled", true}}},
                      {"browserAgent", {{"enabled", true}, {"variant", "soon"}}},
                      {"quests", {{"enabled", false}}}});
    service = makeService(QStringLiteral("phc_project"));
    int notified = 0;
    auto observer = service->addFeatureFlagsObserver([&] { ++notified; });
    service->setup();
    ASSERT_TRUE(testing::waitUntil([&] { return notified == 1; }));

    const Json request = double_.flagsRequests().at(0).json();
    EXPECT_EQ(request.at("api_key"), "phc_project");
    EXPECT_EQ(request.at("distinct_id"), service->distinctId().toStdString());
    EXPECT_EQ(double_.flagsRequests().at(0).query.queryItemValue("v"), "2");
    using Kind = RemoteFeatureFlagValue::Kind;
    EXPECT_EQ(service->tokenShopFlagValue(), (RemoteFeatureFlagValue{Kind::boolean, "true"}));
    EXPECT_EQ(service->browserAgentFlagValue(), (RemoteFeatureFlagValue{Kind::text, "soon"}));
    EXPECT_EQ(service->featureFlagValue("quests"), (RemoteFeatureFlagValue{Kind::boolean, "false"}));
    EXPECT_EQ(service->featureFlagValue("creator_studio"), std::nullopt);
    EXPECT_EQ(service->tokenShopFlagRawDescription(), "Optional(true) [Bool]");

    observer = FeatureFlagsObserver();
    QSignalSpy received(service.get(), &PostHogAnalyticsService::featureFlagsReceived);
    service->reloadFeatureFlags();
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(notified, 1) << "a dropped observer token is not called again";
}

TEST_F(PostHogAnalytics, PartialFlagAnswerKeepsTheFlagsItLacks)
{
    double_.setFlags({{"tokenShop", {{"enabled", true}}}, {"quests", {{"enabled", true}}}});
    setUp(service);
    double_.answerFlagsWith(ScriptedReply::json(
        {{"flags", {{"quests", {{"enabled", false}}}}}, {"errorsWhileComputingFlags", true}}));
    QSignalSpy received(service.get(), &PostHogAnalyticsService::featureFlagsReceived);
    service->reloadFeatureFlags();
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(service->featureFlagValue("quests")->rawText, "false");
    EXPECT_EQ(service->tokenShopFlagValue()->rawText, "true");
}

struct FlagsFailureCase
{
    const char* name;
    ScriptedReply reply;
    Repeat repeat;
};

class PostHogFlagsFailure : public PostHogAnalytics, public ::testing::WithParamInterface<FlagsFailureCase>
{
};

TEST_P(PostHogFlagsFailure, KeepsTheKnownFlagsAndNotifiesNobody)
{
    double_.setFlags({{"tokenShop", {{"enabled", true}}}});
    setUp(service);
    int notified = 0;
    auto observer = service->addFeatureFlagsObserver([&] { ++notified; });
    double_.answerFlagsWith(GetParam().reply, GetParam().repeat);
    QSignalSpy failed(service.get(), &PostHogAnalyticsService::featureFlagsFailed);
    service->reloadFeatureFlags();
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(service->tokenShopFlagValue()->rawText, "true");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostHogFlagsFailure,
    ::testing::Values(
        FlagsFailureCase{"serverError", ScriptedReply::text("down", 503), Repeat::once},
        FlagsFailureCase{"notJson", ScriptedReply::text("<html>", 200, "text/html"), Repeat::once},
        FlagsFailureCase{"noFlagsMember", ScriptedReply::json({{"featureFlags", 1}}), Repeat::once},
        FlagsFailureCase{"droppedConnection", ScriptedReply::dropConnection(), Repeat::always}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Delivery

TEST_F(PostHogAnalytics, EventsWaitForTheClockOrAFullBatch)
{
    setUp(service);
    service->handleBecomeActive();
    EXPECT_FALSE(double_.waitForBatches(1, std::chrono::milliseconds(100)));
    advance(PostHogAnalyticsService::flushInterval);
    ASSERT_TRUE(double_.waitForBatches(1));
    EXPECT_EQ(double_.events().size(), 1u);

    for (std::size_t i = 0; i < PostHogAnalyticsService::flushAt; ++i)
        service->captureCompanionDragged("fox");
    ASSERT_TRUE(double_.waitForBatches(2));
    EXPECT_EQ(double_.events().size(), 1 + PostHogAnalyticsService::flushAt);
}

struct BatchFailureCase
{
    const char* name;
    ScriptedReply reply;
    bool retried;
};

class PostHogBatchFailure : public PostHogAnalytics, public ::testing::WithParamInterface<BatchFailureCase>
{
};

TEST_P(PostHogBatchFailure, IsReportedAndRetriedUnlessRefused)
{
    setUp(service);
    double_.answerBatchesWith(GetParam().reply);
    QSignalSpy failed(service.get(), &PostHogAnalyticsService::eventsFailed);
    QSignalSpy delivered(service.get(), &PostHogAnalyticsService::eventsDelivered);
    service->captureCompanionSwitched("fox");
    service->captureCompanionSwitched("owl");
    service->flush();
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(failed.at(0).at(2).toBool(), GetParam().retried);
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_EQ(service->queuedEventCount(), GetParam().retried ? 2u : 0u);

    service->captureCompanionSwitched("elk");
    service->flush();
    ASSERT_TRUE(delivered.wait(5000));
    const auto events = double_.events();
    const auto first = double_.batchRequests().at(0).json().at("batch");
    const auto second = double_.batchRequests().at(1).json().at("batch");
    if (GetParam().retried) {
        ASSERT_EQ(second.size(), 3u);
        EXPECT_EQ(second[0].at("uuid"), first[0].at("uuid")) << "the same events, in their order";
        EXPECT_EQ(second[1].at("uuid"), first[1].at("uuid"));
        EXPECT_EQ(second[2].at("properties").at("companion_id"), "elk");
    } else {
        ASSERT_EQ(second.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostHogBatchFailure,
    ::testing::Values(BatchFailureCase{"serverError", ScriptedReply::text("down", 500), true},
                      BatchFailureCase{"rateLimited", ScriptedReply::empty(429), true},
                      BatchFailureCase{"okWithBrokenBody", ScriptedReply::text("{\"status\"", 200), true},
                      BatchFailureCase{"refused", ScriptedReply::json({{"type", "validation_error"}}, 400),
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PostHogAnalytics, DroppedConnectionIsAFailureNeverADelivery)
{
    setUp(service);
    double_.answerBatchesWith(ScriptedReply::dropConnection(), Repeat::always);
    QSignalSpy failed(service.get(), &PostHogAnalyticsService::eventsFailed);
    QSignalSpy delivered(service.get(), &PostHogAnalyticsService::eventsDelivered);
    service->handleBecomeActive();
    service->flush();
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_EQ(service->queuedEventCount(), 1u);
}

TEST_F(PostHogAnalytics, UnansweredUploadTimesOutOnTheClock)
{
    setUp(service);
    double_.answerBatchesWith(ScriptedReply::noAnswer());
    QSignalSpy failed(service.get(), &PostHogAnalyticsService::eventsFailed);
    service->handleBecomeActive();
    service->flush();
    ASSERT_TRUE(double_.waitForBatches(1));
    advance(PostHogAnalyticsService::requestTimeout + std::chrono::seconds(1));
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(1).toString(), "timed out");
}

// --- Bounded answers

TEST_F(PostHogAnalytics, AnEndlessFlagsAnswerFailsAtTheCap)
{
    testing::EndlessBody body;
    double_.answerFlagsWith(body.replyNow());
    service = makeService(QStringLiteral("phc_project"));
    QSignalSpy failed(service.get(), &PostHogAnalyticsService::featureFlagsFailed);
    service->setup();
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft());
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(0).toString(), "the reply is larger than 1 MiB");
    EXPECT_LT(body.peakMemoryGrowth(),
              PostHogAnalyticsService::maxFlagsAnswerBytes + plumora::testing::readerMemorySlack);
}

TEST_F(PostHogAnalytics, ADrippingBatchAnswerTimesOutAndTheEventsAreKept)
{
    setUp(service);
    testing::DripBody body;
    double_.answerBatchesWith(body.replyNow());
    QSignalSpy failed(service.get(), &PostHogAnalyticsService::eventsFailed);
    service->captureCompanionSwitched("fox");
    service->flush();
    for (int second = 0; second < 60 && failed.isEmpty(); ++second) {
        ASSERT_TRUE(body.waitForAnotherByte());
        advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(1).toString(), "timed out");
    EXPECT_TRUE(failed.at(0).at(2).toBool()) << "kept for the next upload";
    EXPECT_TRUE(testing::waitUntil([&] { return body.clientLeft(); }));
}

} // namespace
} // namespace plumora

#include "PlumoraServices/ErrorReporting/SentryService.h"

#include "TestSupport/ErrorReportServiceDouble.h"
#include "TestSupport/HostileReplyBodies.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace plumora {
namespace {

using Level = PlumoraDiagnosticsLogLevel;
using testing::ErrorReportServiceDouble;
using testing::Repeat;
using testing::ScriptedReply;

// --- Client settings

struct OptionsCase
{
    const char* name;
    ErrorReportingSettings settings;
    bool started;
    QString environment;
    std::optional<QString> release;
    std::optional<QString> distribution;
};

class SentryStartSettings : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(SentryStartSettings, FollowTheSettings)
{
    const auto options = SentryService::clientOptions(GetParam().settings);
    ASSERT_EQ(options.has_value(), GetParam().started);
    if (!options)
        return;
    EXPECT_EQ(options->dsn.text, "https://key@errors.example.com/42");
    EXPECT_EQ(options->environment, GetParam().environment);
    EXPECT_EQ(options->release, GetParam().release);
    EXPECT_EQ(options->distribution, GetParam().distribution);
}

const QString kDsn = QStringLiteral("https://key@errors.example.com/42");

INSTANTIATE_TEST_SUITE_P(
    Cases, SentryStartSettings,
    ::testing::Values(
        OptionsCase{"noAddress", {std::nullopt, "staging", "1.0", "1"}, false, {}, {}, {}},
        OptionsCase{"emptyAddress", {"", {}, {}, {}}, false, {}, {}, {}},
        OptionsCase{"blankAddress", {" \n\t", {}, {}, {}}, false, {}, {}, {}},
        OptionsCase{"notAProjectAddress", {"https://errors.example.com/42", {}, {}, {}}, false, {}, {}, {}},
        OptionsCase{"addressIsTrimmed", {"  " + kDsn + "\n", {}, {}, {}}, true, "production", {}, {}},
        OptionsCase{"blankEnvironmentIsProduction", {kDsn, " ", {}, {}}, true, "production", {}, {}},
        OptionsCase{"environmentIsTrimmed", {kDsn, " staging\n", {}, {}}, true, "staging", {}, {}},
        OptionsCase{
            "versionAndBuild", {kDsn, {}, "1.4.2", "87"}, true, "production", "fablewisp@1.4.2+87", "87"},
        OptionsCase{
            "versionWithoutBuild", {kDsn, {}, "1.4.2", {}}, true, "production", "fablewisp@1.4.2", {}},
        OptionsCase{"buildWithoutVersion", {kDsn, {}, {}, "87"}, true, "production", {}, "87"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SentryDsn, EnvelopeAddressKeepsPortAndPath)
{
    const auto dsn = SentryDsn::parse("http://abc@127.0.0.1:9000/relay/7");
    ASSERT_TRUE(dsn);
    EXPECT_EQ(dsn->publicKey, "abc");
    EXPECT_EQ(dsn->projectId, "7");
    EXPECT_EQ(dsn->envelopeUrl, QUrl("http://127.0.0.1:9000/relay/api/7/envelope/"));
}

// --- Metadata reduction

TEST(SentryCloudSafeMetadata, RemovesExactlyTheFiveKeys)
{
    EXPECT_EQ(SentryService::cloudSafeMetadata(std::nullopt), std::nullopt);
    EXPECT_EQ(
        SentryService::cloudSafeMetadata(DiagnosticsMetadata{{"path", "/x"}, {"url", "u"}, {"code", "7"}}),
        (DiagnosticsMetadata{{"code", "7"}}));
    EXPECT_EQ(SentryService::cloudSafeMetadata(DiagnosticsMetadata{{"error", "e"}, {"reason", "r"}}),
              std::nullopt);
    EXPECT_EQ(SentryService::cloudSafeMetadata(DiagnosticsMetadata{}), std::nullopt);
    const DiagnosticsMetadata lookalikes{{"Path", "p"}, {"error_code", "c"}, {"input_device ", "d"}};
    EXPECT_EQ(SentryService::cloudSafeMetadata(lookalikes), lookalikes);
    EXPECT_EQ(SentryService::cloudSafeMetadata(DiagnosticsMetadata{{"input_device", "mic"}}), std::nullopt);
}

// --- Reporting against the loopback double

class SentryReporting : public testing::VirtualClockTest
{
protected:
    void start(std::optional<QString> environment = std::nullopt)
    {
        service.start({double_.dsn(), std::move(environment), QStringLiteral("1.4.2"), QStringLiteral("87")});
        ASSERT_TRUE(service.isStarted());
    }

    ErrorReportServiceDouble double_;
    QNetworkAccessManager network;
    SentryService service{network, clock,
                          TelemetryScrubber(TelemetryScrubber::Identity{"/home/wren", "wren"})};
};

TEST_F(SentryReporting, ErrorBecomesAnEventGroupedByCategoryAndMessage)
{
    start();
    service.report(Level::error, "chat", "reply_stream_failed",
                   DiagnosticsMetadata{{"path", "/x"}, {"url", "https://a.example/b"}, {"code", "504"}});
    ASSERT_TRUE(double_.waitForEnvelopes(1));

    const auto envelope = double_.envelopes().at(0);
    EXPECT_EQ(envelope.request.header("Content-Type"), "application/x-sentry-envelope");
    EXPECT_TRUE(envelope.request.header("X-Sentry-Auth").contains("sentry_key=publickey"));
    EXPECT_EQ(envelope.header.at("dsn"), double_.dsn().toStdString());
    const Json event = envelope.event();
    EXPECT_EQ(envelope.header.at("event_id"), event.at("event_id"));
    EXPECT_EQ(event.at("level"), "error");
    EXPECT_EQ(event.at("logger"), "chat");
    EXPECT_EQ(event.at("message"), Json({{"formatted", "reply_stream_failed"}}));
    EXPECT_EQ(event.at("tags"), Json({{"category", "chat"}}));
    EXPECT_EQ(event.at("fingerprint"), Json({"chat", "reply_stream_failed"}));
    EXPECT_EQ(event.at("extra"), Json({{"code", "504"}}));
    EXPECT_EQ(event.at("environment"), "production");
    EXPECT_EQ(event.at("release"), "fablewisp@1.4.2+87");
    EXPECT_EQ(event.at("dist"), "87");
    for (const char* key : {"user", "server_name", "contexts", "request", "breadcrumbs"})
        EXPECT_FALSE(event.contains(key)) << key;
    EXPECT_TRUE(testing::waitUntil([&] { return service.deliveredCount() == 1; }));
}

TEST_F(SentryReporting, InfoIsABreadcrumbCarriedByTheNextEvent)
{
    start("staging");
    service.report(Level::info, "lifecycle", "app_launched", DiagnosticsMetadata{{"reason", "login"}});
    service.report(Level::info, "auth", "session_restored", DiagnosticsMetadata{{"provider", "apple"}});
    service.report(Level::warning, "tts", "voice_slow", std::nullopt);
    ASSERT_TRUE(double_.waitForEnvelopes(1));

    const Json event = double_.envelopes().at(0).event();
    EXPECT_EQ(event.at("level"), "warning");
    EXPECT_EQ(event.at("environment"), "staging");
    EXPECT_FALSE(event.contains("extra"));
    const Json crumbs = event.at("breadcrumbs").at("values");
    ASSERT_EQ(crumbs.size(), 2u);
    EXPECT_EQ(crumbs[0].at("category"), "lifecycle");
    EXPECT_EQ(crumbs[0].at("message"), "app_launched");
    EXPECT_EQ(crumbs[0].at("level"), "info");
    EXPECT_FALSE(crumbs[0].contains("data")) << "only excluded keys: no data, not an empty one";
    EXPECT_EQ(crumbs[1].at("data"), Json({{"provider", "apple"}}));
    EXPECT_EQ(double_.server().requests().size(), 1u) << "breadcrumbs are never sent on their own";
}

TEST_F(SentryReporting, SameCategoryAndMessageShareOneFingerprint)
{
    start();
    service.report(Level::error, "chat", "send_failed", DiagnosticsMetadata{{"code", "1"}});
    service.report(Level::error, "chat", "send_failed", DiagnosticsMetadata{{"code", "2"}});
    service.report(Level::error, "voice", "send_failed", std::nullopt);
    ASSERT_TRUE(double_.waitForEnvelopes(3));
    const auto envelopes = double_.envelopes();
    EXPECT_EQ(envelopes[0].event().at("fingerprint"), envelopes[1].event().at("fingerprint"));
    EXPECT_NE(envelopes[0].event().at("fingerprint"), envelopes[2].event().at("fingerprint"));
}

TEST_F(SentryReporting, ReportsBeforeStartOrWithoutAddressAreDropped)
{
    service.report(Level::error, "lifecycle", "before_start", std::nullopt);
    service.start({QStringLiteral("  \n"), {}, {}, {}});
    EXPECT_FALSE(service.isStarted());
    service.report(Level::error, "lifecycle", "without_address", std::nullopt);
    start();
    service.report(Level::error, "lifecycle", "after_start", std::nullopt);
    ASSERT_TRUE(double_.waitForEnvelopes(1));
    ASSERT_FALSE(double_.waitForEnvelopes(2, std::chrono::milliseconds(200)));
    EXPECT_EQ(double_.envelopes().at(0).event().at("logger"), "lifecycle");
    EXPECT_EQ(double_.envelopes().at(0).event().at("message").at("formatted"), "after_start");
}

TEST_F(SentryReporting, ReportReturnsAtOnceAndSendsFromTheMainThread)
{
    start();
    std::thread worker([this] { service.report(Level::warning, "journal", "write_failed", std::nullopt); });
    worker.join();
    EXPECT_TRUE(double_.server().requests().empty()) << "nothing is sent on the caller's thread";
    ASSERT_TRUE(double_.waitForEnvelopes(1));
    EXPECT_EQ(double_.envelopes().at(0).event().at("message").at("formatted"), "write_failed");
}

struct FailureCase
{
    const char* name;
    ScriptedReply reply;
    Repeat repeat;
};

class SentryDeliveryFailure : public SentryReporting, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SentryDeliveryFailure, IsReportedAsFailureAndTheNextEventStillGoes)
{
    start();
    double_.answerWith(GetParam().reply, GetParam().repeat);
    QSignalSpy failed(&service, &SentryService::envelopeFailed);
    QSignalSpy delivered(&service, &SentryService::envelopeDelivered);
    service.report(Level::error, "auth", "refresh_failed", std::nullopt);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_EQ(service.failedCount(), 1);
    EXPECT_EQ(service.deliveredCount(), 0);

    if (GetParam().repeat == Repeat::once) {
        service.report(Level::error, "auth", "refresh_failed_again", std::nullopt);
        ASSERT_TRUE(delivered.wait(5000));
        EXPECT_EQ(service.deliveredCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SentryDeliveryFailure,
    ::testing::Values(FailureCase{"serverError", ScriptedReply::text("oops", 500), Repeat::once},
                      FailureCase{"rateLimited", ScriptedReply::empty(429), Repeat::once},
                      FailureCase{"okWithBrokenBody", ScriptedReply::text("{\"id\":", 200), Repeat::once},
                      FailureCase{"okWithHtml", ScriptedReply::text("<html>proxy</html>", 200, "text/html"),
                                  Repeat::once},
                      FailureCase{"droppedConnection", ScriptedReply::dropConnection(), Repeat::always}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SentryReporting, UnansweredUploadTimesOutOnTheClock)
{
    start();
    double_.answerWith(ScriptedReply::noAnswer());
    QSignalSpy failed(&service, &SentryService::envelopeFailed);
    service.report(Level::error, "auth", "refresh_failed", std::nullopt);
    ASSERT_TRUE(double_.waitForEnvelopes(1));
    advance(SentryService::requestTimeout + std::chrono::seconds(1));
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(1).toString(), "timed out");
}

// --- Bounded answers

TEST_F(SentryReporting, AnEndlessAnswerFailsTheUploadAtTheCap)
{
    start();
    testing::EndlessBody body;
    double_.answerWith(body.replyNow());
    QSignalSpy failed(&service, &SentryService::envelopeFailed);
    service.report(Level::error, "auth", "refresh_failed", std::nullopt);
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft());
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(1).toString(), "the reply is larger than 64 KiB");
    EXPECT_LT(body.peakMemoryGrowth(), SentryService::maxAnswerBytes + plumora::testing::readerMemorySlack);
}

TEST_F(SentryReporting, ADrippingAnswerTimesOutThoughBytesKeepArriving)
{
    start();
    testing::DripBody body;
    double_.answerWith(body.replyNow());
    QSignalSpy failed(&service, &SentryService::envelopeFailed);
    service.report(Level::error, "auth", "refresh_failed", std::nullopt);
    ASSERT_TRUE(double_.waitForEnvelopes(1));
    for (int second = 0; second < 60 && failed.isEmpty(); ++second) {
        ASSERT_TRUE(body.waitForAnotherByte());
        advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
    EXPECT_EQ(failed.at(0).at(1).toString(), "timed out");
    EXPECT_TRUE(testing::waitUntil([&] { return body.clientLeft(); }));
}

} // namespace
} // namespace plumora

#include "SpeechServiceFixture.h"

#include "TestSupport/HostileReplyBodies.h"

#include <QUrlQuery>

using namespace plumora;
using namespace plumora::testing;

namespace {

using Reply = VoiceVendorDouble::Reply;
using ServiceError = ElevenLabsSpeechServiceError;
using TimedSpeech = ElevenLabsTimedSpeech;

class DirectSpeechRoute : public SpeechServiceTest
{
protected:
    DirectSpeechRoute() { vendorConfig.elevenLabsAPIKey = QString::fromLatin1(VoiceVendorDouble::apiKey); }

    QCoro::Task<TimedSpeech> timed(ElevenLabsSpeechService& service, std::optional<QString> voiceConfig = {})
    {
        return service.synthesizeTimedSpeech(QString::fromLatin1(line), QString::fromLatin1(voice),
                                             std::move(voiceConfig), QStringLiteral("zuva"),
                                             QStringLiteral("desktopReply"));
    }
};

TEST_F(DirectSpeechRoute, SendsTheKeyTheModelAndTheDefaultFormatToWithTimestamps)
{
    vendorConfig.elevenLabsSpeechModel = QStringLiteral("model-x");
    auto service = makeService({});
    const auto outcome = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<TimedSpeech>(outcome));
    EXPECT_EQ(std::get<TimedSpeech>(outcome).audioData, VoiceVendorDouble::audioBytes());

    ASSERT_EQ(vendor.requests().size(), 1u);
    const RecordedRequest request = vendor.requests()[0];
    EXPECT_EQ(request.path, QStringLiteral("/v1/text-to-speech/voice-1/with-timestamps"));
    EXPECT_EQ(request.query.queryItems(),
              (QList<QPair<QString, QString>>{{"output_format", "mp3_44100_128"}}));
    EXPECT_EQ(request.header("xi-api-key"), QByteArray(VoiceVendorDouble::apiKey));
    EXPECT_TRUE(request.header("cookie").isEmpty());
    EXPECT_EQ(
        request.json(),
        (Json{{"text", "Hello world!"}, {"model_id", "model-x"}, {"apply_text_normalization", "auto"}}));
    EXPECT_EQ(cacheFiles().size(), 1);

    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_EQ(vendor.requests().size(), 1u);
}

TEST_F(DirectSpeechRoute, AFailedStatusCarriesTheVendorsMessageOrTheStatusSentence)
{
    auto service = makeService({});
    vendor.script(Reply::serverErrorEmpty);
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*service))),
              ServiceError::requestFailed(QStringLiteral("ElevenLabs request failed with status 500.")));
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].message, QStringLiteral("synthesis_http_error"));
    EXPECT_EQ(sink.events[0].level, PlumoraDiagnosticsLogLevel::error);
    EXPECT_EQ(sink.events[0].metadata,
              (DiagnosticsMetadata{{QStringLiteral("status"), QStringLiteral("500")}}));

    vendorConfig.elevenLabsAPIKey = QStringLiteral("wrong");
    auto wrongKey = makeService({});
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*wrongKey, QStringLiteral("{\"seed\": 1}")))),
              ServiceError::requestFailed(QStringLiteral("Invalid API key")));
}

TEST_F(DirectSpeechRoute, ABlankConfiguredKeyGivesWayToTheSecretStoreAndAMissingKeyIsLoadedAgain)
{
    vendorConfig.elevenLabsAPIKey = QStringLiteral("   ");
    auto service = makeService({});
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*service))), ServiceError::missingAPIKey());
    EXPECT_FALSE(service->cachedRuntimeConfig());
    EXPECT_TRUE(vendor.requests().empty());

    ASSERT_TRUE(waitForTaskResult(secrets.setStringValue(QString::fromLatin1(VoiceVendorDouble::apiKey),
                                                         QStringLiteral("elevenlabs-api-key"))));
    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    ASSERT_TRUE(service->cachedRuntimeConfig());
    EXPECT_EQ(service->cachedRuntimeConfig()->speechModel, QStringLiteral("eleven_flash_v2_5"));
    EXPECT_EQ(configurationLoads, 2);
}

TEST_F(DirectSpeechRoute, WarmingLoadsOnlyWhatTheDirectRouteNeeds)
{
    auto backendService = makeService({.client = makeClient()});
    waitForTask(backendService->warmRuntimeConfig());
    EXPECT_EQ(configurationLoads, 0);

    vendorConfig.elevenLabsAPIKey.reset();
    auto keyless = makeService({});
    waitForTask(keyless->warmRuntimeConfig());
    EXPECT_FALSE(keyless->cachedRuntimeConfig());

    vendorConfig.elevenLabsAPIKey = QStringLiteral(" key ");
    auto direct = makeService({});
    waitForTask(direct->warmRuntimeConfig());
    ASSERT_TRUE(direct->cachedRuntimeConfig());
    EXPECT_EQ(direct->cachedRuntimeConfig()->apiKey, QStringLiteral("key"));
    EXPECT_EQ(direct->cachedRuntimeConfig()->baseURL, vendor.baseUrl());
}

TEST_F(DirectSpeechRoute, AFixedVendorConfigurationTakesTheDirectRouteEvenWithABackend)
{
    auto service = makeService({.client = signedInClient(),
                                .runtimeConfigOverride = ElevenLabsSpeechRuntimeConfig{
                                    .apiKey = QString::fromLatin1(VoiceVendorDouble::apiKey),
                                    .speechModel = QStringLiteral("m"),
                                    .baseURL = vendor.baseUrl()}});
    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_EQ(vendor.requests().size(), 1u);
    EXPECT_TRUE(ttsBodies().empty());
    EXPECT_EQ(configurationLoads, 0);
}

TEST_F(DirectSpeechRoute, ASilentVendorFailsAfterThirtySecondsOnTheClockAndIsNotRemembered)
{
    vendor.script(Reply::stall);
    auto service = makeService({});
    auto stalled = timed(*service);
    ASSERT_TRUE(vendor.server().waitForRequests(1));
    advance(seconds(29.9));
    advance(seconds(0.2));
    const auto outcome = speechOutcomeOf(std::move(stalled));
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
    EXPECT_TRUE(std::get<std::string>(outcome).find("in time") != std::string::npos);

    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_EQ(vendor.requests().size(), 2u);
}

TEST_F(DirectSpeechRoute, AnEndlessAnswerFailsAtTheCap)
{
    EndlessBody body;
    vendor.scriptReply(body.reply());
    auto service = makeService({});
    const auto outcome = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
    EXPECT_NE(std::get<std::string>(outcome).find("larger than 16 MiB"), std::string::npos)
        << std::get<std::string>(outcome);
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft());
    EXPECT_LT(body.peakMemoryGrowth(),
              ElevenLabsDirectExchange::maxReplyBytes + plumora::testing::readerMemorySlack);
}

// Each byte comes well within the idle limit: the overall limit ends it.
TEST_F(DirectSpeechRoute, ADrippingAnswerEndsAtTheOverallLimit)
{
    DripBody body;
    vendor.scriptReply(body.reply());
    auto service = makeService({});
    auto dripping = timed(*service);
    for (int second = 0; second < 120 && !dripping.isReady(); ++second) {
        ASSERT_TRUE(body.waitForAnotherByte());
        advance(seconds(1));
    }
    const auto outcome = speechOutcomeOf(std::move(dripping));
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
    EXPECT_NE(std::get<std::string>(outcome).find("in time"), std::string::npos);
    EXPECT_TRUE(waitUntil([&] { return body.clientLeft(); }));
}

TEST_F(DirectSpeechRoute, WithTheCacheOffNothingIsWrittenAndEveryRequestGoesOut)
{
    auto service = makeService({.cachePolicy = ElevenLabsSpeechCachePolicy::disabled});
    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_EQ(vendor.requests().size(), 2u);
    EXPECT_FALSE(QDir(cacheFolder()).exists());
}

} // namespace

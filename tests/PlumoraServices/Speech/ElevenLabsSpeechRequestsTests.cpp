#include "PlumoraServices/Speech/ElevenLabsSpeechRequests.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace plumora;

namespace {

using Kind = ElevenLabsSpeechRequestKind;
using ServiceError = ElevenLabsSpeechServiceError;

const ElevenLabsSpeechRuntimeConfig kVendor{.apiKey = QStringLiteral("vendor-key"),
                                            .speechModel = QStringLiteral("model-x"),
                                            .baseURL = QUrl(QStringLiteral("https://voice.example"))};

Json bodyOf(const ElevenLabsSpeechRequestContext& context)
{
    return parseJson(context.body);
}

TEST(AITTSRequestBody, WithoutOptionsHoldsTheSixFixedKeysAndTheTimeZone)
{
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        QStringLiteral("Hello"), QStringLiteral("voice-1"), QStringLiteral("  "), QStringLiteral("zuva"),
        QStringLiteral("desktopReply"), Kind::timed, QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(body, (Json{{"companion_id", "zuva"},
                          {"surface", "desktopReply"},
                          {"request_kind", "timed"},
                          {"text", "Hello"},
                          {"voice_provider", "elevenlabs"},
                          {"voice_id", "voice-1"},
                          {"timezone", "Europe/Berlin"}}));
}

TEST(AITTSRequestBody, CarriesEveryOptionButTheModelAndNoDefaults)
{
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        QStringLiteral("Hello"), QStringLiteral("v"),
        QStringLiteral(R"({"model_id": "m", "enable_logging": false, "optimize_streaming_latency": 3,
                          "output_format": "pcm_16000", "seed": 5, "voice_settings": {"stability": 1}})"),
        QStringLiteral("c"), QStringLiteral("s"), Kind::audio, QStringLiteral("UTC"));
    EXPECT_FALSE(body.contains("model_id"));
    EXPECT_FALSE(body.contains("apply_text_normalization"));
    EXPECT_EQ(body.at("enable_logging"), Json(false));
    EXPECT_EQ(body.at("optimize_streaming_latency"), Json(3));
    EXPECT_EQ(body.at("output_format"), Json("pcm_16000"));
    EXPECT_EQ(body.at("seed"), Json(5));
    EXPECT_EQ(body.at("voice_settings"), (Json{{"stability", 1}}));
    EXPECT_EQ(body.at("request_kind"), Json("audio"));
}

TEST(AITTSRequestBody, AnInvalidVoiceConfigurationFailsTheRequest)
{
    try {
        ElevenLabsSpeechRequests::makeAITTSRequestBody(
            QStringLiteral("Hi"), QStringLiteral("v"), QStringLiteral("[1]"), QStringLiteral("c"),
            QStringLiteral("s"), Kind::timed, QStringLiteral("UTC"));
        ADD_FAILURE() << "accepted";
    } catch (const ServiceError& error) {
        EXPECT_EQ(error, ServiceError::requestFailed(
                             QStringLiteral("The companion voice configuration is invalid.")));
    }
}

TEST(DirectRequest, TimedWithoutOptionsGoesToWithTimestampsWithTheDefaultFormat)
{
    const ElevenLabsSpeechRequestContext context = ElevenLabsSpeechRequests::makeRequestContext(
        QStringLiteral("Hello"), QStringLiteral("voice 1/x"), std::nullopt, Kind::timed, kVendor);
    const QUrl url = context.request.url();
    EXPECT_EQ(url.host(), QStringLiteral("voice.example"));
    EXPECT_EQ(url.path(QUrl::FullyEncoded),
              QStringLiteral("/v1/text-to-speech/voice%201%2Fx/with-timestamps"));
    EXPECT_EQ(QUrlQuery(url).queryItems(),
              (QList<QPair<QString, QString>>{{"output_format", "mp3_44100_128"}}));
    EXPECT_EQ(bodyOf(context),
              (Json{{"text", "Hello"}, {"model_id", "model-x"}, {"apply_text_normalization", "auto"}}));
    EXPECT_EQ(context.request.rawHeader("xi-api-key"), QByteArray("vendor-key"));
    EXPECT_EQ(context.request.rawHeader("Accept"), QByteArray("application/json"));
    EXPECT_TRUE(context.cacheKey.has_value());
}

TEST(DirectRequest, AudioCarriesTheQueryOptionsAndAsksForBytes)
{
    const ElevenLabsSpeechRequestContext context = ElevenLabsSpeechRequests::makeRequestContext(
        QStringLiteral("Hello"), QStringLiteral("v"),
        QStringLiteral(R"({"enable_logging": false, "optimize_streaming_latency": 2})"), Kind::audio,
        kVendor);
    EXPECT_EQ(context.request.url().path(), QStringLiteral("/v1/text-to-speech/v"));
    EXPECT_EQ(QUrlQuery(context.request.url()).queryItems(),
              (QList<QPair<QString, QString>>{{"output_format", "mp3_44100_128"},
                                              {"enable_logging", "false"},
                                              {"optimize_streaming_latency", "2"}}));
    EXPECT_EQ(context.request.rawHeader("Accept"), QByteArray("application/octet-stream"));
}

TEST(SpeechCacheKeys, IgnoreKeyAndQueryOrderButFollowEveryValue)
{
    const QList<QPair<QString, QString>> query{{"output_format", "mp3"}, {"enable_logging", "true"}};
    const QList<QPair<QString, QString>> reordered{{"enable_logging", "true"}, {"output_format", "mp3"}};
    const Json payload = parseJson(QByteArray(R"({"text": "Hi", "model_id": "m"})"));
    const Json reorderedPayload = parseJson(QByteArray(R"({"model_id": "m", "text": "Hi"})"));
    const QUrl base(QStringLiteral("https://voice.example"));
    const auto key =
        ElevenLabsSpeechRequests::makeCacheKey(base, QStringLiteral("v"), Kind::timed, payload, query);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 64);
    EXPECT_EQ(*key, key->toLower());
    EXPECT_EQ(ElevenLabsSpeechRequests::makeCacheKey(base, QStringLiteral("v"), Kind::timed, reorderedPayload,
                                                     reordered),
              key);

    const std::vector<std::optional<QString>> changed{
        ElevenLabsSpeechRequests::makeCacheKey(QUrl(QStringLiteral("https://other.example")),
                                               QStringLiteral("v"), Kind::timed, payload, query),
        ElevenLabsSpeechRequests::makeCacheKey(base, QStringLiteral("w"), Kind::timed, payload, query),
        ElevenLabsSpeechRequests::makeCacheKey(base, QStringLiteral("v"), Kind::audio, payload, query),
        ElevenLabsSpeechRequests::makeCacheKey(base, QStringLiteral("v"), Kind::timed,
                                               parseJson(QByteArray(R"({"text": "Hi!", "model_id": "m"})")),
                                               query),
        ElevenLabsSpeechRequests::makeCacheKey(base, QStringLiteral("v"), Kind::timed, payload,
                                               {{"output_format", "mp3"}, {"enable_logging", "false"}})};
    for (size_t index = 0; index < changed.size(); ++index)
        EXPECT_NE(changed[index], key) << "change " << index;
}

TEST(SpeechCacheKeys, BackendKeysFollowVoiceKindAndBody)
{
    const Json body = parseJson(QByteArray(R"({"text": "Hi", "timezone": "UTC"})"));
    const auto key = ElevenLabsSpeechRequests::makeSupabaseCacheKey(QStringLiteral("v"), Kind::timed, body);
    ASSERT_TRUE(key);
    EXPECT_EQ(
        ElevenLabsSpeechRequests::makeSupabaseCacheKey(
            QStringLiteral("v"), Kind::timed, parseJson(QByteArray(R"({"timezone": "UTC", "text": "Hi"})"))),
        key);
    EXPECT_NE(ElevenLabsSpeechRequests::makeSupabaseCacheKey(QStringLiteral("w"), Kind::timed, body), key);
    EXPECT_NE(ElevenLabsSpeechRequests::makeSupabaseCacheKey(QStringLiteral("v"), Kind::audio, body), key);
    EXPECT_NE(ElevenLabsSpeechRequests::makeSupabaseCacheKey(
                  QStringLiteral("v"), Kind::timed,
                  parseJson(QByteArray(R"({"text": "Hi", "timezone": "Asia/Tokyo"})"))),
              key);
}

struct VendorMessageCase
{
    const char* name;
    const char* body;
    std::optional<QString> message;
};

class VendorErrorMessage : public ::testing::TestWithParam<VendorMessageCase>
{
};

TEST_P(VendorErrorMessage, IsTakenFromTheFirstRuleThatGivesText)
{
    EXPECT_EQ(ElevenLabsSpeechRequests::errorMessage(QByteArray(GetParam().body)), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VendorErrorMessage,
    ::testing::Values(
        VendorMessageCase{"detailObject", R"({"detail": {"message": "bad voice"}})",
                          QStringLiteral("bad voice")},
        VendorMessageCase{"detailString", R"({"detail": "quota", "message": "m"})", QStringLiteral("quota")},
        VendorMessageCase{"detailListJoined",
                          R"({"detail": [{"msg": "first"}, {"message": "second"}, {"loc": ["body"]}]})",
                          QStringLiteral("first; second")},
        VendorMessageCase{"detailListWithAStringFallsThrough",
                          R"({"detail": [{"msg": "a"}, "b"], "message": "top"})", QStringLiteral("top")},
        VendorMessageCase{"errorObject", R"({"error": {"message": "nope"}})", QStringLiteral("nope")},
        VendorMessageCase{"textIsNotTrimmed", R"({"message": " spaced "})", QStringLiteral(" spaced ")},
        VendorMessageCase{"emptyTopLevelMessage", R"({"message": ""})", std::nullopt},
        VendorMessageCase{"notJSON", "Bad Gateway", std::nullopt},
        VendorMessageCase{"notAnObject", R"(["message"])", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct AITTSFailureCase
{
    const char* name;
    int status;
    QByteArray body;
    ServiceError error;
    const char* description;
};

class AITTSFailure : public ::testing::TestWithParam<AITTSFailureCase>
{
};

TEST_P(AITTSFailure, MapsToTheServiceErrorTheUserSees)
{
    const ServiceError error = ElevenLabsSpeechRequests::aiTTSFailure(GetParam().status, GetParam().body);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(error.description(), QString::fromUtf8(GetParam().description));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AITTSFailure,
    ::testing::Values(
        AITTSFailureCase{"unauthorized", 401, "{}", ServiceError::missingAuthenticatedSession(),
                         "Sign in to use companion voice."},
        AITTSFailureCase{
            "dailyCredit", 429,
            R"({"error": "credit_limit_exceeded", "retry_after_seconds": 3600, "limit_type": "daily", "tier": "free"})",
            ServiceError::creditLimitExceeded(3600, "daily", "free"), "Daily voice limit reached."},
        AITTSFailureCase{
            "monthlyCreditWithAFraction", 429,
            R"({"error": "credit_limit_exceeded", "retry_after_seconds": 90.7, "limit_type": "monthly", "tier": "plus"})",
            ServiceError::creditLimitExceeded(90, "monthly", "plus"), "Monthly voice limit reached."},
        AITTSFailureCase{
            "otherErrorWordFallsToQuota", 429,
            R"({"error": "slow_down", "retry_after_seconds": 61, "limit_type": "minute", "tier": "free"})",
            ServiceError::rateLimited(61, "minute"), "Limit reached. Try again in 2 minutes."},
        AITTSFailureCase{"quotaWithoutLimitType", 429, R"({"retry_after_seconds": 120})",
                         ServiceError::rateLimited(120, "unknown"), "Limit reached. Try again in 2 minutes."},
        AITTSFailureCase{"notJSON", 429, "Too Many Requests", ServiceError::rateLimited(60, "unknown"),
                         "Limit reached. Try again in 1 minute."},
        AITTSFailureCase{"hostileSecondsAreHeldToAMonthAndADay", 429, R"({"retry_after_seconds": 1e30})",
                         ServiceError::rateLimited(32 * 24 * 3600, "unknown"),
                         "Limit reached. Try again in 46080 minutes."},
        AITTSFailureCase{"serverErrorKeepsTheBody", 500, "upstream exploded",
                         ServiceError::requestFailed("upstream exploded"), "upstream exploded"},
        AITTSFailureCase{"serverErrorWithEmptyBody", 500, "", ServiceError::requestFailed(""), ""},
        AITTSFailureCase{"bodyNotUTF8", 502, QByteArray("\xff\xfe", 2),
                         ServiceError::requestFailed("TTS request failed."), "TTS request failed."}),
    [](const auto& info) { return std::string(info.param.name); });

struct RateLimitCase
{
    std::int64_t seconds;
    const char* description;
};

class RateLimitDescription : public ::testing::TestWithParam<RateLimitCase>
{
};

TEST_P(RateLimitDescription, RoundsUpToWholeMinutes)
{
    EXPECT_EQ(ServiceError::rateLimited(GetParam().seconds, "x").description(),
              QString::fromUtf8(GetParam().description));
}

INSTANTIATE_TEST_SUITE_P(Cases, RateLimitDescription,
                         ::testing::Values(RateLimitCase{0, "Limit reached. Try again in 1 minute."},
                                           RateLimitCase{1, "Limit reached. Try again in 1 minute."},
                                           RateLimitCase{60, "Limit reached. Try again in 1 minute."},
                                           RateLimitCase{61, "Limit reached. Try again in 2 minutes."},
                                           RateLimitCase{120, "Limit reached. Try again in 2 minutes."},
                                           RateLimitCase{121, "Limit reached. Try again in 3 minutes."}));

TEST(ServiceErrorDescriptions, CreditLimitsOtherThanDailyReadMonthly)
{
    for (const char* limit : {"monthly", "unknown", ""})
        EXPECT_EQ(ServiceError::creditLimitExceeded(1, limit, "t").description(),
                  QStringLiteral("Monthly voice limit reached."));
}

QByteArray timedFixture()
{
    QFile file(plumora::testing::fixturePath(QStringLiteral("speech/hello-world-timed.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(TimedReply, DecodesTheAudioAndBothAlignments)
{
    const ElevenLabsTimedSpeech speech = ElevenLabsSpeechRequests::decodeTimedSpeechResponse(timedFixture());
    EXPECT_TRUE(speech.audioData.startsWith("RIFF"));
    ASSERT_TRUE(speech.alignment);
    EXPECT_EQ(speech.alignment->text(), QStringLiteral("Hello world!"));
    EXPECT_TRUE(speech.alignment->isValid());
    EXPECT_EQ(speech.normalizedAlignment, speech.alignment);
}

TEST(TimedReply, AlignmentsMayBeMissingOrNull)
{
    const ElevenLabsTimedSpeech speech = ElevenLabsSpeechRequests::decodeTimedSpeechResponse(
        R"({"audio_base64": "UklGRg==", "normalized_alignment": null})");
    EXPECT_EQ(speech.audioData, QByteArray("RIFF"));
    EXPECT_FALSE(speech.alignment);
    EXPECT_FALSE(speech.normalizedAlignment);
}

struct BadTimedReplyCase
{
    const char* name;
    const char* body;
    bool malformed;
};

class BadTimedReply : public ::testing::TestWithParam<BadTimedReplyCase>
{
};

TEST_P(BadTimedReply, IsAnInvalidResponse)
{
    bool malformed = false;
    try {
        ElevenLabsSpeechRequests::decodeTimedSpeechResponse(GetParam().body, &malformed);
        ADD_FAILURE() << "decoded";
    } catch (const ServiceError& error) {
        EXPECT_EQ(error, ServiceError::invalidResponse());
    }
    EXPECT_EQ(malformed, GetParam().malformed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTimedReply,
    ::testing::Values(BadTimedReplyCase{"notJSON", "<html>", true},
                      BadTimedReplyCase{"noAudio", R"({"alignment": null})", true},
                      BadTimedReplyCase{"alignmentMissingTimes",
                                        R"({"audio_base64": "UklGRg==", "alignment": {"characters": ["a"]}})",
                                        true},
                      BadTimedReplyCase{"emptyAudio", R"({"audio_base64": ""})", false},
                      BadTimedReplyCase{"base64WithALineBreak", R"({"audio_base64": "UklG\nRg=="})", false},
                      BadTimedReplyCase{"notBase64", R"({"audio_base64": "***"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

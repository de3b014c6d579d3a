#include "LocalSpeechFunctionFixture.h"

#include "TestSupport/VoiceVendorDouble.h"

#include <QTcpServer>
#include <QUrlQuery>

using namespace plumora;
using namespace plumora::testing;

namespace {

using Kind = ElevenLabsSpeechRequestKind;
using Reply = VoiceVendorDouble::Reply;
using ServiceError = ElevenLabsSpeechServiceError;

constexpr auto line = "Hello world!";
constexpr auto voiceConfig =
    R"({"voice_settings": {"stability": 0.4, "similarityBoost": 0.8}, "seed": 7, "language_code": "en",
        "output_format": "mp3_22050_32", "enable_logging": false, "optimize_streaming_latency": 2})";

class LocalSpeechRelay : public LocalSpeechFunctionTest
{
protected:
    LocalSpeechSettings vendorSettings(QString key = QString::fromLatin1(VoiceVendorDouble::apiKey))
    {
        return {.vendorBaseUrl = vendor.baseUrl(), .vendorApiKey = std::move(key), .espeakDataPath = {}};
    }

    static void expectRelayFailure(const LocalReply& reply)
    {
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("x-relay-error"), "true");
        EXPECT_FALSE(reply.body.contains(VoiceVendorDouble::apiKey));
    }

    VoiceVendorDouble vendor;
};

class LocalSpeechRelayKinds : public LocalSpeechRelay, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(LocalSpeechRelayKinds, SendTheVendorWhatTheClientsDirectRouteWouldAndPassTheAnswerThrough)
{
    const Kind kind = GetParam();
    auto function = makeFunction(vendorSettings());
    const LocalReply reply =
        answer(*function, clientBody(QString::fromLatin1(line), kind, QString::fromLatin1(voiceConfig)));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_TRUE(reply.header("x-relay-error").isEmpty());
    if (kind == Kind::timed) {
        EXPECT_EQ(reply.body, VoiceVendorDouble::timedReplyBytes());
        EXPECT_EQ(reply.header("Content-Type"), "application/json");
    } else {
        EXPECT_EQ(reply.body, VoiceVendorDouble::audioBytes());
        EXPECT_EQ(reply.header("Content-Type"), "audio/wav");
    }

    const ElevenLabsSpeechRequestContext direct = ElevenLabsSpeechRequests::makeRequestContext(
        QString::fromLatin1(line), QString::fromLatin1(voice), QString::fromLatin1(voiceConfig), kind,
        {.apiKey = QString::fromLatin1(VoiceVendorDouble::apiKey),
         .speechModel = QString::fromLatin1(LocalSpeechVendorRelay::defaultModel),
         .baseURL = vendor.baseUrl()});
    const std::vector<RecordedRequest> sent = vendor.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, direct.request.url().path());
    EXPECT_EQ(sent[0].query.queryItems(), QUrlQuery(direct.request.url()).queryItems());
    EXPECT_EQ(sent[0].json(), parseJson(direct.body));
    EXPECT_EQ(sent[0].header("xi-api-key"), direct.request.rawHeader("xi-api-key"));
    EXPECT_EQ(sent[0].header("Accept").isEmpty(), false);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LocalSpeechRelayKinds, ::testing::Values(Kind::timed, Kind::audio),
                         [](const auto& info) { return rawValue(info.param).toStdString(); });

struct VendorFailureCase
{
    const char* name;
    std::optional<Reply> vendorReply;
    const char* key;
};

class LocalSpeechVendorFailures : public LocalSpeechRelay,
                                  public ::testing::WithParamInterface<VendorFailureCase>
{
};

TEST_P(LocalSpeechVendorFailures, AnswerInTheRelaysFailureForm)
{
    if (GetParam().vendorReply)
        vendor.script(*GetParam().vendorReply);
    auto function = makeFunction(vendorSettings(QString::fromLatin1(GetParam().key)));
    const LocalReply reply = answer(*function, clientBody(QString::fromLatin1(line)));
    expectRelayFailure(reply);
    EXPECT_EQ(vendor.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalSpeechVendorFailures,
    ::testing::Values(VendorFailureCase{"vendorRefusesTheKey", std::nullopt, "not-the-vendors-key"},
                      VendorFailureCase{"vendorUnauthorized", Reply::unauthorized, VoiceVendorDouble::apiKey},
                      VendorFailureCase{"vendorServerError", Reply::serverErrorEmpty,
                                        VoiceVendorDouble::apiKey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalSpeechRelay, AnUnreachableVendorIsARelayFailure)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    LocalSpeechSettings settings = vendorSettings();
    settings.vendorBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    auto function = makeFunction(settings);
    expectRelayFailure(answer(*function, clientBody(QString::fromLatin1(line))));
}

TEST_F(LocalSpeechRelay, AVendorThatNeverAnswersIsARelayFailureOnceTheClockRunsOut)
{
    vendor.script(Reply::stall);
    auto function = makeFunction(vendorSettings());
    auto pending = start(*function, clientBody(QString::fromLatin1(line)));
    ASSERT_TRUE(vendor.server().waitForRequests(1));
    advance(LocalSpeechVendorRelay::overallTimeout + std::chrono::seconds(1));
    expectRelayFailure(waitForTaskResult(std::move(pending)));
}

TEST_F(LocalSpeechRelay, AVendorRateLimitPassesThroughSoTheClientBacksOff)
{
    vendor.script(Reply::quotaLimit);
    auto function = makeFunction(vendorSettings());
    const LocalReply reply = answer(*function, clientBody(QString::fromLatin1(line)));
    EXPECT_EQ(reply.status, 429);
    EXPECT_TRUE(reply.header("x-relay-error").isEmpty());
    EXPECT_EQ(ElevenLabsSpeechRequests::aiTTSFailure(reply.status, reply.body),
              ServiceError::rateLimited(120, QStringLiteral("unknown")));
}

} // namespace

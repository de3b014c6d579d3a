#include "StandaloneLocalBackend.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"
#include "TestSupport/EventLoopWait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

// The stand-alone program's backend over its real socket, as the program talking to it sees it.
class StandaloneLocalBackendTest : public ::testing::Test
{
protected:
    static constexpr const char* standaloneKey = "standalone-install-key";

    void SetUp() override { ASSERT_TRUE(standalone.listen(0)); }

    Json post(const QString& path, const Json& body, const QString& bearer = {})
    {
        QNetworkRequest request(QUrl(standalone.server().baseUrl().toString() + path));
        request.setRawHeader("apikey", standaloneKey);
        request.setRawHeader("Authorization",
                             "Bearer " + (bearer.isEmpty() ? QByteArray(standaloneKey) : bearer.toLatin1()));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray::fromStdString(body.dump())));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return parseJson(reply->readAll());
    }

    VirtualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager network;
    SimSpeechRecognitionEngine recognition;
    StandaloneLocalBackend standalone{{.clock = clock,
                                       .network = network,
                                       .speechRecognition = recognition,
                                       .configuration = {},
                                       .engineKeys = {},
                                       .keys = {standaloneKey, QByteArray(64, 's')},
                                       .databasePath = {},
                                       .chatModelDiscovery = {}}};
    int lastStatus = 0;
};

TEST_F(StandaloneLocalBackendTest, AVoiceConversationStartsWithTheRecogniserItWasGiven)
{
    const Json account = post(QStringLiteral("/auth/v1/signup"),
                              {{"email", "ada@example.com"}, {"password", "correct horse 9"}});
    ASSERT_EQ(lastStatus, 200) << account.dump();
    const QString token = QString::fromStdString(account.value("access_token", ""));

    const Json started =
        post(QStringLiteral("/functions/v1/realtime-voice"),
             {{"companion_id", "mochi"}, {"intent", "start_session"}, {"is_onboarding", false}}, token);
    ASSERT_EQ(lastStatus, 200) << started.dump();
    const QUrl address(QString::fromStdString(started.value("signed_url", "")));
    EXPECT_EQ(address.port(), standalone.server().port());
    EXPECT_EQ(address.path(), QStringLiteral("/voice-agent/v1/conversation"));
    EXPECT_FALSE(QUrlQuery(address).queryItemValue(QStringLiteral("token")).isEmpty());
}

// The stand-alone program is given the program's configuration and keys, and its backend relays
// to the chat model and voice vendor they name, as the embedded one does.
TEST(StandaloneLocalBackendConfiguration, TheEnginesComeFromTheProgramsConfiguration)
{
    PlumoraRuntimeConfig configuration;
    configuration.chatModelURL = QUrl(QStringLiteral("http://127.0.0.1:9/v1"));
    configuration.chatModelName = QStringLiteral(" tiny-model ");
    configuration.elevenLabsBaseURL = QUrl(QStringLiteral("http://127.0.0.1:9/voice"));
    configuration.supabaseRedirectURL = QUrl(QStringLiteral("fablewisp://elsewhere"));
    VirtualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager network;
    SimSpeechRecognitionEngine recognition;
    StandaloneLocalBackend standalone{
        {.clock = clock,
         .network = network,
         .speechRecognition = recognition,
         .configuration = configuration,
         .engineKeys = {.chatModel = QStringLiteral("chat-key"), .voice = QStringLiteral(" voice-key ")},
         .keys = {"install-key", QByteArray(64, 's')},
         .databasePath = {},
         .chatModelDiscovery = {}}};

    const LocalBackendOptions& options = standalone.backend().options();
    EXPECT_EQ(options.chatModel.baseUrl, *configuration.chatModelURL);
    EXPECT_EQ(options.chatModel.model, QStringLiteral("tiny-model"));
    EXPECT_EQ(options.chatModel.apiKey, QStringLiteral("chat-key"));
    EXPECT_EQ(options.speech.vendorBaseUrl, *configuration.elevenLabsBaseURL);
    EXPECT_EQ(options.speech.vendorApiKey, QStringLiteral("voice-key"));
    EXPECT_EQ(options.redirectUrl, QStringLiteral("fablewisp://elsewhere"));
    EXPECT_EQ(options.speechRecognition, &recognition);
}

} // namespace
} // namespace plumora::testing

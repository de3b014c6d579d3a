#include "SpeechServiceFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace plumora;
using namespace plumora::testing;

namespace {

using Reply = VoiceVendorDouble::Reply;
using ServiceError = ElevenLabsSpeechServiceError;
using TimedSpeech = ElevenLabsTimedSpeech;

class BackendSpeechRoute : public SpeechServiceTest
{
protected:
    QCoro::Task<TimedSpeech> timed(ElevenLabsSpeechService& service, QString text = QString::fromLatin1(line),
                                   QString surface = QStringLiteral("desktopReply"))
    {
        return service.synthesizeTimedSpeech(std::move(text), QString::fromLatin1(voice), std::nullopt,
                                             QStringLiteral("zuva"), std::move(surface));
    }
};

TEST_F(BackendSpeechRoute, TimedSpeechArrivesWithItsAlignmentAndIsServedFromTheCacheAfterwards)
{
    auto service = makeService({.client = signedInClient()});
    const auto first = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<TimedSpeech>(first));
    const TimedSpeech& speechLine = std::get<TimedSpeech>(first);
    EXPECT_EQ(speechLine.audioData, VoiceVendorDouble::audioBytes());
    ASSERT_TRUE(speechLine.normalizedAlignment);
    EXPECT_EQ(speechLine.normalizedAlignment->text(), QStringLiteral("Hello world!"));

    ASSERT_EQ(ttsBodies().size(), 1u);
    const Json body = ttsBodies()[0];
    EXPECT_EQ(body.at("text"), Json("Hello world!"));
    EXPECT_EQ(body.at("voice_id"), Json(voice));
    EXPECT_EQ(body.at("request_kind"), Json("timed"));
    EXPECT_EQ(body.at("timezone"), Json(timeZone));
    EXPECT_TRUE(backend.violations().empty());

    const QStringList files = cacheFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QLatin1String(".json")));
    EXPECT_EQ(QFileInfo(cacheFolder() + u'/' + files[0]).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());

    const auto again = speechOutcomeOf(timed(*service, QStringLiteral("  Hello world!\n")));
    EXPECT_EQ(std::get<TimedSpeech>(again), speechLine);
    EXPECT_EQ(ttsBodies().size(), 1u);
}

ScriptedReply unauthorized()
{
    return ScriptedReply::json(Json{{"error", "unauthorized"}}, 401);
}

ScriptedReply serverErrorWithEmptyBody()
{
    return ScriptedReply::text({}, 500);
}

// What "ai-tts" answers: the backend's own refusals, or the vendor's answers as its relay
// passes them on.
struct AITTSErrorCase
{
    const char* name;
    std::vector<ScriptedReply> backendReplies;
    std::vector<Reply> vendorReplies;
    ServiceError error;
    const char* description;
};

class BackendSpeechErrors : public BackendSpeechRoute, public ::testing::WithParamInterface<AITTSErrorCase>
{
};

TEST_P(BackendSpeechErrors, ReachTheCallerAsTheServiceError)
{
    for (const ScriptedReply& reply : GetParam().backendReplies)
        backend.answerNextWith("POST", QString::fromLatin1(ttsPath), reply);
    for (Reply reply : GetParam().vendorReplies)
        vendor.script(reply);
    auto service = makeService({.client = signedInClient()});
    const auto outcome = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<ServiceError>(outcome));
    EXPECT_EQ(std::get<ServiceError>(outcome), GetParam().error);
    EXPECT_EQ(std::get<ServiceError>(outcome).description(), QString::fromUtf8(GetParam().description));
    EXPECT_TRUE(cacheFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BackendSpeechErrors,
                         ::testing::Values(
                             // The shared client refreshes the session once on a 401 before it gives up.
                             AITTSErrorCase{"unauthorizedTwice",
                                            {unauthorized(), unauthorized()},
                                            {},
                                            ServiceError::missingAuthenticatedSession(),
                                            "Sign in to use companion voice."},
                             AITTSErrorCase{"dailyCredit",
                                            {ScriptedReply::json(Json{{"error", "credit_limit_exceeded"},
                                                                      {"retry_after_seconds", 3600},
                                                                      {"limit_type", "daily"},
                                                                      {"tier", "free"}},
                                                                 429)},
                                            {},
                                            ServiceError::creditLimitExceeded(3600, "daily", "free"),
                                            "Daily voice limit reached."},
                             AITTSErrorCase{"vendorQuota",
                                            {},
                                            {Reply::quotaLimit},
                                            ServiceError::rateLimited(120, "unknown"),
                                            "Limit reached. Try again in 2 minutes."},
                             AITTSErrorCase{"vendorRateLimitWithoutJSON",
                                            {},
                                            {Reply::rateLimitWithoutJSON},
                                            ServiceError::rateLimited(60, "unknown"),
                                            "Limit reached. Try again in 1 minute."},
                             AITTSErrorCase{"serverErrorWithEmptyBody",
                                            {serverErrorWithEmptyBody()},
                                            {},
                                            ServiceError::requestFailed(""),
                                            ""},
                             AITTSErrorCase{"emptyTimedAudio",
                                            {},
                                            {Reply::emptyAudio},
                                            ServiceError::invalidResponse(),
                                            "ElevenLabs returned an empty audio response."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackendSpeechRoute, AFailingVendorIsARequestFailureNamingTheRelay)
{
    vendor.script(Reply::serverErrorEmpty);
    auto service = makeService({.client = signedInClient()});
    const auto outcome = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<ServiceError>(outcome));
    EXPECT_EQ(std::get<ServiceError>(outcome).errorCase(), ServiceError::Case::requestFailed);
    EXPECT_TRUE(std::get<ServiceError>(outcome).message().contains(QLatin1String("relay")));
}

TEST_F(BackendSpeechRoute, WithoutAVendorKeyTheBackendSpeaksTheLineItself)
{
    TestBackend speaking(&clock);
    speaking.addUser(QString::fromLatin1(email), QString::fromLatin1(password));
    PlumoraSupabaseClientFactory speakingFactory(configurationFor(speaking), network, clock);
    auto client = speakingFactory.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    waitForTaskResult(client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
    auto service = makeService({.client = client});

    const auto outcome = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<TimedSpeech>(outcome));
    const TimedSpeech& spoken = std::get<TimedSpeech>(outcome);
    EXPECT_TRUE(spoken.audioData.startsWith("RIFF"));
    ASSERT_TRUE(spoken.normalizedAlignment);
    EXPECT_EQ(spoken.normalizedAlignment->text(), QStringLiteral("Hello world!"));
    EXPECT_TRUE(vendor.requests().empty());
    EXPECT_TRUE(speaking.violations().empty());
}

TEST_F(BackendSpeechRoute, TwoIdenticalRequestsStartedTogetherShareOneExchange)
{
    vendor.setAnswerDelay(std::chrono::milliseconds(150));
    auto service = makeService({.client = signedInClient()});
    auto first = timed(*service);
    auto second = timed(*service);
    const auto firstOutcome = speechOutcomeOf(std::move(first));
    const auto secondOutcome = speechOutcomeOf(std::move(second));
    ASSERT_TRUE(std::holds_alternative<TimedSpeech>(firstOutcome));
    EXPECT_EQ(std::get<TimedSpeech>(secondOutcome), std::get<TimedSpeech>(firstOutcome));
    EXPECT_EQ(ttsBodies().size(), 1u);

    // A shared failure reaches both callers alike.
    backend.answerNextWith("POST", QString::fromLatin1(ttsPath), serverErrorWithEmptyBody());
    auto third = timed(*service, QStringLiteral("Another line."));
    auto fourth = timed(*service, QStringLiteral("Another line."));
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(std::move(third))), ServiceError::requestFailed(""));
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(std::move(fourth))), ServiceError::requestFailed(""));
    EXPECT_EQ(ttsBodies().size(), 2u);
}

TEST_F(BackendSpeechRoute, AServiceErrorIsRepeatedWithoutAnExchangeForExactlySixtySeconds)
{
    backend.answerNextWith("POST", QString::fromLatin1(ttsPath), serverErrorWithEmptyBody());
    auto service = makeService({.client = signedInClient()});
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*service))), ServiceError::requestFailed(""));
    advance(seconds(59.999));
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*service))), ServiceError::requestFailed(""));
    EXPECT_EQ(ttsBodies().size(), 1u);

    // Audio requests never wait for a timed failure.
    EXPECT_TRUE(std::holds_alternative<QByteArray>(speechOutcomeOf(
        service->synthesizeSpeech(QString::fromLatin1(line), QString::fromLatin1(voice), std::nullopt,
                                  QStringLiteral("zuva"), QStringLiteral("desktopReply")))));
    EXPECT_EQ(ttsBodies().size(), 2u);

    advance(seconds(0.001));
    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_EQ(ttsBodies().size(), 3u);
}

TEST_F(BackendSpeechRoute, ADroppedConnectionIsPassedOnAndNotRemembered)
{
    backend.answerNextWith("POST", QString::fromLatin1(ttsPath), ScriptedReply::dropConnection(),
                           Repeat::always);
    auto service = makeService({.client = signedInClient()});
    const auto first = speechOutcomeOf(timed(*service));
    ASSERT_TRUE(std::holds_alternative<std::string>(first));
    const std::size_t attempts = backend.requestsTo(QString::fromLatin1(ttsPath)).size();
    EXPECT_TRUE(std::holds_alternative<std::string>(speechOutcomeOf(timed(*service))));
    EXPECT_GT(backend.requestsTo(QString::fromLatin1(ttsPath)).size(), attempts);
}

TEST_F(BackendSpeechRoute, ACachedReplyWithEmptyAudioIsDeletedAndFetchedAgain)
{
    auto service = makeService({.client = signedInClient()});
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        QString::fromLatin1(line), QString::fromLatin1(voice), std::nullopt, QStringLiteral("zuva"),
        QStringLiteral("desktopReply"), ElevenLabsSpeechRequestKind::timed, QString::fromLatin1(timeZone));
    const QString key = *ElevenLabsSpeechRequests::makeSupabaseCacheKey(
        QString::fromLatin1(voice), ElevenLabsSpeechRequestKind::timed, body);
    ASSERT_TRUE(QDir().mkpath(cacheFolder()));
    QFile stale(cacheFolder() + u'/' + key + QStringLiteral(".json"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(R"({"audio_base64": ""})");
    stale.close();

    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(speechOutcomeOf(timed(*service))));
    EXPECT_EQ(ttsBodies().size(), 1u);
    QFile replaced(cacheFolder() + u'/' + key + QStringLiteral(".json"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), VoiceVendorDouble::timedReplyBytes());
}

TEST_F(BackendSpeechRoute, TextIsCheckedBeforeTheVoiceAndBothAfterTheSession)
{
    auto signedOut = makeService({.client = makeClient()});
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(
                  signedOut->synthesizeTimedSpeech(QStringLiteral(" \n"), QStringLiteral(" "), std::nullopt,
                                                   QStringLiteral("zuva"), QStringLiteral("s")))),
              ServiceError::missingAuthenticatedSession());

    auto service = makeService({.client = signedInClient()});
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(
                  service->synthesizeTimedSpeech(QStringLiteral(" \n"), QStringLiteral(" "), std::nullopt,
                                                 QStringLiteral("zuva"), QStringLiteral("s")))),
              ServiceError::invalidResponse());
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(
                  service->synthesizeTimedSpeech(QStringLiteral("Hi"), QStringLiteral(" \t"), std::nullopt,
                                                 QStringLiteral("zuva"), QStringLiteral("s")))),
              ServiceError::missingVoiceID());
    EXPECT_TRUE(ttsBodies().empty());
}

TEST_F(BackendSpeechRoute, SignedOutOutsideOnboardingIsAWarningAndNoRequest)
{
    auto service = makeService({.client = makeClient()});
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*service))),
              ServiceError::missingAuthenticatedSession());
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].message, QStringLiteral("auth_session_unavailable"));
    EXPECT_EQ(sink.events[0].category, QStringLiteral("tts"));
    EXPECT_EQ(sink.events[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_TRUE(ttsBodies().empty());
    EXPECT_TRUE(vendor.requests().empty());
}

// The local backend speaks to the install's key alone: the onboarding's first lines are heard.
TEST_F(BackendSpeechRoute, ABackendThatSpeaksSignedOutIsAskedWithoutASession)
{
    auto service = makeService({.client = makeClient(), .backendSpeaksSignedOut = true});
    for (const char* surface : {ElevenLabsSpeechService::onboardingSurface, "desktop"}) {
        const auto outcome = speechOutcomeOf(
            timed(*service, QStringLiteral("Welcome, friend."), QString::fromLatin1(surface)));
        EXPECT_TRUE(std::holds_alternative<TimedSpeech>(outcome)) << surface;
    }
    EXPECT_EQ(ttsBodies().size(), 2u);
    EXPECT_TRUE(eventMessages().empty());
}

TEST_F(BackendSpeechRoute, SignedOutDuringOnboardingFallsBackToTheVendor)
{
    auto service = makeService({.client = makeClient()});
    const QString onboarding = QString::fromLatin1(ElevenLabsSpeechService::onboardingSurface);
    EXPECT_EQ(std::get<ServiceError>(speechOutcomeOf(timed(*service, QString::fromLatin1(line), onboarding))),
              ServiceError::missingAPIKey());
    EXPECT_EQ(eventMessages(), (std::vector<QString>{QStringLiteral("auth_session_unavailable"),
                                                     QStringLiteral("supabase_synthesis_failed")}));
    for (const RecordedSpeechEvent& event : sink.events)
        EXPECT_EQ(event.level, PlumoraDiagnosticsLogLevel::info);

    vendorConfig.elevenLabsAPIKey = QString::fromLatin1(VoiceVendorDouble::apiKey);
    EXPECT_TRUE(std::holds_alternative<TimedSpeech>(
        speechOutcomeOf(timed(*service, QString::fromLatin1(line), onboarding))));
    EXPECT_EQ(vendor.requests().size(), 1u);
}

TEST_F(BackendSpeechRoute, AudioRepliesAreCachedAsBin)
{
    auto service = makeService({.client = signedInClient()});
    const auto audio = speechOutcomeOf(
        service->synthesizeSpeech(QString::fromLatin1(line), QString::fromLatin1(voice), std::nullopt,
                                  QStringLiteral("zuva"), QStringLiteral("desktopReply")));
    EXPECT_EQ(std::get<QByteArray>(audio), VoiceVendorDouble::audioBytes());
    ASSERT_EQ(cacheFiles().size(), 1);
    EXPECT_TRUE(cacheFiles()[0].endsWith(QLatin1String(".bin")));
    EXPECT_EQ(ttsBodies().at(0).at("request_kind"), Json("audio"));
}

} // namespace

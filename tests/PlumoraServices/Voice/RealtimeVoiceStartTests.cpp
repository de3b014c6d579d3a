#include "../Backend/BackendTestSupport.h"
#include "VoiceDiagnosticsSink.h"

#include "PlumoraServices/Voice/RealtimeVoiceAuthError.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

namespace plumora::testing {
namespace {

using AuthKind = RealtimeVoiceAuthError::Kind;

const QString functionPath = QStringLiteral("/functions/v1/realtime-voice");

class RealtimeVoiceStart : public BackendTest
{
protected:
    std::shared_ptr<BackendClient> voiceClient(bool signIn = true)
    {
        return adapterClient(backendRequestTimeout(BackendAdapter::realtimeVoice), signIn);
    }

    void answerWith(ScriptedReply reply)
    {
        backend.addFunctionReply(QStringLiteral("realtime-voice"),
                                 [reply](const QString&, const RecordedRequest&) { return reply; });
    }

    ServiceCall<RealtimeVoiceStartDescriptor> mint(SupabaseRealtimeVoiceAuthProvider& provider,
                                                   QString companion = QStringLiteral("mochi"),
                                                   bool onboarding = false)
    {
        return call<RealtimeVoiceStartDescriptor>([&provider, companion, onboarding] {
            return provider.makeStartDescriptor(companion, onboarding);
        });
    }

    std::optional<RealtimeVoiceAuthError> failureOf(SupabaseRealtimeVoiceAuthProvider& provider)
    {
        return mint(provider).failure<RealtimeVoiceAuthError>();
    }

    std::vector<QString> recordedMessages() const
    {
        std::vector<QString> messages;
        for (const VoiceDiagnosticsEvent& event : diagnostics.events())
            messages.push_back(event.message);
        return messages;
    }

    VoiceDiagnostics diagnostics;
};

TEST_F(RealtimeVoiceStart, SendsTheCompanionAndIntentAndReturnsTheReplyUnchanged)
{
    answerWith(ScriptedReply::json(Json::parse(R"({
        "provider": "vendor", "signed_url": "wss://agent.example/v1/convai?token=abc",
        "expires_in_seconds": 600, "base_prompt": "You are Mochi.",
        "dynamic_variables": {"user_name": "Ada", "mood": "bright"}, "unknown": [1, 2]})")));
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());

    const RealtimeVoiceStartDescriptor descriptor = mint(provider, QStringLiteral("mochi"), true).result();

    EXPECT_EQ(descriptor.provider, QStringLiteral("vendor"));
    EXPECT_EQ(descriptor.signedURL, QUrl(QStringLiteral("wss://agent.example/v1/convai?token=abc")));
    EXPECT_EQ(descriptor.expiresInSeconds, 600);
    EXPECT_EQ(descriptor.basePrompt, QStringLiteral("You are Mochi."));
    const std::map<QString, QString> variables{{QStringLiteral("mood"), QStringLiteral("bright")},
                                               {QStringLiteral("user_name"), QStringLiteral("Ada")}};
    EXPECT_EQ(descriptor.dynamicVariables, variables);
    const auto requests = backend.requestsTo(functionPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json(),
              Json::parse(R"({"companion_id":"mochi","intent":"start_session","is_onboarding":true})"));
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RealtimeVoiceStart, TheLocalBackendMintsAnAddressOfItsOwnVoiceAgent)
{
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());
    const RealtimeVoiceStartDescriptor descriptor = mint(provider).result();
    EXPECT_EQ(descriptor.provider, QStringLiteral("local"));
    EXPECT_EQ(descriptor.signedURL.scheme(), QStringLiteral("ws"));
    EXPECT_EQ(descriptor.signedURL.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(descriptor.signedURL.port(), backend.baseUrl().port());
    EXPECT_EQ(descriptor.expiresInSeconds, 600);
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RealtimeVoiceStart, OptionalMembersMayBeMissingOrNull)
{
    answerWith(ScriptedReply::json(Json::parse(
        R"({"provider": "local", "signed_url": "ws://127.0.0.1:9/voice", "expires_in_seconds": null})")));
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());
    const RealtimeVoiceStartDescriptor descriptor = mint(provider).result();
    EXPECT_EQ(descriptor.expiresInSeconds, std::nullopt);
    EXPECT_EQ(descriptor.basePrompt, std::nullopt);
    EXPECT_EQ(descriptor.dynamicVariables, std::nullopt);
}

struct FailedCallCase
{
    const char* name;
    int status;
    const char* body;
    AuthKind kind;
    std::optional<int> retryAfter;
    const char* sentence;
};

// The status rules come before the body's code; codes are exact.
const FailedCallCase failedCalls[] = {
    {"MonthlyCredit", 429, R"({"code":"credit_limited","retry_after_seconds":90000})",
     AuthKind::creditLimited, 90000,
     "You've used all your voice time for this month. It refreshes next month."},
    {"DailyCredit", 429, R"({"code":"credit_limited","retry_after_seconds":3600})", AuthKind::creditLimited,
     3600, "You've used all your voice time for today. It refreshes tomorrow."},
    {"CreditAtOneDay", 429, R"({"code":"credit_limited","retry_after_seconds":86400})",
     AuthKind::creditLimited, 86400, "You've used all your voice time for today. It refreshes tomorrow."},
    {"CreditPastOneDay", 429, R"({"code":"credit_limited","retry_after_seconds":86401})",
     AuthKind::creditLimited, 86401,
     "You've used all your voice time for this month. It refreshes next month."},
    {"BusyWithoutBody", 429, "<html>slow down</html>", AuthKind::rateLimited, std::nullopt,
     "Voice is busy right now. Try again shortly."},
    {"BusyWithRetry", 429, R"({"retry_after_seconds":12})", AuthKind::rateLimited, 12,
     "Voice is busy right now. Try again in 12s."},
    {"BusyOtherCode", 429, R"({"code":"CREDIT_LIMITED"})", AuthKind::rateLimited, std::nullopt,
     "Voice is busy right now. Try again shortly."},
    {"UnauthorizedWhateverTheBody", 401, R"({"code":"credit_limited"})", AuthKind::unauthorized, std::nullopt,
     "You need to be signed in to start a voice session."},
    {"ServerFailureOverCode", 503, R"({"code":"credit_limited","retry_after_seconds":5})",
     AuthKind::providerUnavailable, std::nullopt, "Voice isn't available right now. Try again in a moment."},
    {"RateCodeOn400", 400, R"({"code":"rate_limited","retry_after_seconds":5})", AuthKind::rateLimited, 5,
     "Voice is busy right now. Try again in 5s."},
    {"UnauthorizedCodeOn403", 403, R"({"error":"no","code":"unauthorized"})", AuthKind::unauthorized,
     std::nullopt, "You need to be signed in to start a voice session."},
    {"ProviderCodeOn409", 409, R"({"code":"provider_unavailable"})", AuthKind::providerUnavailable,
     std::nullopt, "Voice isn't available right now. Try again in a moment."},
    {"CreditCodeOn402", 402, R"({"code":"credit_limited"})", AuthKind::creditLimited, std::nullopt,
     "You've used all your voice time for today. It refreshes tomorrow."},
    {"EmptyBodyOn404", 404, "", AuthKind::internalError, std::nullopt,
     "Couldn't start a voice session. Try again."},
    {"UnknownCodeOn400", 400, R"({"code":"bad_request"})", AuthKind::internalError, std::nullopt,
     "Couldn't start a voice session. Try again."},
};

class RealtimeVoiceFailedCall : public RealtimeVoiceStart,
                                public ::testing::WithParamInterface<FailedCallCase>
{
};

TEST_P(RealtimeVoiceFailedCall, IsClassifiedAndRecordedWithItsStatus)
{
    const FailedCallCase& row = GetParam();
    answerWith(ScriptedReply::text(row.body, row.status, "application/json"));
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());

    const auto error = failureOf(provider);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), row.kind);
    EXPECT_EQ(error->retryAfter(), row.retryAfter);
    EXPECT_EQ(error->errorDescription(), QString::fromUtf8(row.sentence));
    const auto events = diagnostics.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, PlumoraDiagnosticsLogLevel::error);
    EXPECT_EQ(events[0].category, QStringLiteral("voice"));
    EXPECT_EQ(events[0].message, QStringLiteral("edge_function_invoke_failed"));
    const DiagnosticsMetadata status{{QStringLiteral("status"), QString::number(row.status)}};
    EXPECT_EQ(events[0].metadata, status);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RealtimeVoiceFailedCall, ::testing::ValuesIn(failedCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealtimeVoiceStart, ASuccessOtherThan200IsAnInternalErrorAndRecordsNothing)
{
    answerWith(ScriptedReply::json(Json::parse(R"({"provider":"p","signed_url":"wss://a.example/x"})"), 201));
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());
    EXPECT_EQ(failureOf(provider), RealtimeVoiceAuthError::internalError());
    EXPECT_TRUE(diagnostics.events().empty());
}

TEST_F(RealtimeVoiceStart, AnUnreadableReplyOrAddressIsAnInternalError)
{
    struct Case
    {
        const char* body;
        const char* recorded;
    };
    const Case cases[] = {
        {R"({"signed_url":"wss://a.example/x"})", "edge_function_invoke_failed"},
        {R"({"provider":"p","signed_url":7})", "edge_function_invoke_failed"},
        {R"({"provider":"p","signed_url":"wss://a.example/x","dynamic_variables":{"n":1}})",
         "edge_function_invoke_failed"},
        {R"({"provider":"p","signed_url":"wss://a.example/x","expires_in_seconds":"600"})",
         "edge_function_invoke_failed"},
        {"not json", "edge_function_invoke_failed"},
        {R"({"provider":"p","signed_url":""})", "invalid_signed_url"},
        {R"({"provider":"p","signed_url":"::not an address"})", "invalid_signed_url"},
    };
    auto client = voiceClient();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.body);
        diagnostics.forget();
        answerWith(ScriptedReply::text(row.body, 200, "application/json"));
        SupabaseRealtimeVoiceAuthProvider provider(client, &diagnostics.store());
        EXPECT_EQ(failureOf(provider), RealtimeVoiceAuthError::internalError());
        EXPECT_EQ(recordedMessages(), std::vector<QString>{QString::fromLatin1(row.recorded)});
    }
}

TEST_F(RealtimeVoiceStart, TheRelaysOwnFailureMeansTheProviderIsUnavailable)
{
    answerWith(ScriptedReply::json(Json::parse(R"({"provider":"p","signed_url":"wss://a.example/x"})"))
                   .withHeader("x-relay-error", "true"));
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());
    EXPECT_EQ(failureOf(provider), RealtimeVoiceAuthError::providerUnavailable());
    const auto events = diagnostics.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, QStringLiteral("edge_function_invoke_failed"));
    EXPECT_EQ(events[0].metadata, std::nullopt);
}

TEST_F(RealtimeVoiceStart, AStalledCallEndsAtTheClientsTimeOutAsAnInternalError)
{
    answerWith(ScriptedReply::noAnswer());
    SupabaseRealtimeVoiceAuthProvider provider(voiceClient(), &diagnostics.store());
    auto running = mint(provider);
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(functionPath).size() == 1; }));
    advance(std::chrono::seconds(29));
    EXPECT_FALSE(running.done());
    advance(std::chrono::seconds(1));
    EXPECT_EQ(running.failure<RealtimeVoiceAuthError>(), RealtimeVoiceAuthError::internalError());
    EXPECT_EQ(recordedMessages(), std::vector<QString>{QStringLiteral("edge_function_invoke_failed")});
}

TEST_F(RealtimeVoiceStart, WithoutABackendOrASessionNothingIsSent)
{
    SupabaseRealtimeVoiceAuthProvider unconfigured(nullptr, &diagnostics.store());
    EXPECT_EQ(failureOf(unconfigured), RealtimeVoiceAuthError::unauthorized());
    EXPECT_TRUE(diagnostics.events().empty());

    SupabaseRealtimeVoiceAuthProvider signedOut(voiceClient(false), &diagnostics.store());
    EXPECT_EQ(failureOf(signedOut), RealtimeVoiceAuthError::unauthorized());
    EXPECT_EQ(recordedMessages(), std::vector<QString>{QStringLiteral("user_not_signed_in")});
    EXPECT_TRUE(backend.requestsTo(functionPath).empty());
}

} // namespace
} // namespace plumora::testing

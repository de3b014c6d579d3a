#include "FakeCompanionSpeechSynthesis.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using ServiceError = ElevenLabsSpeechServiceError;

const CompanionVoiceProfile voice{QStringLiteral("elevenlabs"), QStringLiteral("voice-1"), std::nullopt};

struct ChainOutcome
{
    std::optional<ElevenLabsTimedSpeech> speech;
    std::optional<ServiceError> error;
};

ChainOutcome run(FakeCompanionSpeechSynthesis& synthesis)
{
    ChainOutcome outcome;
    auto task = [&]() -> QCoro::Task<> {
        try {
            outcome.speech = co_await synthesizeTimedCompanionSpeech(
                synthesis, QStringLiteral("Hello world!"), voice, QStringLiteral("mochi"),
                QLatin1String(desktopConversationSynthesisSurface));
        } catch (const ServiceError& error) {
            outcome.error = error;
        }
    };
    QCoro::waitFor(task());
    return outcome;
}

TEST(TimedCompanionSpeech, ATimedReplyComesBackAsItCame)
{
    FakeCompanionSpeechSynthesis synthesis;
    const auto outcome = run(synthesis);
    ASSERT_TRUE(outcome.speech);
    EXPECT_EQ(*outcome.speech, helloWorldTimedSpeech());
    ASSERT_EQ(synthesis.requests.size(), 1u);
    EXPECT_EQ(synthesis.requests[0].voiceID, QStringLiteral("voice-1"));
    EXPECT_EQ(synthesis.requests[0].companionID, QStringLiteral("mochi"));
    EXPECT_EQ(synthesis.requests[0].surface, QStringLiteral("desktopConversation"));
}

TEST(TimedCompanionSpeech, LimitsAndAMissingSignInEndTheChainAtOnce)
{
    const std::vector<std::pair<const char*, ServiceError>> rows{
        {"rate limited", ServiceError::rateLimited(120, QStringLiteral("minute"))},
        {"credit limit",
         ServiceError::creditLimitExceeded(3600, QStringLiteral("daily"), QStringLiteral("free"))},
        {"no session", ServiceError::missingAuthenticatedSession()},
    };
    for (const auto& [name, error] : rows) {
        SCOPED_TRACE(name);
        FakeCompanionSpeechSynthesis synthesis;
        synthesis.failNext(error);
        const auto outcome = run(synthesis);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(*outcome.error, error);
        EXPECT_EQ(synthesis.requests.size(), 1u);
    }
}

TEST(TimedCompanionSpeech, OtherFailuresFallBackToPlainAudioWithoutAlignment)
{
    FakeCompanionSpeechSynthesis synthesis;
    synthesis.failNext(ServiceError::requestFailed(QStringLiteral("boom")));
    const auto outcome = run(synthesis);
    ASSERT_TRUE(outcome.speech);
    EXPECT_EQ(outcome.speech->audioData, helloWorldTimedSpeech().audioData);
    EXPECT_FALSE(outcome.speech->alignment);
    EXPECT_FALSE(outcome.speech->normalizedAlignment);
    ASSERT_EQ(synthesis.requests.size(), 2u);
    EXPECT_FALSE(synthesis.requests[1].timed);
}

TEST(TimedCompanionSpeech, APlainAudioFailureIsThrown)
{
    FakeCompanionSpeechSynthesis synthesis;
    synthesis.failNext(ServiceError::invalidResponse());
    synthesis.failNext(ServiceError::missingVoiceID());
    const auto outcome = run(synthesis);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, ServiceError::missingVoiceID());
}

} // namespace
} // namespace plumora::testing

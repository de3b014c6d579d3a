#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// Voiced lines on the model with the default pack loaded, its voice answering from the fixture
// and the Sim speech player playing clips of a scripted length.
class VoicedOnboardingLines : public CompanionSpeechOnTheModel
{
protected:
    OnboardingSession& session() { return *model->onboardingParts().session; }
    const std::optional<QString>& bubble() const
    {
        return model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage();
    }

    OnboardingLine line(double minimumDuration)
    {
        return {.phase = PlumoraOnboardingPhase::preparing,
                .title = QStringLiteral("Preparing Pebble"),
                .body = QStringLiteral("Hello there, friend!"),
                .minimumDuration = minimumDuration,
                .generation = session().generation};
    }
    void present(OnboardingLine shown)
    {
        answer.reset();
        started = clock.monotonicNow();
        startTask(clock, nullptr, QStringLiteral("voiced line under test"),
                  [this, shown](TaskContext context) -> QCoro::Task<> {
                      auto presented = model->onboardingParts().lines->presentOnboardingLine(context, shown);
                      answer = co_await presented;
                      finished = clock.monotonicNow();
                  });
    }
    // Steps the clock by 10 ms until `done` holds or `limit` has passed.
    void stepUntil(const std::function<bool()>& done, Duration limit = 6s)
    {
        for (Duration gone{0}; !done() && gone < limit; gone += 10ms)
            advanceSeconds(0.01);
    }
    double secondsTaken() const { return std::chrono::duration<double>(finished - started).count(); }

    std::optional<bool> answer;
    Duration started{0};
    Duration finished{0};
};

TEST_F(VoicedOnboardingLines, ALineSpokenFasterThanItsMinimumEndsSoonAfterTheAudio)
{
    sim.speechPlayer->setClipLength(4s);
    present(line(6));
    ASSERT_EQ(synthesis.requests.size(), 1u);
    EXPECT_EQ(synthesis.requests.front().text, QStringLiteral("Hello there, friend!"));
    stepUntil([&] { return answer.has_value(); });
    ASSERT_EQ(answer, true) << "speaking " << speech->desktopIsSpeaking() << " clip playing "
                            << (sim.speechPlayer->lastPlayer() &&
                                sim.speechPlayer->lastPlayer()->isPlaying());
    EXPECT_NEAR(secondsTaken(), 4.12, 0.09) << "the audio's end, noticed within a poll, plus 0.12 s";
}

TEST_F(VoicedOnboardingLines, AFailedSynthesisIsTriedOnceMoreAfterAShortGapWithTheLineBackInTheBubble)
{
    synthesis.failNext(ElevenLabsSpeechServiceError::rateLimited(60, QStringLiteral("minute")));
    sim.speechPlayer->setClipLength(1s);
    present(line(2));
    ASSERT_EQ(synthesis.requests.size(), 1u);
    EXPECT_EQ(bubble(), QStringLiteral("Hello there, friend!")) << "not the unavailable-voice sentence";
    advanceSeconds(0.4);
    EXPECT_EQ(synthesis.requests.size(), 1u);
    stepUntil([&] { return synthesis.requests.size() == 2; }, 200ms);
    EXPECT_EQ(synthesis.requests.size(), 2u);
    EXPECT_NEAR(std::chrono::duration<double>(clock.monotonicNow() - started).count(), 0.45, 0.02);
    EXPECT_TRUE(speech->desktopIsSpeaking());
    stepUntil([&] { return answer.has_value(); });
    EXPECT_EQ(answer, true);
}

TEST_F(VoicedOnboardingLines, AnAbortDuringTheSpeechStopsIt)
{
    sim.speechPlayer->setClipLength(5s);
    bool abort = false;
    OnboardingLine shown = line(2);
    shown.abortCondition = [&] { return abort; };
    present(shown);
    advanceSeconds(1);
    ASSERT_TRUE(speech->desktopIsSpeaking());
    abort = true;
    advanceSeconds(0.1);
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(speech->desktopIsSpeaking());
}

TEST_F(VoicedOnboardingLines, ASupersededRunLeavesTheSpeechAlone)
{
    sim.speechPlayer->setClipLength(5s);
    present(line(2));
    advanceSeconds(1);
    ++session().generation;
    advanceSeconds(0.1);
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(speech->desktopIsSpeaking()) << "the cancel that moved the generation cleans up";
}

} // namespace
} // namespace plumora::testing

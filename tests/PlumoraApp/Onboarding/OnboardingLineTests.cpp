#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

#include <gtest/gtest.h>

#include <chrono>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

struct SpokenCase
{
    const char* name;
    QString body;
    QString spoken;
};

TEST(OnboardingLineText, LinesAreSpokenAsSentences)
{
    const SpokenCase rows[] = {
        {"a full stop joins plain lines", QStringLiteral("hi there\nnice to meet you!"),
         QStringLiteral("hi there. nice to meet you!")},
        {"a line that ends a sentence gets a space", QStringLiteral("wait...\nwho are you?"),
         QStringLiteral("wait... who are you?")},
        {"blank lines are skipped", QStringLiteral("  one  \n\n \r\ntwo"), QStringLiteral("one. two")},
        {"one line is only trimmed", QStringLiteral("  just this  "), QStringLiteral("just this")},
        {"all blank", QStringLiteral(" \n \n"), QString()},
    };
    for (const SpokenCase& row : rows)
        EXPECT_EQ(spokenOnboardingBody(row.body), row.spoken) << row.name;
}

TEST(OnboardingLineText, TheSpeechEstimateCountsWordsOrCharactersWithinOneToTwelveSeconds)
{
    EXPECT_NEAR(estimatedOnboardingSpeechDuration(QStringLiteral("Hello there, friend!")), 1.67, 0.01);
    EXPECT_EQ(estimatedOnboardingSpeechDuration(QString()), 1.0);
    EXPECT_EQ(estimatedOnboardingSpeechDuration(QStringLiteral("word ").repeated(40)), 12.0);
    // Five emoji are five characters, not ten UTF-16 units: max(1/2.45, 5 × 0.045) + 0.45 < 1.
    EXPECT_EQ(estimatedOnboardingSpeechDuration(QString::fromUtf8("😀😀😀😀😀")), 1.0);
}

TEST(OnboardingLineText, TheAutomationRunShortensEveryDuration)
{
    EXPECT_DOUBLE_EQ(onboardingRuntimeDuration(10, true), 0.25);
    EXPECT_DOUBLE_EQ(onboardingRuntimeDuration(1, true), 0.08);
    EXPECT_DOUBLE_EQ(onboardingRuntimeDuration(0, true), 0.03);
    EXPECT_DOUBLE_EQ(onboardingRuntimeDuration(0.2, true), 0.03);
    EXPECT_DOUBLE_EQ(onboardingRuntimeDuration(10, false), 10);
    EXPECT_DOUBLE_EQ(onboardingRuntimeDuration(-1, false), -1);
}

// Lines shown by the production composition on the virtual clock, with the voice muted.
class OnboardingLines : public AppModelTestEnvironment
{
protected:
    OnboardingLines()
    {
        model = std::make_unique<AppModel>(environment());
        model->settingsParts().settings->setVoiceOutputVolume(0);
    }
    OnboardingSession& session() { return *model->onboardingParts().session; }

    // Shows `line` in a task of its own; the answer once it has one.
    void present(OnboardingLine line)
    {
        answer.reset();
        started = clock.monotonicNow();
        task = startTask(clock, nullptr, QStringLiteral("line under test"),
                         [this, line](TaskContext context) -> QCoro::Task<> {
                             auto presented =
                                 model->onboardingParts().lines->presentOnboardingLine(context, line);
                             answer = co_await presented;
                             finished = clock.monotonicNow();
                         });
    }
    // Advances the clock in small steps until the line answers (at most `limit`).
    void runUntilAnswered(Duration limit = 30s)
    {
        for (Duration gone{0}; !answer && gone < limit; gone += 10ms)
            clock.advance(10ms);
    }
    double secondsTaken() const { return std::chrono::duration<double>(finished - started).count(); }

    std::unique_ptr<AppModel> model;
    TaskHandle task;
    std::optional<bool> answer;
    Duration started{0};
    Duration finished{0};
};

OnboardingLine greeting(std::uint64_t generation)
{
    return {.phase = PlumoraOnboardingPhase::preparing,
            .title = QStringLiteral("Preparing Pebble"),
            .body = QStringLiteral("Hello there, friend!"),
            .instruction = QStringLiteral("Watch the desktop"),
            .highlight = PlumoraOnboardingHighlightTarget::desktopCompanion,
            .minimumDuration = 2,
            .postLinePause = 0.5,
            .generation = generation};
}

TEST_F(OnboardingLines, AMutedLineIsPublishedAndHeldForItsMinimumAndPause)
{
    present(greeting(session().generation));
    EXPECT_EQ(session().presentation().title, QStringLiteral("Preparing Pebble"));
    EXPECT_EQ(session().presentation().instruction, QStringLiteral("Watch the desktop"));
    EXPECT_EQ(session().highlightTarget(), PlumoraOnboardingHighlightTarget::desktopCompanion);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              QStringLiteral("Hello there, friend!"));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Preparing Pebble"));
    runUntilAnswered();
    ASSERT_EQ(answer, true);
    EXPECT_NEAR(secondsTaken(), 2.5, 0.02);
}

TEST_F(OnboardingLines, TheAutomationRunHoldsTheSameLineForAFifthOfASecond)
{
    session().suppressVoicePlayback = true;
    present(greeting(session().generation));
    runUntilAnswered();
    ASSERT_EQ(answer, true);
    EXPECT_NEAR(secondsTaken(), 0.2, 0.02);
}

TEST_F(OnboardingLines, TheLineHoldsRoamingForAtLeastTwelveSeconds)
{
    const struct
    {
        double minimum;
        qint64 holdSeconds;
    } rows[] = {{2, 12}, {7, 15}};
    for (const auto& row : rows) {
        OnboardingLine line = greeting(session().generation);
        line.minimumDuration = row.minimum;
        const QDateTime now = clock.now();
        present(line);
        EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopInteractionHoldUntil(),
                  now.addSecs(row.holdSeconds))
            << row.minimum;
        runUntilAnswered();
    }
}

TEST_F(OnboardingLines, AStaleLineChangesNothing)
{
    const PlumoraOnboardingPresentation before = session().presentation();
    present(greeting(session().generation + 1));
    ASSERT_EQ(answer, false);
    EXPECT_EQ(session().presentation(), before);
    EXPECT_EQ(session().highlightTarget(), std::nullopt);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(), std::nullopt);
}

TEST_F(OnboardingLines, ASupersededLineEndsWithinOnePoll)
{
    present(greeting(session().generation));
    clock.advance(1s);
    ++session().generation;
    clock.advance(90ms);
    EXPECT_EQ(answer, false);
}

TEST_F(OnboardingLines, AnAbortConditionEndsTheLineBeforeItShows)
{
    OnboardingLine line = greeting(session().generation);
    line.abortCondition = [] { return true; };
    present(line);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(session().presentation(), PlumoraOnboardingPresentation{});
}

} // namespace
} // namespace plumora::testing

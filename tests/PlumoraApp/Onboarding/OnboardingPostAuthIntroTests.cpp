#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/OnboardingTestCompanion.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct TurnCase
{
    double clip;
    bool flipsItself;
    double seconds;
};

class IntroTurnLength : public ::testing::TestWithParam<TurnCase>
{
};

TEST_P(IntroTurnLength, IsTheClipBoundedByWhoFlipsTheFigure)
{
    EXPECT_DOUBLE_EQ(OnboardingPostAuthIntro::turnSeconds(GetParam().clip, GetParam().flipsItself),
                     GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Rows, IntroTurnLength,
                         ::testing::Values(TurnCase{1.2, true, 1.2}, TurnCase{1.2, false, 0.9},
                                           TurnCase{2.4, true, 1.6}, TurnCase{0.2, false, 0.34},
                                           TurnCase{0.2, true, 0.34}));

// The choreography on the production composition with Mochi, whose scene has none of the zuva
// clips: every clip of the beats takes no time, the lines set the pace.
class PostAuthIntro : public CompanionSpeechOnTheModel
{
protected:
    OnboardingParts& parts() { return model->onboardingParts(); }
    OnboardingSession& session() { return *parts().session; }
    OnboardingPostAuthIntro& intro() { return *parts().postAuthIntro; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }

    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        ASSERT_TRUE(selectOnboardingTestCompanion(*model, companionID()));
        // Lines are shown for their estimate, not voiced, so their times are known.
        model->settingsParts().settings->setVoiceOutputVolume(0);
        QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(), [this] {
            const PlumoraOnboardingPresentation& shown = session().presentation();
            if (!shown.body.isEmpty() && (bodies.isEmpty() || bodies.last().first != shown.body))
                bodies.emplace_back(shown.body, seconds());
            if (shown.instruction && !instructionAt)
                instructionAt = seconds();
        });
    }

    virtual QString companionID() const { return QStringLiteral("mochi"); }
    double seconds() const { return std::chrono::duration<double>(clock.monotonicNow() - started).count(); }

    std::optional<bool> perform(const QStringList& lines, double limit = 60,
                                std::vector<OnboardingIntroVoicePreload> preloads = {})
    {
        auto answer = std::make_shared<std::optional<bool>>();
        // A new run, or with `preloads` the run they were made for.
        const std::uint64_t generation = preloads.empty() ? ++session().generation : session().generation;
        started = clock.monotonicNow();
        session().task = startTask(clock, nullptr, QStringLiteral("test intro"),
                                   [this, lines, generation, answer,
                                    preloads = std::move(preloads)](TaskContext context) -> QCoro::Task<> {
                                       auto running = intro().runPostAuthIntroChoreography(
                                           context, lines, preloads, QStringLiteral("Zuva"), generation);
                                       *answer = co_await running;
                                   });
        for (double passed = 0; passed < limit && !*answer; passed += 0.05)
            advanceSeconds(0.05);
        return *answer;
    }

    Duration started{};
    QList<std::pair<QString, double>> bodies;
    std::optional<double> instructionAt;
};

TEST_F(PostAuthIntro, AStandingCompanionTurnsLeftAndSpeaksEveryLineInTurn)
{
    stage().setDesktopCompanionLift(0.5);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const QStringList lines{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                            QStringLiteral("four"), QStringLiteral("five")};
    EXPECT_EQ(perform(lines), true);
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    ASSERT_EQ(bodies.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bodies[i].first, lines[i]);
    // A line lasts the longer of its beat and its presentation. Without clips the greeting holds
    // the hands on the hips for the estimate and 0.45 s, longer than the line and its 0.12 s pause;
    // the snack beats take no time, so their lines set the pace.
    const double estimate = estimatedOnboardingSpeechDuration(QStringLiteral("one"));
    EXPECT_NEAR(bodies[1].second - bodies[0].second, estimate + 0.45, 0.1);
    EXPECT_NEAR(bodies[2].second - bodies[1].second, estimate + 0.12, 0.1);
    ASSERT_TRUE(instructionAt) << "the hint joins the last line";
    EXPECT_NEAR(*instructionAt - bodies[4].second, 0.75, 0.1);
    EXPECT_FALSE(stage().desktopIsWalking());
}

// Lines past the preloads are voiced as they come; the preloaded ones are not synthesised again.
TEST_F(PostAuthIntro, ThreePreloadsForFiveLinesLeaveTheLastTwoToBeVoicedLive)
{
    model->settingsParts().settings->setVoiceOutputVolume(0.8);
    const QStringList lines{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                            QStringLiteral("four"), QStringLiteral("five")};
    std::vector<OnboardingIntroVoicePreload> preloads =
        parts().hotkey->startRealtimeVoicePostAuthIntroVoicePreloads(lines.first(3), ++session().generation);
    advanceSeconds(0.2);
    ASSERT_EQ(synthesis.requests.size(), 3u);
    EXPECT_EQ(perform(lines, 60, std::move(preloads)), true);
    ASSERT_EQ(bodies.size(), 5);
    QStringList spoken;
    for (const auto& request : synthesis.requests)
        spoken.append(request.text);
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                   QStringLiteral("four"), QStringLiteral("five")}));
}

TEST_F(PostAuthIntro, OneLineIsBothTheGreetingAndTheLastAndNoLinesPresentNothing)
{
    EXPECT_EQ(perform({QStringLiteral("only")}), true);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(instructionAt);
    bodies.clear();
    instructionAt.reset();
    EXPECT_EQ(perform({}), true);
    EXPECT_TRUE(bodies.isEmpty());
    EXPECT_FALSE(instructionAt);
}

TEST_F(PostAuthIntro, ARaisedCompanionWithoutJumpClipsDropsInAQuarterSecond)
{
    stage().setDesktopCompanionLift(80);
    stage().setDesktopIsAirborne(true);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const std::uint64_t generation = ++session().generation;
    bool landed = false;
    startTask(clock, nullptr, QStringLiteral("test jump"),
              [this, generation, &landed](TaskContext context) -> QCoro::Task<> {
                  auto jumping = intro().jumpOffDockForPostAuthIntro(context, generation);
                  co_await jumping;
                  landed = true;
              });
    advanceSeconds(0.2);
    EXPECT_FALSE(landed);
    EXPECT_GT(stage().desktopCompanionLift(), 0);
    advanceSeconds(0.1);
    EXPECT_TRUE(landed);
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
}

TEST_F(PostAuthIntro, AWalkStepStaysOnTheFloorAndASupersededOneEndsAtItsTarget)
{
    stage().setDesktopCompanionProgress(0.15);
    const std::uint64_t generation = ++session().generation;
    startTask(clock, nullptr, QStringLiteral("test walk"),
              [this, generation](TaskContext context) -> QCoro::Task<> {
                  auto walking = intro().stepPostAuthIntroWalk(
                      context, -0.12, 2.47, intro().postAuthIntroWalkPlayback(QStringLiteral("x")),
                      generation);
                  co_await walking;
              });
    advanceSeconds(1.0);
    EXPECT_TRUE(stage().desktopIsWalking());
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    ++session().generation;
    advanceSeconds(0.05);
    EXPECT_DOUBLE_EQ(stage().currentDesktopProgress(clock.now()), 0.1) << "kept within [0.1, 0.9]";
    EXPECT_FALSE(stage().desktopIsWalking());
}

// Zuva's scene has the jump's three clips and the pack a turn clip.
class ZuvaPostAuthIntro : public PostAuthIntro
{
protected:
    QString companionID() const override { return QStringLiteral("zuva"); }
};

TEST_F(ZuvaPostAuthIntro, ARaisedCompanionJumpsDownInThreeClipsAndEndsFacingRight)
{
    stage().setDesktopCompanionLift(80);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    const std::uint64_t generation = ++session().generation;
    bool landed = false;
    startTask(clock, nullptr, QStringLiteral("test jump"),
              [this, generation, &landed](TaskContext context) -> QCoro::Task<> {
                  auto jumping = intro().jumpOffDockForPostAuthIntro(context, generation);
                  co_await jumping;
                  landed = true;
              });
    EXPECT_TRUE(stage().desktopIsAirborne()) << "the take-off";
    const double takeOff = intro().clipDuration(QStringLiteral("zuva_jumping_A_phase1"), 0.57);
    ASSERT_GT(takeOff, 0);
    advanceSeconds(takeOff - 0.05);
    EXPECT_EQ(stage().desktopCompanionLift(), 80) << "still on the raised surface during the take-off";
    advanceSeconds(0.6);
    EXPECT_EQ(stage().desktopCompanionLift(), 0) << "the 0.5 s fall is over";
    EXPECT_FALSE(stage().desktopIsAirborne());
    advanceSeconds(intro().clipDuration(QStringLiteral("zuva_jumping_A_phase3"), 0.97) + 0.1);
    EXPECT_TRUE(landed);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
}

struct SuppressedCase
{
    double scripted;
    double shortened;
};

class SuppressedIntroTimes : public ::testing::TestWithParam<SuppressedCase>
{
};

// The take-off, a walk, the nod hold and the dance in an automation run.
TEST_P(SuppressedIntroTimes, ShrinkToAFraction)
{
    EXPECT_NEAR(onboardingRuntimeDuration(GetParam().scripted, true), GetParam().shortened, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rows, SuppressedIntroTimes,
                         ::testing::Values(SuppressedCase{0.57, 0.0456}, SuppressedCase{2.47, 0.1976},
                                           SuppressedCase{1.0, 0.08}, SuppressedCase{6.7, 0.25}));

} // namespace
} // namespace plumora::testing

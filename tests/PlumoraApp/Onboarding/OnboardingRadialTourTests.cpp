#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The radial tour on the production composition; lines are shown for their estimates.
class RadialTour : public CompanionSpeechOnTheModel
{
protected:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        model->settingsParts().settings->setVoiceOutputVolume(0);
        script = CompanionOnboardingScript::script(*model->companionParts().companionScene->selectedPack());
        QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(),
                         [this] { shown.push_back(session().presentation()); });
    }

    OnboardingSession& session() { return *model->onboardingParts().session; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }

    std::shared_ptr<std::optional<bool>> tour(OnboardingRadialTour::BeatChoreography hook)
    {
        auto answer = std::make_shared<std::optional<bool>>();
        const std::uint64_t generation = ++session().generation;
        startTask(clock, nullptr, QStringLiteral("test tour"),
                  [this, hook, generation, answer](TaskContext context) -> QCoro::Task<> {
                      auto touring = model->onboardingParts().radialTour->runOnboardingRadialTour(
                          context, script, hook, generation);
                      *answer = co_await touring;
                  });
        return answer;
    }

    CompanionOnboardingScript script;
    std::vector<PlumoraOnboardingPresentation> shown;
};

TEST_F(RadialTour, AMenuAlreadyOpenSkipsTheWaitAndTheHookHearsFourBeatsInOrder)
{
    stage().setDesktopActionMenuVisible(true);
    std::vector<std::pair<RadialTourBeat, double>> heard;
    const auto answer =
        tour([&](RadialTourBeat beat, double seconds) -> std::optional<CompanionAnimationPlayback> {
            heard.emplace_back(beat, seconds);
            return std::nullopt;
        });
    for (int step = 0; step < 1200 && !*answer; ++step)
        advanceSeconds(0.05);
    ASSERT_EQ(*answer, true);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0],
              std::make_pair(RadialTourBeat::chat, estimatedOnboardingSpeechDuration(script.chat.body)));
    EXPECT_EQ(heard[1].first, RadialTourBeat::camera);
    EXPECT_EQ(heard[2].first, RadialTourBeat::nook);
    EXPECT_EQ(heard[3],
              std::make_pair(RadialTourBeat::mute, estimatedOnboardingSpeechDuration(script.mute.body)));
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[0].phase, PlumoraOnboardingPhase::openRadialMenu);
    EXPECT_EQ(shown[0].instruction, script.openOrbit.instruction) << "the opening line asks";
    EXPECT_EQ(shown[1].body, script.orbitFound.body);
    EXPECT_EQ(shown[1].instruction, std::nullopt) << "the found line does not";
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::radialTour);
    EXPECT_EQ(session().highlightTarget(), PlumoraOnboardingHighlightTarget::radialMute);
}

TEST_F(RadialTour, WaitsForTheMenuWithoutALimitAndEndsWhenSuperseded)
{
    const auto answer = tour(nullptr);
    for (int step = 0; step < 60; ++step)
        advanceSeconds(1);
    EXPECT_FALSE(*answer);
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::openRadialMenu);
    ++session().generation;
    advanceSeconds(0.1);
    EXPECT_EQ(*answer, false);
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Camera/CameraParts.h"
#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/OnboardingTestCompanion.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Replay runs on the production composition, signed in with the default pack on the desktop.
class OnboardingReplayRun : public CompanionSpeechOnTheModel
{
protected:
    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingLifecycle& lifecycle() { return *model->onboardingParts().lifecycle; }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    QString name() const { return model->companionParts().companionScene->selectedPack()->displayName(); }
    QString status() const { return model->settingsParts().status->statusMessage(); }

    // The titles the run put on screen, in order.
    QStringList titlesShown(const std::function<void()>& act)
    {
        QStringList titles;
        const QMetaObject::Connection watching =
            QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(),
                             [&] { titles << session().presentation().title; });
        act();
        QObject::disconnect(watching);
        return titles;
    }
};

TEST_F(OnboardingReplayRun, ARestartOfAnotherPackPausesUnderTheCloudsSpeaksTheLinesAndParksOnTheVoiceHint)
{
    ASSERT_TRUE(selectOnboardingTestCompanion(*model, QStringLiteral("mochi")));
    session().markCompanionOnboardingComplete(packID());
    QSignalSpy closes(model->onboardingParts().runs.get(), &OnboardingRuns::menuPanelCloseRequested);
    QStringList bodies;
    QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(), [&] {
        if (bodies.isEmpty() || bodies.last() != session().presentation().body)
            bodies << session().presentation().body;
    });
    const QStringList titles = titlesShown([&] { lifecycle().restartCompanionOnboarding(); });
    EXPECT_FALSE(session().currentUserCompleted()) << "the completion is forgotten";
    EXPECT_EQ(titles.value(0), QStringLiteral("Preparing ") + name());
    EXPECT_EQ(closes.count(), 1) << "the panel closes";
    advanceSeconds(0.3);
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    EXPECT_TRUE(session().cloudsVisible()) << "the companion waits high up under the clouds";
    EXPECT_TRUE(stage.desktopIsAirborne());
    EXPECT_EQ(stage.desktopCompanionLift(), 620);
    advanceSeconds(1.0);
    EXPECT_FALSE(session().cloudsVisible()) << "after the 1.2 s pause it settles";
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
    for (int step = 0; step < 400 && session().task; ++step)
        advanceSeconds(0.1);
    const QStringList lines = OnboardingVoiceHotkeyBeat::realtimeVoicePostAuthIntroLines(packID(), name());
    ASSERT_EQ(lines.size(), 2) << "the generic lines";
    EXPECT_TRUE(bodies.contains(lines[0]));
    EXPECT_TRUE(bodies.contains(lines[1]));
    EXPECT_FALSE(session().task) << "parked: no run is left";
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::chatHandoff);
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("Press Ctrl + Alt once so ") + name() + QStringLiteral(" can hear you"));
    EXPECT_TRUE(session().isParkedAwaitingVoiceHotkey());
    EXPECT_EQ(status(), QStringLiteral("Ctrl + Alt lets ") + name() + QStringLiteral(" hear you"));
    EXPECT_FALSE(session().suppressVoicePlayback);
}

struct ReplayCase
{
    const char* name;
    // The build's pack the run replays, under this ID.
    const char* packID;
    const char* asID;
    bool narrated;
    int lineCount;
};

class ReplayByPack : public OnboardingReplayRun, public ::testing::WithParamInterface<ReplayCase>
{
protected:
    // Selects the build's pack under another ID (same files) and waits for its scene.
    bool selectUnder(const QString& packID, const QString& asID)
    {
        const CompanionPack* built = session().packForOnboarding(packID);
        if (!built)
            return false;
        if (asID == packID)
            return selectOnboardingTestCompanion(*model, packID);
        CompanionPackManifest manifest = built->manifest();
        manifest.id = asID;
        model->companionParts().companionSelection->setSelectedPack(
            CompanionPack(std::move(manifest), built->source(), built->rootURL()), std::nullopt, true);
        return waitUntil(
            [&] {
                return scene().selectedPack() && scene().selectedPack()->id() == asID &&
                       scene().companionScene() && !scene().companionSceneLoadPending();
            },
            std::chrono::seconds(20));
    }
};

// Only the exact IDs get the narrated arrival; "Zuva" pauses under the clouds like any other pack
// but still speaks zuva's lines, which are chosen by the ID lower-cased. Every run parks on the hint.
TEST_P(ReplayByPack, TheNarratedArrivalIsForTheExactIDAndTheLinesForTheLowerCasedOne)
{
    const QString asID = QString::fromLatin1(GetParam().asID);
    ASSERT_TRUE(selectUnder(QString::fromLatin1(GetParam().packID), asID));
    session().markCompanionOnboardingComplete(asID);
    QStringList bodies;
    bool arrivalShown = false;
    QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(), [&] {
        const PlumoraOnboardingPresentation& shown = session().presentation();
        arrivalShown = arrivalShown || shown.phase == PlumoraOnboardingPhase::extendedArrival;
        if (bodies.isEmpty() || bodies.last() != shown.body)
            bodies << shown.body;
    });
    lifecycle().restartCompanionOnboarding();
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    advanceSeconds(0.3);
    EXPECT_GE(stage.desktopCompanionLift(), 620) << "it starts high (the narrated cloud drifts)";
    EXPECT_TRUE(stage.desktopIsAirborne());
    if (!GetParam().narrated) {
        advanceSeconds(0.7);
        EXPECT_EQ(stage.desktopCompanionLift(), 620) << "still waiting under the clouds";
        advanceSeconds(0.3);
        EXPECT_EQ(stage.desktopCompanionLift(), 0) << "settled after the 1.2 s pause";
    }
    for (int step = 0; step < 1200 && session().task; ++step)
        advanceSeconds(0.1);
    EXPECT_EQ(arrivalShown, GetParam().narrated);
    const QStringList lines = OnboardingVoiceHotkeyBeat::realtimeVoicePostAuthIntroLines(asID, name());
    ASSERT_EQ(lines.size(), GetParam().lineCount);
    for (const QString& line : lines)
        EXPECT_TRUE(bodies.contains(line)) << line.toStdString();
    EXPECT_FALSE(session().task) << "parked: no run is left";
    EXPECT_TRUE(session().isParkedAwaitingVoiceHotkey());
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("Press Ctrl + Alt once so ") + name() + QStringLiteral(" can hear you"));
}

INSTANTIATE_TEST_SUITE_P(Packs, ReplayByPack,
                         ::testing::Values(ReplayCase{"zuva", "zuva", "zuva", true, 3},
                                           ReplayCase{"ZuvaCapitalised", "zuva", "Zuva", false, 3},
                                           ReplayCase{"anotherPack", "mochi", "mochi", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingReplayRun, ARunPutsTheCameraOverlayAway)
{
    DesktopCameraController& camera = *model->cameraParts().camera;
    const DesktopCameraFraming& framing = *model->cameraParts().framingState;
    camera.openDesktopCameraCapture();
    ASSERT_TRUE(framing.presented());
    lifecycle().restartCompanionOnboarding();
    EXPECT_FALSE(framing.presented());
}

TEST_F(OnboardingReplayRun, ACompanionThatNeverStandsReadyTimesOutAfterTwelveSeconds)
{
    scene().setCompanionSceneLoadPending(true);
    lifecycle().startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
    advanceSeconds(11.9);
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::preparing);
    for (int step = 0; step < 3; ++step)
        advanceSeconds(0.1);
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::idle);
    EXPECT_EQ(session().presentation().title, name() + QStringLiteral(" setup timed out"));
    EXPECT_EQ(session().presentation().body,
              QStringLiteral("Try restarting onboarding once the companion is visible."));
    EXPECT_EQ(status(), name() + QStringLiteral(" onboarding setup timed out"));
    EXPECT_FALSE(session().task);
}

TEST_F(OnboardingReplayRun, ARestartDuringTheWaitTakesOverSilently)
{
    scene().setCompanionSceneLoadPending(true);
    lifecycle().startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
    advanceSeconds(2);
    const TaskHandle first = session().task;
    lifecycle().startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
    EXPECT_TRUE(first.isCancelled());
    advanceSeconds(11);
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::preparing)
        << "the first run's time-out never comes";
    advanceSeconds(1.5);
    EXPECT_EQ(session().presentation().title, name() + QStringLiteral(" setup timed out"))
        << "the second run's does";
}

TEST_F(OnboardingReplayRun, TheAutomationRunVoicesNothingAndLeavesTheVoiceAlone)
{
    model->settingsParts().settings->setVoiceOutputVolume(0);
    scene().setCompanionSceneLoadPending(true);
    lifecycle().startCompanionOnboarding(PlumoraOnboardingTrigger::automationSmoke);
    EXPECT_TRUE(session().suppressVoicePlayback);
    EXPECT_EQ(model->settingsParts().settings->voiceOutputVolume(), 0);
    lifecycle().startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
    EXPECT_FALSE(session().suppressVoicePlayback);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->voiceOutputVolume(), 0.82);
}

TEST_F(OnboardingReplayRun, AGuestIsAskedToSignInFirst)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile{});
    model->stateParts().access->setAppAccessState(
        AccessModel::resolveAppAccessState(PlumoraUserProfile{}, false));
    lifecycle().startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
    EXPECT_EQ(session().presentation().title, QStringLiteral("Onboarding needs sign in"));
    EXPECT_EQ(session().presentation().body, QStringLiteral("Sign in first, then restart onboarding."));
    EXPECT_EQ(status(), QStringLiteral("Sign in to test onboarding"));
    EXPECT_FALSE(session().task);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

struct ReplaySwitch
{
    const char* name;
    std::optional<QString> value;
    bool replays;
};

// The developer's replay switch, read from the model's process environment after the profile loads.
class DevReplaySwitch : public AppModelTestEnvironment, public ::testing::WithParamInterface<ReplaySwitch>
{
};

TEST_P(DevReplaySwitch, ReplaysOncePerLaunchOnlyWhenSwitchedOn)
{
    AppModelEnvironment env = environment();
    if (GetParam().value)
        env.processEnvironment.insert(QString::fromLatin1(OnboardingLifecycle::devReplayVariable),
                                      *GetParam().value);
    AppModel model(env);
    OnboardingSession& session = *model.onboardingParts().session;
    const std::uint64_t before = session.generation;
    model.onboardingParts().lifecycle->maybeStartDevOnboardingReplayAfterProfileLoad();
    model.onboardingParts().lifecycle->maybeStartDevOnboardingReplayAfterProfileLoad();
    EXPECT_EQ(session.generation, before + (GetParam().replays ? 1 : 0));
    EXPECT_EQ(session.devReplayScheduled, GetParam().replays);
}

INSTANTIATE_TEST_SUITE_P(Values, DevReplaySwitch,
                         ::testing::Values(ReplaySwitch{"yes in capitals with blanks",
                                                        QStringLiteral(" YES\n"), true},
                                           ReplaySwitch{"one", QStringLiteral("1"), true},
                                           ReplaySwitch{"off", QStringLiteral("off"), false},
                                           ReplaySwitch{"empty", QString(), false},
                                           ReplaySwitch{"another word", QStringLiteral("sure"), false},
                                           ReplaySwitch{"unset", std::nullopt, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
} // namespace plumora::testing

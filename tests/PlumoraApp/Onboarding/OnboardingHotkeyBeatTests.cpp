#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/OnboardingTestCompanion.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Voice/VoiceParts.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Beat = OnboardingVoiceHotkeyBeat;

struct IntroLinesCase
{
    const char* id;
    int count;
    const char* first;
};

class IntroLines : public ::testing::TestWithParam<IntroLinesCase>
{
};

TEST_P(IntroLines, AreChosenByTheIDLowerCased)
{
    const QStringList lines =
        Beat::realtimeVoicePostAuthIntroLines(QString::fromLatin1(GetParam().id), QStringLiteral("Capy"));
    ASSERT_EQ(lines.size(), GetParam().count);
    EXPECT_EQ(lines.first(), QString::fromLatin1(GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(Table, IntroLines,
                         ::testing::Values(IntroLinesCase{"ZUVA", 3, "oh hey, nice to meet you. i'm zuva"},
                                           IntroLinesCase{"Dizo", 3, "oh, hi! i'm dizo. nice to meet you"},
                                           IntroLinesCase{"capybara", 2,
                                                          "oh, hi! i'm Capy. nice to meet you"}));

TEST(VoiceHotkeyLabels, OneFunctionSpellsEveryChordAndAnUnknownOneFallsBack)
{
    EXPECT_EQ(longChordHint(RealtimeVoiceHotkeyChord::controlOption), QStringLiteral("Ctrl + Alt"));
    EXPECT_EQ(longChordHint(RealtimeVoiceHotkeyChord::controlShift), QStringLiteral("Ctrl + Shift"));
    EXPECT_EQ(longChordHint(RealtimeVoiceHotkeyChord::optionCommand), QStringLiteral("Alt + Super"));
    const std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    EXPECT_EQ(storedRealtimeVoiceHotkeyLabel(*defaults), QStringLiteral("Ctrl + Alt"));
    defaults->setString(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey), QStringLiteral("hyperSpace"));
    EXPECT_EQ(storedRealtimeVoiceHotkeyLabel(*defaults), QStringLiteral("Ctrl + Alt"));
}

// The hotkey beat on the production composition, signed in with the first start's companion
// (Zuva) on the desktop.
class HotkeyBeat : public CompanionSpeechOnTheModel
{
protected:
    OnboardingParts& parts() { return model->onboardingParts(); }
    OnboardingSession& session() { return *parts().session; }
    Beat& beat() { return *parts().hotkey; }
    RealtimeVoiceOnboardingHandoff& voiceHandoff() { return *model->voiceParts().onboardingHandoff; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    void storeChord(const char* raw)
    {
        defaults->setString(QString::fromLatin1(realtimeVoiceHotkeyModifiersKey), QString::fromLatin1(raw));
    }

    // Runs `body` as a task of the current generation and lets it finish on the clock.
    void runBeat(const std::function<QCoro::Task<>(TaskContext, std::uint64_t)>& body, double seconds = 3)
    {
        const std::uint64_t generation = ++session().generation;
        startTask(clock, nullptr, QStringLiteral("test beat"),
                  [body, generation](TaskContext context) -> QCoro::Task<> {
                      auto running = body(context, generation);
                      co_await running;
                  });
        advanceSeconds(seconds);
    }
    void showHint(const QString& name)
    {
        runBeat(
            [this, name](TaskContext context, std::uint64_t generation) -> QCoro::Task<> {
                beat().presentRealtimeVoiceHotkeyOnboardingHint(context, name, QStringLiteral("  "),
                                                                generation);
                co_return;
            },
            0.01);
    }
};

TEST_F(HotkeyBeat, TheInstructionAndStatusSpellTheStoredChord)
{
    storeChord("controlShift");
    stage().setDesktopPresenceMessage(QStringLiteral("the last line"));
    showHint(QStringLiteral("zuva"));
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("Press Ctrl + Shift once so zuva can hear you"));
    EXPECT_EQ(session().presentation().body, QString()) << "the hint is the instruction alone";
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::chatHandoff);
    EXPECT_EQ(session().highlightTarget(), PlumoraOnboardingHighlightTarget::desktopCompanion);
    EXPECT_EQ(status(), QStringLiteral("Ctrl + Shift lets zuva hear you"));
    EXPECT_EQ(stage().desktopPresenceMessage(), std::nullopt);
    EXPECT_EQ(voiceHandoff().question(), std::nullopt) << "a question of spaces is none";
}

TEST_F(HotkeyBeat, ParkedOnlyWithoutARunWhileTheInstructionNamesTheChordOrTheHotkeyWasUsed)
{
    showHint(QStringLiteral("zuva"));
    EXPECT_TRUE(session().isParkedAwaitingVoiceHotkey());
    EXPECT_FALSE(session().onboardingOwnsStage()) << "autonomy and stage presence treat it as idle";

    session().task =
        startTask(clock, nullptr, QStringLiteral("still running"), [](TaskContext context) -> QCoro::Task<> {
            co_await context.sleepTolerant(std::chrono::seconds(5));
        });
    EXPECT_FALSE(session().isParkedAwaitingVoiceHotkey()) << "the task still runs";
    EXPECT_TRUE(session().onboardingOwnsStage());
    session().task.cancel();
    advanceSeconds(0.01);
    session().task = {};

    storeChord("optionCommand");
    EXPECT_FALSE(session().isParkedAwaitingVoiceHotkey()) << "the chord changed after the hint";
    session().hasUsedRealtimeVoiceHotkey = true;
    EXPECT_TRUE(session().isParkedAwaitingVoiceHotkey()) << "the hotkey was used";
}

TEST_F(HotkeyBeat, TheClearingTakesTheInstructionAwayAndLaterHintsShowNothing)
{
    showHint(QStringLiteral("zuva"));
    stage().setDesktopPresenceMessage(QStringLiteral("left over"));
    beat().clearRealtimeVoiceHotkeyOnboardingHintIfNeeded();
    EXPECT_TRUE(session().hasUsedRealtimeVoiceHotkey);
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::chatHandoff) << "still parked";
    EXPECT_EQ(session().presentation().instruction, std::nullopt);
    EXPECT_EQ(session().highlightTarget(), std::nullopt);
    EXPECT_EQ(stage().desktopPresenceMessage(), std::nullopt);
    EXPECT_TRUE(session().isParkedAwaitingVoiceHotkey());

    showHint(QStringLiteral("zuva"));
    EXPECT_EQ(session().presentation().instruction, std::nullopt) << "once used, no instruction comes back";
}

TEST_F(HotkeyBeat, TheClearingWithoutAnInstructionOnlyNotesTheHotkey)
{
    session().setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff,
                               .title = QStringLiteral("Zuva"),
                               .body = QStringLiteral("a line")});
    beat().clearRealtimeVoiceHotkeyOnboardingHintIfNeeded();
    EXPECT_TRUE(session().hasUsedRealtimeVoiceHotkey);
    EXPECT_EQ(session().presentation().body, QStringLiteral("a line"));
}

TEST_F(HotkeyBeat, TheHintDelayIsTheLineEstimateLessAMomentWithinItsBounds)
{
    EXPECT_DOUBLE_EQ(beat().realtimeVoiceHotkeyHintDelay(QStringLiteral("hi")), 0.75);
    const QString longLine = QString(QStringLiteral("word ")).repeated(60);
    ASSERT_DOUBLE_EQ(estimatedOnboardingSpeechDuration(longLine), 12);
    EXPECT_NEAR(beat().realtimeVoiceHotkeyHintDelay(longLine), 11.4, 1e-9);
    session().suppressVoicePlayback = true;
    for (const QString& line : {QStringLiteral("hi"), longLine}) {
        EXPECT_GE(beat().realtimeVoiceHotkeyHintDelay(line), 0.03);
        EXPECT_LE(beat().realtimeVoiceHotkeyHintDelay(line), 0.25);
    }
}

TEST_F(HotkeyBeat, TheInstructionJoinsTheFinalLineOnlyWhileItIsStillOnScreen)
{
    const QString line = QStringLiteral("good days and rough ones, i've got you.");
    const double delay = beat().realtimeVoiceHotkeyHintDelay(line);
    const std::uint64_t generation = ++session().generation;
    session().setPresentation(
        {.phase = PlumoraOnboardingPhase::chatHandoff, .title = QStringLiteral("Zuva"), .body = line});
    beat().scheduleRealtimeVoiceHotkeyHintDuringFinalIntroLine(line, QStringLiteral("Zuva"), generation);
    advanceSeconds(delay - 0.1);
    EXPECT_EQ(session().presentation().instruction, std::nullopt);
    advanceSeconds(0.2);
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("Press Ctrl + Alt once so Zuva can hear you"));
    EXPECT_EQ(session().presentation().body, line) << "the line stays beside it";
    EXPECT_EQ(session().presentation().title, QString());
    EXPECT_EQ(voiceHandoff().question(), line);

    session().setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .body = line});
    beat().scheduleRealtimeVoiceHotkeyHintDuringFinalIntroLine(line, QStringLiteral("Zuva"), generation);
    session().setPresentation(
        {.phase = PlumoraOnboardingPhase::chatHandoff, .body = QStringLiteral("replaced")});
    advanceSeconds(delay + 0.1);
    EXPECT_EQ(session().presentation().instruction, std::nullopt) << "the line was replaced";
}

TEST_F(HotkeyBeat, PreloadsAskForEveryLineAtOnceAndNothingWhenMuted)
{
    const QStringList lines{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    EXPECT_TRUE(beat().startRealtimeVoicePostAuthIntroVoicePreloads({}, session().generation).empty());
    model->settingsParts().settings->setVoiceOutputVolume(0);
    const std::vector<OnboardingIntroVoicePreload> muted =
        beat().startRealtimeVoicePostAuthIntroVoicePreloads(lines, session().generation);
    advanceSeconds(0.5);
    ASSERT_EQ(muted.size(), 3u);
    EXPECT_TRUE(synthesis.requests.empty()) << "no synthesis request at volume 0";
    for (const OnboardingIntroVoicePreload& preload : muted)
        EXPECT_EQ(*preload.audio, std::nullopt);

    model->settingsParts().settings->setVoiceOutputVolume(0.8);
    const std::vector<OnboardingIntroVoicePreload> voiced =
        beat().startRealtimeVoicePostAuthIntroVoicePreloads(lines, session().generation);
    advanceSeconds(0.5);
    ASSERT_EQ(synthesis.requests.size(), 3u);
    EXPECT_EQ(synthesis.requests[0].surface, QStringLiteral("onboardingCompanion"));
    for (const OnboardingIntroVoicePreload& preload : voiced)
        EXPECT_TRUE(preload.audio->has_value());
}

TEST_F(HotkeyBeat, APreloadOfAnotherRunOrConversationAnswersNothing)
{
    SynthesisGate gate;
    synthesis.holdNextAt(gate);
    const std::vector<OnboardingIntroVoicePreload> preloads =
        beat().startRealtimeVoicePostAuthIntroVoicePreloads({QStringLiteral("one")}, session().generation);
    advanceSeconds(0.1);
    ++session().generation;
    gate.open();
    advanceSeconds(0.1);
    EXPECT_EQ(*preloads[0].audio, std::nullopt);
}

// Quitting while an intro line still waits for its voice: the run belongs to the session, the
// last of the onboarding's parts to go, and must end before the parts it speaks through do.
TEST_F(HotkeyBeat, QuittingWhileALineWaitsForItsVoiceEndsTheRunWhileItsPartsLive)
{
    SynthesisGate gate;
    synthesis.holdNextAt(gate);
    OnboardingSession& onboarding = session();
    plumora::OnboardingReplayRun& replay = *parts().replayRun;
    const std::uint64_t generation = ++onboarding.generation;
    const QStringList lines{QStringLiteral("one")};
    onboarding.task = startTask(clock, &onboarding, QStringLiteral("intro lines"),
                                [&replay, lines, generation](TaskContext context) -> QCoro::Task<> {
                                    auto speaking = replay.speakIntroLines(
                                        context, lines, QStringLiteral("Zuva"), std::nullopt, generation);
                                    co_await speaking;
                                });
    advanceSeconds(0.1);
    ASSERT_EQ(synthesis.requests.size(), 1u) << "the line's voice is still being made";
    ASSERT_TRUE(onboarding.task.isRunning());

    quitTheModel();
}

struct MicrophoneCase
{
    const char* name;
    SystemPermissionStatus status;
    const char* statusText;
    std::optional<QString> bubbleDuring;
    // The settings tab's row the request spotlights.
    std::optional<PlumoraPrivacyPermission> spotlight;
};

class MicrophoneRequest : public HotkeyBeat, public ::testing::WithParamInterface<MicrophoneCase>
{
};

TEST_P(MicrophoneRequest, ShowsItsTextsAndGoesOnWhateverTheAnswer)
{
    sim.permissions->setStatus(PlumoraPrivacyPermission::microphone, GetParam().status);
    sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::microphone, true);
    model->settingsParts().status->setStatusMessage(QStringLiteral("before"));
    bool done = false;
    runBeat(
        [this, &done](TaskContext context, std::uint64_t generation) -> QCoro::Task<> {
            auto asking = beat().requestRealtimeVoicePermissionForOnboarding(context, generation);
            co_await asking;
            done = true;
        },
        0.6);
    EXPECT_EQ(status(), QString::fromLatin1(GetParam().statusText));
    EXPECT_EQ(stage().desktopPresenceMessage(), GetParam().bubbleDuring);
    EXPECT_EQ(model->menuParts().menu->highlightedPermission(), GetParam().spotlight);
    if (GetParam().spotlight) {
        EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::settings);
    }
    advanceSeconds(0.7);
    EXPECT_TRUE(done);
    EXPECT_EQ(stage().desktopPresenceMessage(), std::nullopt) << "the bubble goes once the request is over";
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, MicrophoneRequest,
    ::testing::Values(
        MicrophoneCase{"granted", SystemPermissionStatus::granted, "before", std::nullopt},
        MicrophoneCase{"notDetermined", SystemPermissionStatus::notDetermined, "Enable voice", std::nullopt},
        MicrophoneCase{"denied", SystemPermissionStatus::denied, "Fablewisp needs Microphone access",
                       QStringLiteral("Open Settings in Fablewisp and grant Microphone."),
                       PlumoraPrivacyPermission::microphone}),
    [](const auto& info) { return std::string(info.param.name); });

struct StagingCase
{
    double from;
    double to;
    double seconds;
};

class ChatHandoffStaging : public HotkeyBeat, public ::testing::WithParamInterface<StagingCase>
{
};

// Mochi has none of the zuva poses.
TEST_P(ChatHandoffStaging, BringsTheCompanionALittleToTheLeft)
{
    ASSERT_TRUE(selectOnboardingTestCompanion(*model, QStringLiteral("mochi")));
    stage().setDesktopCompanionProgress(GetParam().from);
    stage().setDesktopCompanionLift(40);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const Duration started = clock.monotonicNow();
    std::optional<double> took;
    runBeat(
        [this, &took, started](TaskContext context, std::uint64_t generation) -> QCoro::Task<> {
            auto staging = beat().stageCompanionForChatHandoff(context, generation);
            co_await staging;
            took = std::chrono::duration<double>(clock.monotonicNow() - started).count();
        },
        2);
    ASSERT_TRUE(took);
    EXPECT_NEAR(*took, GetParam().seconds, 0.05);
    EXPECT_NEAR(stage().currentDesktopProgress(clock.now()), GetParam().to, 1e-6);
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
}

INSTANTIATE_TEST_SUITE_P(Moves, ChatHandoffStaging,
                         ::testing::Values(StagingCase{0.12, 0.12, 0}, StagingCase{0.9, 0.34, 1.1}));

} // namespace
} // namespace plumora::testing

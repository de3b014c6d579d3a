#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"
#include "TestSupport/QtPrinters.h"

#include <QSet>
#include <QSignalSpy>

namespace plumora::testing {
namespace {

// The real model on the generated Pebble pack, with the Sim screensaver and lock screen followed
// the way the shell's observer follows the platform's: each change runs the autonomy's handler.
// The companion lives in the band here: with nooks on, its room takes the band's place.
class NotchRestWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        if (!nooksOn)
            configuration.featureFlags.nooks = PlumoraFeatureAvailability::off;
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
        QObject::connect(&screen(), &ScreenInactivityMonitor::inactiveChanged, model.get(),
                         [this](bool inactive) {
                             startTask(clock, model.get(), QStringLiteral("screen"),
                                       [this, inactive](TaskContext) -> QCoro::Task<> {
                                           ScreensaverRestHandler* handler =
                                               &model->desktopAutonomyParts().autonomy->restAndWake();
                                           if (inactive)
                                               co_await handler->handleScreensaverActivated();
                                           else
                                               co_await handler->handleScreensaverDeactivated();
                                       });
                         });
        QObject::connect(model->settingsParts().status.get(), &AppStatusModel::statusMessageChanged,
                         model.get(),
                         [this] { statuses.push_back(model->settingsParts().status->statusMessage()); });
    }

    bool nooksOn = false;
    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    CompanionRestController& rest() { return (*model->desktopSubsystemParts().responses->companionRest); }
    CompanionNotchActivities& notch() { return *model->companionParts().animationParts->notch(); }
    NotchAmbientBeats& beats() { return model->desktopSubsystemParts().placement->placement->notchAmbient(); }
    SimScreenInactivityMonitor& screen()
    {
        return *dynamic_cast<SimScreenInactivityMonitor*>(platform.screenInactivity.get());
    }
    const std::optional<ReminderItem>& queued()
    {
        return model->companionParts().companionScene->state().queuedReminder;
    }
    void run(double seconds)
    {
        for (double spent = 0; spent < seconds - 1e-9; spent += 0.05)
            clock.advance(std::chrono::milliseconds(50));
    }
    void placeInNotch()
    {
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    }
    // Generated clips carry the pack's prefix ("pebble_notch_sitting_A_loop").
    bool baseClipIs(const QString& unprefixed) const
    {
        return baseClip() && baseClip()->endsWith(unprefixed);
    }
    bool statusSeen(const QString& status) const
    {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }

    std::vector<QString> statuses;
};

// --- The notch presence loop ---

TEST_F(NotchRestWiring, TheNotchLoopRunsTheCouchRoutineAndGreetsWithABeat)
{
    placeInNotch();
    beats().setNotchGreetingPending(true);
    autonomy().startNotchPresenceLoop();
    QSet<QString> clips;
    bool leanedOut = false;
    std::optional<QString> beatLine;
    for (int tick = 0; tick < 1200 && !leanedOut; ++tick) {
        clock.advance(std::chrono::milliseconds(50));
        if (const auto clip = baseClip())
            clips.insert(*clip);
        if (autonomy().notchPresenceState() != NotchPresenceState::crown) {
            leanedOut = true;
            beatLine = autonomy().notchPresenceMessage();
        }
    }
    const QString seen = clips.values().join(QStringLiteral(", "));
    EXPECT_TRUE(seen.contains(QStringLiteral("notch_jumping_couch"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("notch_sitting_A"))) << seen.toStdString();
    ASSERT_TRUE(leanedOut) << "a pending greeting interrupts the couch after its sitting step";
    EXPECT_FALSE(beats().notchGreetingPending());
    if (beatLine) {
        EXPECT_EQ(model->settingsParts().status->statusMessage(), *beatLine);
    }

    // After the beat the couch routine carries on from sitting.
    run(13);
    EXPECT_NE(notch().notchActivityPhase(), NotchActivityPhase::inactive());
}

TEST_F(NotchRestWiring, TheBeatsLineLeavesAfterItsHoldWhileTheCouchRoutineCarriesOn)
{
    placeInNotch();
    autonomy().startNotchPresenceLoop();
    // A beat's line passes a chance roll: greet until one comes with a line.
    double shownAt = -1;
    double seconds = 0;
    for (; seconds < 600 && shownAt < 0; seconds += 0.05) {
        if (!beats().notchGreetingPending())
            beats().setNotchGreetingPending(true);
        clock.advance(std::chrono::milliseconds(50));
        if (autonomy().notchPresenceMessage())
            shownAt = seconds;
    }
    ASSERT_GE(shownAt, 0) << "no beat came with a line";
    double goneAt = -1;
    for (; seconds < shownAt + 120 && goneAt < 0; seconds += 0.05) {
        clock.advance(std::chrono::milliseconds(50));
        if (!autonomy().notchPresenceMessage())
            goneAt = seconds;
    }
    ASSERT_GE(goneAt, 0) << "the line stays under the band through the couch routine";
    // The longest hold: a greeting's 12.2 s at the chattiest level's factor of 1.12.
    EXPECT_LE(goneAt - shownAt, 12.2 * 1.12 + 0.1);
    EXPECT_NE(notch().notchActivityPhase(), NotchActivityPhase::inactive()) << "back on the couch";
}

// Away from the notch the loop sleeps rather than polls; the companion's return wakes it.
TEST_F(NotchRestWiring, TheLoopStartedAwayTakesUpTheCouchWhenTheCompanionComesBack)
{
    autonomy().startNotchPresenceLoop();
    run(5);
    EXPECT_EQ(notch().notchActivityPhase(), NotchActivityPhase::inactive());
    placeInNotch();
    run(0.5);
    EXPECT_NE(notch().notchActivityPhase(), NotchActivityPhase::inactive());
    EXPECT_TRUE(autonomy().notchPresence().notchPresenceLoopRunning());
}

TEST_F(NotchRestWiring, TheNotchLoopSuspendsWhileTheCompanionSpeaksAndResumesAfterwards)
{
    placeInNotch();
    autonomy().startNotchPresenceLoop();
    run(3);
    model->speechParts().companionSpeech->setDesktopIsSpeaking(true);
    run(1.1);
    const auto clipWhileSpeaking = baseClip();
    for (int second = 0; second < 10; ++second) {
        run(1);
        EXPECT_EQ(notch().notchActivityPhase(), NotchActivityPhase::inactive());
        EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::crown);
    }
    EXPECT_EQ(baseClip(), clipWhileSpeaking) << "a suspended pass plays no couch step";

    model->speechParts().companionSpeech->setDesktopIsSpeaking(false);
    run(1.5);
    EXPECT_NE(notch().notchActivityPhase(), NotchActivityPhase::inactive());
}

TEST_F(NotchRestWiring, TheNotchSpeechTheLoopHoldsBackForPlaysOnUntilARestSilencesIt)
{
    placeInNotch();
    autonomy().startNotchPresenceLoop();
    run(2);
    model->speechParts().companionSpeech->setNotchIsSpeaking(true);
    run(5);
    EXPECT_TRUE(model->speechParts().companionSpeech->notchIsSpeaking())
        << "a mention or a swap phrase is not cut short";
    autonomy().restAndWake().startBreakRest();
    EXPECT_FALSE(model->speechParts().companionSpeech->notchIsSpeaking());
}

TEST_F(NotchRestWiring, OnTheDesktopTheLoopOnlyKeepsTheCouchReset)
{
    notch().setNotchActivityPhase(NotchActivityPhase::sitting());
    const auto clipBefore = baseClip();
    autonomy().startNotchPresenceLoop();
    run(0.55);
    EXPECT_EQ(notch().notchActivityPhase(), NotchActivityPhase::inactive());
    run(5);
    EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::crown);
    EXPECT_EQ(baseClip(), clipBefore);
}

TEST_F(NotchRestWiring, StartingTheLoopAgainLeavesOneLoop)
{
    placeInNotch();
    autonomy().startNotchPresenceLoop();
    run(4);
    ASSERT_FALSE(baseClipIs(QStringLiteral("notch_jumping_couch")));
    autonomy().startNotchPresenceLoop();
    EXPECT_TRUE(autonomy().notchPresence().notchPresenceLoopRunning());
    EXPECT_TRUE(baseClipIs(QStringLiteral("notch_jumping_couch"))) << "the new loop starts over on the couch";
}

// --- The notch presence ---

TEST_F(NotchRestWiring, APeekPlaysThePacksEntryClipThenLoopsAndTheCrownPlaysItsExit)
{
    placeInNotch();
    autonomy().notchPresence().setNotchPresence(NotchPresenceState::peek, QStringLiteral("Hello up here"),
                                                true, false, NotchShoulder::right, true);
    EXPECT_EQ(autonomy().notchInteractionShoulder(), NotchShoulder::right);
    EXPECT_EQ(autonomy().notchPresenceMessage(), QStringLiteral("Hello up here"));
    EXPECT_TRUE(baseClipIs(QStringLiteral("notch_peeking_A_phase1")));
    const auto& tracks = model->companionParts().companionScene->companionPlayback()->tracks;
    const auto base =
        std::find_if(tracks.begin(), tracks.end(), [](const auto& t) { return t.trackIndex == 0; });
    ASSERT_NE(base, tracks.end());
    ASSERT_EQ(base->queued.size(), 1u);
    EXPECT_TRUE(base->queued.front().animationName.endsWith(QStringLiteral("notch_peeking_A_phase2_loop")));
    EXPECT_TRUE(base->queued.front().loops);

    // Moving on to speaking keeps the shoulder and the lean-out clock.
    const QDateTime leanOutStarted = autonomy().notchPresenceTransitionStartedAt();
    run(1);
    autonomy().notchPresence().setNotchPresence(NotchPresenceState::speaking, QStringLiteral("Hi"), true,
                                                false, std::nullopt, true);
    EXPECT_EQ(autonomy().notchInteractionShoulder(), NotchShoulder::right);
    EXPECT_EQ(autonomy().notchPresenceTransitionStartedAt(), leanOutStarted);

    autonomy().notchPresence().setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false,
                                                std::nullopt, true);
    EXPECT_TRUE(baseClipIs(QStringLiteral("notch_speaking_A_phase3")));
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("notch-idle"));
    EXPECT_FALSE(autonomy().notchPresenceMessage());
}

// With nooks on, the companion in the notch sits in its room under the band.
class NotchRestWiringInTheNook : public NotchRestWiring
{
protected:
    void SetUp() override
    {
        nooksOn = true;
        NotchRestWiring::SetUp();
    }
};

TEST_F(NotchRestWiringInTheNook, InItsRoomTheCompanionNeitherLeansOutNorSpeaksALine)
{
    placeInNotch();
    for (const NotchPresenceState requested : {NotchPresenceState::peek, NotchPresenceState::speaking}) {
        autonomy().notchPresence().setNotchPresence(requested, QStringLiteral("Hello up here"), true, false,
                                                    NotchShoulder::right, true);
        EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::crown) << int(requested);
        EXPECT_FALSE(autonomy().notchPresenceMessage());
    }
    // On the desktop the same request stands.
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    autonomy().notchPresence().setNotchPresence(NotchPresenceState::peek, QStringLiteral("Hello"), false,
                                                false, std::nullopt, true);
    EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::peek);
    EXPECT_EQ(autonomy().notchPresenceMessage(), QStringLiteral("Hello"));
}

TEST_F(NotchRestWiringInTheNook, NoPhraseIsQueuedWhileTheRoomIsDrawn)
{
    placeInNotch();
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    const auto generation = chat.notchSpeechGeneration();
    chat.queueNotchPhraseIfAvailable(QStringLiteral("Hello up here"));
    EXPECT_EQ(chat.notchSpeechGeneration(), generation);
    EXPECT_TRUE(model->desktopSubsystemParts().placement->placement->shouldRenderActiveNookSurface());
}

TEST_F(NotchRestWiring, TheSamePresenceTwiceLeavesThePlaybackAndTheLeanOutAlone)
{
    placeInNotch();
    autonomy().notchPresence().setNotchPresence(NotchPresenceState::peek, QStringLiteral("Hi"), true, false,
                                                std::nullopt, true);
    const QDateTime leanOutStarted = autonomy().notchPresenceTransitionStartedAt();
    const NotchShoulder shoulder = autonomy().notchInteractionShoulder();
    run(1);
    QSignalSpy applied(model->companionParts().companionScene.get(),
                       &CompanionSceneModel::companionPlaybackChanged);
    autonomy().notchPresence().setNotchPresence(NotchPresenceState::peek, QStringLiteral("Hi"), true, false,
                                                std::nullopt, true);
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(autonomy().notchPresenceTransitionStartedAt(), leanOutStarted);
    EXPECT_EQ(autonomy().notchInteractionShoulder(), shoulder);
}

TEST_F(NotchRestWiring, APresenceChangeDuringARestLeavesTheSleepingFigureAlone)
{
    placeInNotch();
    autonomy().restAndWake().startBreakRest();
    run(3);
    const auto sleeping = baseClip();
    autonomy().notchPresence().setNotchPresence(NotchPresenceState::speaking, QStringLiteral("A mention"),
                                                true, false, std::nullopt, true);
    EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::speaking);
    EXPECT_EQ(baseClip(), sleeping);
}

TEST_F(NotchRestWiring, SuspendingOnTheDesktopChangesNothing)
{
    const auto generation = model->companionParts().desktopChat->notchSpeechGeneration();
    autonomy().notchPresence().suspendNotchPresenceIfNeeded();
    EXPECT_EQ(model->companionParts().desktopChat->notchSpeechGeneration(), generation);
}

// --- The screensaver rest and its wake ---

TEST_F(NotchRestWiring, AScreensaverStartQueuesTheRestAfterItsDelay)
{
    screen().setScreensaverActive(true);
    run(0.4);
    EXPECT_FALSE(queued());
    run(0.1);
    ASSERT_TRUE(queued());
    EXPECT_EQ(queued()->title, QStringLiteral("Fablewisp screensaver rest"));
    EXPECT_EQ(queued()->note, QStringLiteral("Wake when you return."));
    EXPECT_EQ(rest().queuedRestMode(), CompanionQueuedRestMode::screensaver);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble is taking a break"));
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("sleep"));
}

TEST_F(NotchRestWiring, AScreensaverShorterThanTheDelayLeavesNoTrace)
{
    const auto generation = autonomy().restAndWake().screensaverSignalGeneration();
    const QString status = model->settingsParts().status->statusMessage();
    const auto presence = stage().desktopPresenceMessage();
    screen().setLocked(true);
    run(0.3);
    screen().setLocked(false);
    run(3);
    EXPECT_FALSE(queued());
    EXPECT_FALSE(rest().queuedRestMode());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), status);
    EXPECT_EQ(stage().desktopPresenceMessage(), presence);
    EXPECT_FALSE(autonomy().restAndWake().screensaverWakeRunning());
    EXPECT_EQ(autonomy().restAndWake().screensaverSignalGeneration(), generation + 2);
}

TEST_F(NotchRestWiring, TheScreensaverStopRunsTheStagedWake)
{
    screen().setScreensaverActive(true);
    run(5);
    ASSERT_TRUE(queued());
    statuses.clear();

    screen().setScreensaverActive(false);
    run(0.05);
    EXPECT_EQ(stage().desktopPresenceMessage(), QStringLiteral("Shh\u2026 I'm resting."));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble is still waking up"));
    EXPECT_TRUE(queued()) << "the rest lasts until the stir";
    EXPECT_TRUE(autonomy().restAndWake().screensaverWakeRunning());

    run(1.8);
    EXPECT_FALSE(queued());
    EXPECT_FALSE(rest().queuedRestMode());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble is stirring awake"));
    EXPECT_FALSE(stage().desktopPresenceMessage());
    EXPECT_TRUE(baseClipIs(QStringLiteral("sleeping_A_phase3"))) << "the stir: the pack's sleep exit";

    run(20);
    EXPECT_FALSE(autonomy().restAndWake().screensaverWakeRunning());
    ASSERT_GE(statuses.size(), 4u);
    EXPECT_EQ(statuses[0], QStringLiteral("Pebble is still waking up"));
    EXPECT_EQ(statuses[1], QStringLiteral("Pebble is stirring awake"));
    EXPECT_EQ(statuses[2], QStringLiteral("Pebble is waking up"));
    const QString greeting = statuses[3];
    EXPECT_FALSE(greeting.startsWith(QStringLiteral("Pebble is")));
    EXPECT_EQ(stage().desktopPresenceMessage(), greeting);
}

TEST_F(NotchRestWiring, TheScreensaverComingBackDuringTheWakeSleepsAgainWithoutAWake)
{
    screen().setScreensaverActive(true);
    run(1);
    const QUuid firstRest = queued()->id;
    screen().setScreensaverActive(false);
    run(1);
    screen().setScreensaverActive(true);
    run(0.5);
    EXPECT_FALSE(autonomy().restAndWake().screensaverWakeRunning());
    ASSERT_TRUE(queued());
    EXPECT_NE(queued()->id, firstRest) << "the rest is entered again with a fresh item";
    run(5);
    EXPECT_FALSE(statusSeen(QStringLiteral("Pebble is stirring awake")));
    EXPECT_EQ(rest().queuedRestMode(), CompanionQueuedRestMode::screensaver);
}

TEST_F(NotchRestWiring, TheUsersWakeStopsTheStagedWake)
{
    screen().setScreensaverActive(true);
    run(1);
    screen().setScreensaverActive(false);
    run(0.5);
    rest().wakeFromQueuedReminder();
    EXPECT_FALSE(autonomy().restAndWake().screensaverWakeRunning());
    run(10);
    EXPECT_FALSE(statusSeen(QStringLiteral("Pebble is stirring awake")));
}

TEST_F(NotchRestWiring, InTheNotchTheWakeIsImmediateAndTheLoopGreets)
{
    placeInNotch();
    screen().setScreensaverActive(true);
    run(1);
    ASSERT_TRUE(queued());
    screen().setScreensaverActive(false);
    run(0.05);
    EXPECT_FALSE(queued());
    EXPECT_FALSE(rest().queuedRestMode());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble stirred awake"));
    EXPECT_FALSE(autonomy().restAndWake().screensaverWakeRunning());
    EXPECT_TRUE(autonomy().notchPresence().notchPresenceLoopRunning());
    EXPECT_TRUE(beats().notchGreetingPending());
}

TEST_F(NotchRestWiring, WakingFromABreakInTheNotchGreetsFromTheCouch)
{
    placeInNotch();
    autonomy().startNotchPresenceLoop();
    autonomy().restAndWake().startBreakRest();
    run(20);
    EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::crown) << "asleep: no beats";
    rest().wakeFromQueuedReminder();
    bool greeted = false;
    for (int tick = 0; tick < 600 && !greeted; ++tick) {
        clock.advance(std::chrono::milliseconds(50));
        greeted = autonomy().notchPresenceState() != NotchPresenceState::crown;
    }
    EXPECT_TRUE(greeted) << "the owed greeting interrupts the couch once it sits";
}

TEST_F(NotchRestWiring, ScreenOffWhileListeningDropsWhatWasSaidAndKeepsTheDraft)
{
    model->companionParts().desktopChat->setDesktopChatDraft(QStringLiteral("typed before"));
    model->speechParts().speechCapture->noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    ASSERT_TRUE(model->speechParts().speechCapture->desktopIsListening());
    screen().setScreensaverActive(true);
    run(1);
    EXPECT_FALSE(model->speechParts().speechCapture->desktopIsListening());
    EXPECT_EQ(model->companionParts().desktopChat->desktopChatDraft(), QStringLiteral("typed before"));
    EXPECT_TRUE(queued());
}

// --- The manual break and the sleep talk ---

TEST_F(NotchRestWiring, TheManualBreakLastsUntilTheUserWakesTheCompanion)
{
    stage().setDesktopCompanionProgress(0.5);
    autonomy().restAndWake().startBreakRest();
    ASSERT_TRUE(stage().desktopPresenceMessage());
    EXPECT_TRUE(
        PlumoraSleepPresenceCopy::sleepTransitionLibrary().contains(*stage().desktopPresenceMessage()));
    // The roaming loop's pass runs the sleep talk from here on.
    autonomy().startDesktopRoaming();
    ASSERT_TRUE(queued());
    EXPECT_EQ(queued()->title, QStringLiteral("Fablewisp rest"));
    EXPECT_EQ(rest().queuedRestMode(), CompanionQueuedRestMode::manualBreak);
    const QUuid breakID = queued()->id;
    const double progress = stage().desktopCompanionProgress();

    // The screensaver comes and goes without touching the break.
    screen().setScreensaverActive(true);
    run(2);
    screen().setScreensaverActive(false);
    run(10 * 60);
    ASSERT_TRUE(queued());
    EXPECT_EQ(queued()->id, breakID);
    EXPECT_EQ(rest().queuedRestMode(), CompanionQueuedRestMode::manualBreak);
    EXPECT_EQ(stage().desktopCompanionProgress(), progress) << "a sleeping companion does not roam";

    rest().wakeFromQueuedReminder();
    EXPECT_FALSE(queued());
    EXPECT_FALSE(rest().queuedRestMode());
}

TEST_F(NotchRestWiring, SleepTalkCyclesInTheNotchWithoutRepeatingALine)
{
    placeInNotch();
    autonomy().startNotchPresenceLoop();
    autonomy().restAndWake().startBreakRest();
    std::vector<QString> lines;
    std::optional<QString> previous;
    for (int tick = 0; tick < 60 * 20; ++tick) {
        clock.advance(std::chrono::milliseconds(50));
        const auto shown = autonomy().notchPresenceMessage();
        EXPECT_EQ(autonomy().notchPresenceState(), NotchPresenceState::crown);
        if (shown && shown != previous)
            lines.push_back(*shown);
        previous = shown;
    }
    // A line shows 3 to 5 s and the bubble stays empty 6 to 12 s: four to six lines a minute.
    EXPECT_GE(lines.size(), 3u);
    EXPECT_LE(lines.size(), 7u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(PlumoraSleepPresenceCopy::isSleepSound(lines[i])) << lines[i].toStdString();
        if (i > 0) {
            EXPECT_NE(lines[i], lines[i - 1]);
        }
    }
    EXPECT_GT(model->stateParts().progressionDisplay->notchSleepZFloatTrigger(), 0);
}

TEST_F(NotchRestWiring, SleepTalkCyclesOnTheDesktop)
{
    autonomy().restAndWake().startBreakRest();
    std::vector<QString> lines;
    std::optional<QString> previous = stage().desktopPresenceMessage();
    // The rest steps the desktop cycle on every pass of the roaming loop's rest hold (0.5 s).
    for (int tick = 0; tick < 60 * 20; ++tick) {
        clock.advance(std::chrono::milliseconds(50));
        if (tick % 10 == 0)
            autonomy().restAndWake().applyDesktopSleepCommentaryCycle();
        const auto shown = stage().desktopPresenceMessage();
        if (shown && shown != previous)
            lines.push_back(*shown);
        previous = shown;
    }
    EXPECT_GE(lines.size(), 3u);
    for (const QString& line : lines)
        EXPECT_TRUE(PlumoraSleepPresenceCopy::isSleepSound(line)) << line.toStdString();
    EXPECT_GT(model->stateParts().progressionDisplay->sleepZFloatTrigger(), 0);
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestHarness.h"

#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Autonomy's timed cycles as its composition connects them to what a wake tells.
class FakeRestCycles final
{
public:
    FakeRestCycles(Journal& journal, CompanionRestController& rest)
    {
        QObject::connect(&rest, &CompanionRestController::screensaverTasksCancelRequested,
                         [&journal] { journal << "cancelScreensaverTasks"; });
        QObject::connect(&rest, &CompanionRestController::notchSleepCommentaryClearRequested,
                         [&journal] { journal << "clearNotchSleepCommentaryCycle"; });
        QObject::connect(&rest, &CompanionRestController::desktopSleepCommentaryClearRequested,
                         [&journal] { journal << "clearDesktopSleepCommentaryCycle"; });
        QObject::connect(&rest, &CompanionRestController::notchPresenceLoopStartRequested,
                         [&journal] { journal << "startNotchPresenceLoop"; });
    }
};

// A catalog of named clips with their roles; no scene, so only the role rules can answer.
NativeSpineSemanticCatalog catalogOf(const std::vector<std::pair<QString, QStringList>>& clips)
{
    NativeSpineSemanticCatalog catalog;
    for (const auto& [name, roles] : clips)
        catalog.entries.push_back({name, roles, {}});
    return catalog;
}

struct CanonicalCase
{
    const char* name;
    std::vector<std::pair<QString, QStringList>> clips;
    std::optional<QString> loop;
    std::optional<QString> entry;
    std::optional<QString> exit;
};

class CanonicalSleepClips : public MotionRestTest, public ::testing::WithParamInterface<CanonicalCase>
{
};

TEST_P(CanonicalSleepClips, ChooseStrictlyThenLooselyInNameOrder)
{
    const auto& row = GetParam();
    selectPack(desktopTestPack("mossy", "Mossy"));
    scene.setCompanionAnimationSemantics(catalogOf(row.clips));
    EXPECT_EQ(rest.clips().canonicalSleepLoopAnimationName(), row.loop);
    EXPECT_EQ(rest.clips().canonicalSleepEntryAnimationName(), row.entry);
    EXPECT_EQ(rest.clips().canonicalSleepExitAnimationName(), row.exit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalSleepClips,
    ::testing::Values(CanonicalCase{"twoStrictLoopsTheFirstInOrder",
                                    {{"sleeping_B_loop", {"sleep"}}, {"sleeping_A_loop", {"sleep"}}},
                                    "sleeping_A_loop",
                                    std::nullopt,
                                    std::nullopt},
                      CanonicalCase{"phaseTwoWithoutSleepingOnlyLoosely",
                                    {{"doze_phase2", {"sleep"}}, {"sleeping_A_phase2_loop", {"sleep"}}},
                                    "sleeping_A_phase2_loop",
                                    std::nullopt,
                                    std::nullopt},
                      CanonicalCase{"looseWhenNothingIsStrict",
                                    {{"doze_phase2", {"sleep"}}},
                                    "doze_phase2",
                                    std::nullopt,
                                    std::nullopt},
                      CanonicalCase{"onboardingAndLegacyNeverChosen",
                                    {{"Onboarding_sleeping_loop", {"sleep"}},
                                     {"sleeping_old_loop", {"sleep", "legacy"}}},
                                    std::nullopt,
                                    std::nullopt,
                                    std::nullopt},
                      CanonicalCase{"sleepingStartBeatsPhaseOneWithoutSleeping",
                                    {{"doze_phase1", {"drowsy"}}, {"sleeping_start", {"drowsy"}}},
                                    std::nullopt,
                                    "sleeping_start",
                                    std::nullopt},
                      CanonicalCase{"exitFromWakeOrRelaxExitRoles",
                                    {{"get_up_end", {"relaxExit"}}, {"sleeping_A_phase3", {"wake"}}},
                                    std::nullopt,
                                    std::nullopt,
                                    "sleeping_A_phase3"},
                      CanonicalCase{"notchClipsLeftOutOnTheDesktop",
                                    {{"notch_sleeping_loop", {"sleep"}}, {"sleeping_A_loop", {"sleep"}}},
                                    "sleeping_A_loop",
                                    std::nullopt,
                                    std::nullopt},
                      CanonicalCase{"spelledAsTheCatalogSpellsIt",
                                    {{"Sleeping_Cozy_LOOP", {"sleep"}}},
                                    "Sleeping_Cozy_LOOP",
                                    std::nullopt,
                                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionRestTest, TheEntryIsSkippedWhenItIsTheLoopAndTheStirWhenItIsTheLoopOrTheWake)
{
    selectPack(desktopTestPack("mossy", "Mossy"));
    scene.setCompanionAnimationSemantics(
        catalogOf({{"sleeping_start", {"drowsy"}}, {"sleeping_end", {"wake"}}}));
    EXPECT_FALSE(rest.clips().scheduledRestEntryPlayback(QStringLiteral("sleeping_start")));
    EXPECT_EQ(rest.clips().scheduledRestEntryPlayback(QStringLiteral("other"))->animationName,
              "sleeping_start");
    EXPECT_FALSE(rest.clips().screensaverWakeStirPlayback(QStringLiteral("sleeping_end"), std::nullopt));
    EXPECT_FALSE(rest.clips().screensaverWakeStirPlayback(std::nullopt, QStringLiteral("sleeping_end")));
    const auto stir = rest.clips().screensaverWakeStirPlayback(std::nullopt, std::nullopt);
    ASSERT_TRUE(stir);
    EXPECT_EQ(stir->emote, QStringLiteral("rest"));
    EXPECT_FALSE(stir->loops);
}

class ScheduledRest : public MotionRestTest
{
protected:
    ScheduledRest() { loadPackWithScene(scene, zuvaPack()); }
    void queueRest()
    {
        reminder = ReminderItem{QUuid::createUuid(), QStringLiteral("Break"), std::nullopt, clock.now()};
        scene.updateState([this](CompanionRuntimeState& state) { state.queuedReminder = reminder; });
        rest.setQueuedRestMode(CompanionQueuedRestMode::manualBreak);
        rest.enterScheduledRestMode(reminder);
    }
    double entrySeconds() const
    {
        return std::max(0.32, scene.companionScene()->duration(QStringLiteral("zuva_sleeping_A_phase1")));
    }

    FakeRestCycles cycles{fakes.journal, rest};
    ReminderItem reminder;
};

TEST_F(ScheduledRest, APickupCutsTheFallingAsleepShort)
{
    queueRest();
    ASSERT_TRUE(rest.desktopSleepTransitionRunning());
    pickup.startPickupHoldAnimation();
    EXPECT_FALSE(rest.desktopSleepTransitionRunning());
}

TEST_F(ScheduledRest, OnTheDesktopTheCompanionFallsAsleepThroughItsEntryIntoTheLoop)
{
    const auto sequence = stage.desktopMotionSequenceID();
    stage.setDesktopActionMenuVisible(true);
    chat.setDesktopChatExpanded(true);
    queueRest();
    EXPECT_GT(stage.desktopMotionSequenceID(), sequence);
    EXPECT_FALSE(stage.desktopActionMenuVisible());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Zuva is taking a break"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("sleep"));
    EXPECT_TRUE(fakes.journal.contains("holdDesktopPosition"));
    EXPECT_FALSE(chat.desktopChatExpanded());
    ASSERT_TRUE(scene.companionPlayback());
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("zuva_sleeping_A_phase1"));
    EXPECT_FALSE(scene.companionAnimationLoops());
    ASSERT_EQ(scene.companionPlayback()->tracks.front().queued.size(), 1u);
    EXPECT_EQ(scene.companionPlayback()->tracks.front().queued.front().animationName,
              QStringLiteral("zuva_sleeping_A_phase2_loop"));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(0.1 + entrySeconds()));
    EXPECT_TRUE(rest.desktopSleepTransitionRunning());
    EXPECT_TRUE(rest.restIsQueued());

    // While the entry plays the pose is left alone; the sleep talk goes on.
    fakes.journal.clear();
    EXPECT_TRUE(rest.applyQueuedReminderRestIfNeeded());
    EXPECT_EQ(fakes.journal, QStringList{"applyDesktopSleepCommentaryCycle"});
    advanceSeconds(entrySeconds() + 0.01);
    EXPECT_FALSE(rest.desktopSleepTransitionRunning());
}

TEST_F(ScheduledRest, WhileQueuedARestPutsAWokenPoseBackToSleep)
{
    EXPECT_FALSE(rest.applyQueuedReminderRestIfNeeded());
    queueRest();
    advanceSeconds(3);
    playback.setCompanionPlayback(QStringLiteral("zuva_idle_A"), true);
    scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("happy"); });
    stage.setDesktopPresenceMessage(QStringLiteral("Hi"));
    EXPECT_TRUE(rest.applyQueuedReminderRestIfNeeded());
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("zuva_sleeping_A_phase2_loop"));
    EXPECT_TRUE(scene.companionAnimationLoops());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("sleep"));
    EXPECT_FALSE(stage.desktopPresenceMessage());
}

TEST_F(ScheduledRest, WakingOnTheDesktopGreetsWithAWakeLineAndClearsTheRest)
{
    queueRest();
    advanceSeconds(3);
    fakes.journal.clear();
    rest.wakeFromQueuedReminder();
    EXPECT_FALSE(rest.restIsQueued());
    EXPECT_FALSE(rest.queuedRestMode());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Zuva woke up"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("wake"));
    EXPECT_TRUE(stage.desktopPendingWakeFullBodyIdleRecovery());
    // Autonomy reports a coding context: one of its wake lines.
    ASSERT_TRUE(stage.desktopPresenceMessage());
    EXPECT_TRUE(PlumoraAmbientCommentaryLibrary::wakePresenceCandidates(CompanionContextCategory::coding,
                                                                        std::nullopt)
                    .contains(*stage.desktopPresenceMessage()));
    for (const char* step :
         {"cancelScreensaverTasks", "clearNotchSleepCommentaryCycle", "clearDesktopSleepCommentaryCycle"})
        EXPECT_TRUE(fakes.journal.contains(QString::fromLatin1(step))) << step;
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(4.2));
}

TEST_F(ScheduledRest, InTheNotchTheLoopFollowsTheEntryAndSleepTalkShows)
{
    placeIn(CompanionPlacement::notch);
    fakes.speech.notchPlaying = true;
    queueRest();
    EXPECT_TRUE(fakes.journal.contains("invalidateNotchSpeech"));
    EXPECT_TRUE(fakes.journal.contains("stopCompanionSpeechPlayback(0)"));
    EXPECT_TRUE(fakes.journal.contains("applyNotchSleepPresence(0)"));
    advanceSeconds(entrySeconds() + 0.01);
    EXPECT_FALSE(rest.desktopSleepTransitionRunning());
    EXPECT_TRUE(scene.companionAnimationLoops());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("sleep"));
}

TEST_F(ScheduledRest, WakingInTheNotchStartsThePresenceLoopAfterTheExitUnlessANewRestCame)
{
    placeIn(CompanionPlacement::notch);
    queueRest();
    advanceSeconds(3);
    rest.wakeFromQueuedReminder();
    EXPECT_TRUE(rest.notchGreetingPending());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Zuva woke up"));
    EXPECT_TRUE(fakes.journal.contains("showNotchPresenceCrown"));
    EXPECT_FALSE(fakes.journal.contains("startNotchPresenceLoop"));
    advanceSeconds(3);
    EXPECT_TRUE(fakes.journal.contains("startNotchPresenceLoop"));

    fakes.journal.clear();
    rest.wakeFromQueuedReminder();
    queueRest();
    advanceSeconds(3);
    EXPECT_FALSE(fakes.journal.contains("startNotchPresenceLoop"));
}

// A wake line may name the window the user was in; such a line is shown, never spoken.
class RestWakeCueMemory final : public DesktopContextMemory
{
public:
    std::optional<ContextReferencePoint> lastContextReferencePoint() const override { return std::nullopt; }
    std::optional<ContextShift> latestContextShift() const override { return std::nullopt; }
    std::optional<QString> contextCue(const ContextSnapshot&) const override { return cue; }
    CompanionContextCategory contextCategory(const ContextSnapshot&) const override
    {
        return CompanionContextCategory::unknown;
    }
    std::optional<QString> cue;
};

struct WakeCueCase
{
    const char* name;
    std::optional<QString> cue;
    QString line;
    bool carriesTitle;
};

class RestWakeCue : public MotionRestTest, public ::testing::WithParamInterface<WakeCueCase>
{
};

TEST_P(RestWakeCue, OnlyALineWithAWindowTitleCueIsKeptFromSpeech)
{
    const auto& row = GetParam();
    RestWakeCueMemory memory;
    memory.cue = row.cue;
    const DesktopContextMemoryRelay::Joined joined(fakes.contextMemory, memory);
    scene.updateState([](CompanionRuntimeState& state) {
        ContextSnapshot snapshot;
        snapshot.frontmostApplicationName = QStringLiteral("Editor");
        state.lastContext = snapshot;
    });
    EXPECT_EQ(rest.wakeLines().lineCarriesWindowTitle(row.line), row.carriesTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestWakeCue,
    ::testing::Values(WakeCueCase{"titleInTheLine", QStringLiteral("Bank statement"),
                                  QStringLiteral("Back to Bank statement?"), true},
                      WakeCueCase{"titleNotInTheLine", QStringLiteral("Bank statement"),
                                  QStringLiteral("Welcome back."), false},
                      WakeCueCase{"cueIsTheApplication", QStringLiteral("Editor"),
                                  QStringLiteral("Back to Editor?"), false},
                      WakeCueCase{"noCue", std::nullopt, QStringLiteral("Back to Editor?"), false}),
    [](const ::testing::TestParamInfo<WakeCueCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

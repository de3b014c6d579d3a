// The stretch and water reminders as the production composition builds them, on the Sim platform
// and a virtual clock with the generated test pack (its stretch clip lasts 2.5 s): when each is
// due, the stretch routine's line or confirmation bubble and its waits, the water bubble's
// mission, and the bubbles' 45 s sessions.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopStretchReminderRoutine.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>

#include <functional>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Availability = PlumoraFeatureAvailability;
using Feature = PlumoraV1MissionFeature;
const QString kUserKey = QStringLiteral("ada-user");

class BreakReminder : public CompanionWiring
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = Availability::enabled;
        CompanionWiring::SetUp();
        signIn();
        model->stateParts().userState->setStateUserKey(kUserKey);
        selectAndLoad(pebblePack());
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    }

    StretchReminderSession& session() { return *model->proactivityParts().stretchReminder; }
    BreakReminders& reminders() { return *model->proactivityParts().breakReminders; }
    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    AppSettingsModel& settings() { return *model->settingsParts().settings; }
    QString status() const { return model->settingsParts().status->statusMessage(); }

    void setFlags(Availability stretch, Availability checkIns)
    {
        PlumoraFeatureFlags flags = settings().featureFlags();
        flags.stretchReminders = stretch;
        flags.proactiveCheckins = checkIns;
        settings().setFeatureFlags(flags);
    }
    static PlumoraMissionLedgerEntry mission(const char* id, Feature feature, bool completed = false)
    {
        PlumoraMissionLedgerEntry entry{.id = QString::fromLatin1(id), .feature = feature};
        entry.goalValue = 1;
        entry.completed = completed;
        return entry;
    }
    // Today's daily set with these missions.
    void storeDay(std::vector<PlumoraMissionLedgerEntry> missions)
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDate today = clock.now().toTimeZone(zone).date();
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(today.addDays(-2).startOfDay(zone));
        ledger.dailyMissionSet =
            PlumoraDailyMissionSetState{.startOfDay = ReferenceDate(today.startOfDay(zone)),
                                        .source = PlumoraDailyMissionSource::tutorial,
                                        .tutorialDay = 3,
                                        .missions = std::move(missions)};
        model->stateParts().userState->setMissionLedgerStateByUserKey({{kUserKey, ledger}});
    }
    void storeStretchQuest(bool completed)
    {
        storeDay({mission("d3-stretch", Feature::stretchNudge, completed)});
    }
    bool storedCompleted(const char* id)
    {
        const auto& missions = model->stateParts()
                                   .userState->missionLedgerStateByUserKey()
                                   .at(kUserKey)
                                   .dailyMissionSet->missions;
        return std::ranges::find(missions, QString::fromLatin1(id), &PlumoraMissionLedgerEntry::id)
            ->completed;
    }
    bool storedQuestCompleted() { return storedCompleted("d3-stretch"); }
    WaterReminderSession& water() { return *model->proactivityParts().waterReminder; }
    // Runs the loop's clock forward in small steps, as the roaming loop's waits see it.
    void advance(double secondsToRun)
    {
        const auto end = clock.now().addMSecs(qint64(secondsToRun * 1000));
        while (clock.now() < end) {
            clock.advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents();
        }
    }
    bool lineIsOneOfTheFive() const
    {
        const std::optional<QString>& line =
            model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage();
        if (!line)
            return false;
        return std::ranges::any_of(DesktopStretchReminderRoutine::lines, [&](std::string_view text) {
            return *line == QString::fromUtf8(text.data(), qsizetype(text.size()));
        });
    }
};

struct DueRow
{
    const char* name;
    Availability stretch;
    Availability checkIns;
    bool questOpen;
    double elapsed;
    bool due;
};

TEST_F(BreakReminder, TheAutomaticReminderIsDueOnlyAfterThreeHoursAndUnderItsFlags)
{
    const DueRow rows[] = {
        {"just under three hours", Availability::enabled, Availability::visibleDisabled, false, 10'799,
         false},
        {"exactly three hours", Availability::enabled, Availability::visibleDisabled, false, 10'800, true},
        {"reminders visibleDisabled", Availability::visibleDisabled, Availability::off, true, 20'000, false},
        {"reminders off", Availability::off, Availability::off, true, 20'000, false},
        {"check-ins on, no open quest", Availability::enabled, Availability::enabled, false, 20'000, false},
        {"check-ins on, an open quest", Availability::enabled, Availability::enabled, true, 20'000, true},
    };
    for (const DueRow& row : rows) {
        setFlags(row.stretch, row.checkIns);
        storeStretchQuest(!row.questOpen);
        reminders().restartStretchInterval();
        clock.advance(seconds(row.elapsed));
        EXPECT_EQ(reminders().stretchReminderDue(), row.due) << row.name;
    }
}

TEST_F(BreakReminder, RoamingSeedsTheBaselineOnceSoTheFirstReminderComesThreeHoursLater)
{
    ASSERT_FALSE(session().hasBaseline());
    setFlags(Availability::enabled, Availability::visibleDisabled);
    EXPECT_TRUE(reminders().stretchReminderDue()) << "never seeded: the distant past";
    const QDateTime seeded = clock.now();
    autonomy().startDesktopRoaming();
    autonomy().stopDesktopRoaming();
    clock.advance(seconds(60));
    autonomy().startDesktopRoaming();
    autonomy().stopDesktopRoaming();
    EXPECT_EQ(session().lastReminderAt(), seeded);
    EXPECT_FALSE(reminders().stretchReminderDue());
}

TEST_F(BreakReminder, WithoutAnOpenQuestTheRoutineSaysALineAndSettlesAfterTheClipAndItsHold)
{
    setFlags(Availability::off, Availability::off);
    const QDateTime start = clock.now();
    autonomy().stretchReminder().devTriggerStretchReminder();

    EXPECT_TRUE(lineIsOneOfTheFive());
    EXPECT_EQ(status(), model->companionParts().desktopChat->companionName() +
                            QStringLiteral(" suggested a stretch break"));
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("reminderStretch"));
    ASSERT_TRUE(baseClip());
    EXPECT_TRUE(baseClip()->contains(QStringLiteral("reminder_stretch"))) << baseClip()->toStdString();
    EXPECT_FALSE(session().confirming());
    EXPECT_TRUE(stage().desktopInteractionHoldUntil()) << "the preview holds the roaming loop";

    advance(2.4);
    EXPECT_FALSE(session().hasBaseline()) << "the baseline moves after the clip's 2.5 s";
    advance(0.2);
    ASSERT_TRUE(session().hasBaseline());
    EXPECT_GE(start.msecsTo(session().lastReminderAt()), 2500);
    EXPECT_TRUE(lineIsOneOfTheFive()) << "held 2.6 s more";
    advance(2.7);
    EXPECT_FALSE(stage().desktopPresenceMessage()) << "settled to idle, the line cleared";
}

TEST_F(BreakReminder, AnotherMotionDuringTheClipKeepsTheRoutineFromSettling)
{
    autonomy().stretchReminder().devTriggerStretchReminder();
    ASSERT_TRUE(lineIsOneOfTheFive());
    stage().beginDesktopMotionSequence();
    stage().setDesktopPresenceMessage(QStringLiteral("mine now"));
    advance(6);
    EXPECT_TRUE(session().hasBaseline()) << "the baseline still moves";
    EXPECT_EQ(stage().desktopPresenceMessage(), std::optional<QString>(QStringLiteral("mine now")));
}

TEST_F(BreakReminder, AnOpenQuestGetsTheBubbleInsteadOfALineAndConfirmingCompletesIt)
{
    storeStretchQuest(false);
    autonomy().stretchReminder().devTriggerStretchReminder();
    EXPECT_TRUE(session().confirming());
    EXPECT_FALSE(stage().desktopPresenceMessage());
    DesktopCompanionStageState& stageState = *model->desktopSubsystemParts().stage->desktopStageState;
    EXPECT_EQ(stageState.headCard(), QStringLiteral("stretchReminderBubble"));

    session().confirm();
    EXPECT_FALSE(session().confirming());
    EXPECT_EQ(stageState.headCard(), QString());
    EXPECT_TRUE(storedQuestCompleted());
    session().confirm();
    EXPECT_TRUE(storedQuestCompleted()) << "a second confirm is ignored";
}

TEST_F(BreakReminder, TheBubbleClosesItself45SecondsAfterTheLastPresentation)
{
    session().present();
    advance(30);
    session().present();
    advance(30);
    EXPECT_TRUE(session().confirming()) << "the second presentation restarted the timer";
    advance(16);
    EXPECT_FALSE(session().confirming());

    session().present();
    session().reset();
    session().present();
    advance(44);
    EXPECT_TRUE(session().confirming()) << "the reset's stale timer closes nothing";
}

TEST_F(BreakReminder, SigningOutClosesTheBubble)
{
    session().present();
    model->stateParts().userState->setStateUserKey(std::nullopt);
    EXPECT_FALSE(session().confirming());
}

// --- Water

TEST_F(BreakReminder, WithoutAnOpenWaterMissionNothingShowsAndTheBaselineStays)
{
    reminders().seedReminderBaselinesIfNeeded();
    const QDateTime seeded = water().lastReminderAt();
    clock.advance(seconds(10'800));
    for (const auto& day : {std::vector<PlumoraMissionLedgerEntry>{},
                            std::vector{mission("d3-water", Feature::waterBreak, true)}}) {
        storeDay(day);
        reminders().maybePresentWaterReminder();
        EXPECT_FALSE(water().confirming());
        EXPECT_EQ(water().lastReminderAt(), seeded);
    }
    storeDay({mission("d3-water", Feature::waterBreak)});
    clock.advance(seconds(1));
    reminders().maybePresentWaterReminder();
    EXPECT_EQ(water().missionID(), QStringLiteral("d3-water")) << "the next step finds the new mission";
    EXPECT_EQ(water().lastReminderAt(), clock.now());
    EXPECT_EQ(status(), model->companionParts().desktopChat->companionName() +
                            QStringLiteral(" suggested a water break"));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStageState->headCard(),
              QStringLiteral("waterReminderBubble"));
}

TEST_F(BreakReminder, TheWaterBubbleNamesTheFirstOpenMissionAndConfirmingCompletesOnlyThatOne)
{
    storeDay({mission("d3-stretch", Feature::stretchNudge), mission("d3-water-a", Feature::waterBreak),
              mission("d3-water-b", Feature::waterBreak)});
    clock.advance(seconds(10'800));
    reminders().seedReminderBaselinesIfNeeded();
    EXPECT_FALSE((reminders().maybePresentWaterReminder(), water().confirming())) << "just seeded";
    clock.advance(seconds(10'800));
    reminders().maybePresentWaterReminder();
    ASSERT_EQ(water().missionID(), QStringLiteral("d3-water-a"));
    water().confirm();
    EXPECT_FALSE(water().confirming());
    EXPECT_TRUE(storedCompleted("d3-water-a"));
    EXPECT_FALSE(storedCompleted("d3-water-b"));
}

TEST_F(BreakReminder, TheWaterPreviewUsesTheOpenMissionOrAMadeUpOne)
{
    storeDay({mission("d3-water", Feature::waterBreak)});
    reminders().devTriggerWaterReminder();
    EXPECT_EQ(water().missionID(), QStringLiteral("d3-water"));
    water().confirm();
    EXPECT_TRUE(storedCompleted("d3-water"));

    reminders().devTriggerWaterReminder();
    EXPECT_EQ(water().missionID(), QStringLiteral("preview-water"));
    water().confirm();
    EXPECT_FALSE(water().confirming());

    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    reminders().devTriggerWaterReminder();
    EXPECT_FALSE(water().confirming());
    EXPECT_EQ(status(), QStringLiteral("Move ") + model->companionParts().desktopChat->companionName() +
                            QStringLiteral(" to the desktop to preview the water break"));
}

TEST_F(BreakReminder, WithQuestsOffNoAutomaticWaterReminderShows)
{
    PlumoraFeatureFlags flags = settings().featureFlags();
    flags.quests = Availability::visibleDisabled;
    settings().setFeatureFlags(flags);
    storeDay({mission("d3-water", Feature::waterBreak)});
    clock.advance(seconds(20'000));
    reminders().maybePresentWaterReminder();
    EXPECT_FALSE(water().confirming());
}

TEST_F(BreakReminder, TheWaterBubbleClosesItself45SecondsAfterTheLastPresentation)
{
    water().present(QStringLiteral("a"));
    advance(30);
    water().present(QStringLiteral("b"));
    advance(30);
    EXPECT_EQ(water().missionID(), QStringLiteral("b"));
    advance(16);
    EXPECT_FALSE(water().confirming());
}

// --- Screen breaks

struct IdleRow
{
    const char* name;
    double idleSeconds;
    bool missionCompleted;
    Availability quests;
    bool credited;
};

TEST_F(BreakReminder, FiveMinutesWithoutInputCreditTodaysOpenScreenBreakMission)
{
    const IdleRow rows[] = {
        {"299 s", 299, false, Availability::enabled, false},
        {"300 s", 300, false, Availability::enabled, true},
        {"quests visibleDisabled", 900, false, Availability::visibleDisabled, false},
        {"quests off", 900, false, Availability::off, false},
    };
    auto* idle = dynamic_cast<SimInputIdleSource*>(platform.inputIdle.get());
    ASSERT_NE(idle, nullptr);
    for (const IdleRow& row : rows) {
        PlumoraFeatureFlags flags = settings().featureFlags();
        flags.quests = row.quests;
        settings().setFeatureFlags(flags);
        storeDay({mission("d3-other", Feature::waterBreak),
                  mission("d3-away", Feature::screenBreak, row.missionCompleted)});
        idle->setSecondsSinceLastInput(row.idleSeconds);
        reminders().maybeDetectScreenBreak();
        EXPECT_EQ(storedCompleted("d3-away"), row.credited) << row.name;
        EXPECT_FALSE(storedCompleted("d3-other")) << row.name;
    }
}

TEST_F(BreakReminder, RoamingCreditsTimeAwayAndBringsTheStretchAndWaterRemindersAfterThreeHours)
{
    setFlags(Availability::enabled, Availability::visibleDisabled);
    storeDay({mission("d3-water", Feature::waterBreak), mission("d3-away", Feature::screenBreak)});
    auto* idle = dynamic_cast<SimInputIdleSource*>(platform.inputIdle.get());
    ASSERT_NE(idle, nullptr);
    idle->simulateInput();
    QStringList statuses;
    QObject::connect(model->settingsParts().status.get(), &AppStatusModel::statusMessageChanged,
                     model->settingsParts().status.get(), [&] { statuses << status(); });
    const QString stretched =
        model->companionParts().desktopChat->companionName() + QStringLiteral(" suggested a stretch break");
    const QDateTime start = clock.now();
    autonomy().startDesktopRoaming();

    // The user at the keyboard while `typing`, away otherwise.
    bool typing = true;
    const auto runUntil = [&](const std::function<bool()>& done, double limit) {
        const QDateTime end = clock.now().addSecs(qint64(limit));
        while (!done() && clock.now() < end) {
            clock.advance(std::chrono::milliseconds(500));
            if (typing)
                idle->simulateInput();
            QCoreApplication::processEvents();
        }
        return done();
    };
    EXPECT_FALSE(runUntil([&] { return storedCompleted("d3-away"); }, 600)) << "credited while typing";
    typing = false;
    const QDateTime away = clock.now();
    EXPECT_TRUE(runUntil([&] { return storedCompleted("d3-away"); }, 400))
        << "the roaming loop did not credit five minutes away";
    EXPECT_GE(away.secsTo(clock.now()), qint64(BreakReminders::screenBreakIdleSeconds));

    typing = true;
    ASSERT_TRUE(runUntil([&] { return statuses.contains(stretched); }, 11'000))
        << "no stretch reminder in three hours of roaming";
    EXPECT_GE(start.secsTo(clock.now()), qint64(BreakReminders::reminderIntervalSeconds));
    EXPECT_TRUE(runUntil([&] { return water().confirming(); }, 60)) << "no water bubble after the stretch";
    EXPECT_EQ(water().missionID(), QStringLiteral("d3-water"));
    autonomy().stopDesktopRoaming();
}

} // namespace
} // namespace plumora::testing

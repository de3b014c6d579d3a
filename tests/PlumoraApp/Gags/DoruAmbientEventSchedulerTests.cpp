#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Gags/DoruAmbientEventScheduler.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora::testing {
namespace {

using Scheduler = DoruAmbientEventScheduler;

class DoruAmbientEvents : public GagsOnModel
{
protected:
    void SetUp() override
    {
        GagsOnModel::SetUp();
        setFlag(PlumoraFeatureAvailability::enabled);
        // In the middle facing right: the peek, the glitch, the siren, the vacuum and the job chase
        // may fire.
        stage().setDesktopCompanionProgress(0.5);
        stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    }
    void setFlag(PlumoraFeatureAvailability availability)
    {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.doruAmbientEvents = availability;
        model->settingsParts().settings->setFeatureFlags(flags);
    }
    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    bool tick()
    {
        return model->gagsParts().ambientEvents->tickAmbientGagScheduler(autonomy().gates(),
                                                                         autonomy().specialEvents());
    }
    double nowSince1970() { return double(clock.now().toMSecsSinceEpoch()) / 1000.0; }
    std::optional<double> stamp() { return defaults->real(Scheduler::lastFiredKey); }
    // The chance passes, and the weighted pick lands on the glitch (second of five).
    void scriptAGlitch() { random.scripted = {0.05, 0.3}; }
    std::vector<QString> firedEvents()
    {
        std::vector<QString> fired;
        for (const JournalEntry& entry : gagEvents())
            if (entry.message == QStringLiteral("doru_ambient_event_fired"))
                fired.push_back(entry.metadata.value(QStringLiteral("event")).toString());
        return fired;
    }
};

TEST_F(DoruAmbientEvents, TheSixHourCooldownCountsFromTheLastStartedGag)
{
    const struct
    {
        const char* name;
        std::optional<double> secondsAgo;
        bool fires;
    } rows[] = {
        {"never fired", std::nullopt, true},
        {"21,599 s ago", 21599, false},
        {"21,600 s ago", 21600, true},
        {"a stamp in the future", -600, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        cancelAll();
        if (row.secondsAgo)
            defaults->setReal(Scheduler::lastFiredKey, nowSince1970() - *row.secondsAgo);
        else
            defaults->remove(Scheduler::lastFiredKey);
        const std::optional<double> before = stamp();
        scriptAGlitch();
        EXPECT_EQ(tick(), row.fires);
        EXPECT_EQ(glitch().active(), row.fires);
        if (row.fires)
            EXPECT_DOUBLE_EQ(stamp().value_or(0), nowSince1970());
        else
            EXPECT_EQ(stamp(), before) << "a blocked tick stamps nothing";
    }
}

TEST_F(DoruAmbientEvents, ADrawOfTwelvePercentPassesAndAnyMoreDoesNot)
{
    random.scripted = {0.1201};
    EXPECT_FALSE(tick());
    EXPECT_FALSE(stamp());
    random.scripted = {0.12, 0.3};
    EXPECT_TRUE(tick());
    EXPECT_TRUE(glitch().active());
    EXPECT_EQ(firedEvents(), std::vector<QString>{QStringLiteral("glitch")});
}

TEST_F(DoruAmbientEvents, ACallThatRefusesLeavesNoStampAndNoFiredEvent)
{
    // Facing left at the left edge the call is eligible and first; a bubble makes it refuse.
    stage().setDesktopCompanionProgress(0.2);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    stage().setDesktopPresenceMessage(QStringLiteral("Hello"));
    random.scripted = {0.05, 0.0};
    EXPECT_FALSE(tick());
    EXPECT_FALSE(call().calling());
    EXPECT_FALSE(stamp());
    EXPECT_TRUE(firedEvents().empty());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_call_skipped:bubble_present"));
}

// The vacuum plays as the pack's special event, which the window vacuum rides on; while it plays a
// second one is refused.
TEST_F(DoruAmbientEvents, TheVacuumFiresThePacksVacuumSpecialEventOnce)
{
    // Fourth of the five, each of weight 1.
    random.scripted = {0.05, 0.7};
    played.clear();
    EXPECT_TRUE(tick());
    EXPECT_EQ(firedEvents(), std::vector<QString>{QStringLiteral("vacuum_suck")});
    run(0.1);
    EXPECT_TRUE(autonomy().gates().vacuumSpecialEventIsActive());
    EXPECT_TRUE(playedClip(QStringLiteral("doru_vacuum_suck_A")));
    EXPECT_FALSE(autonomy().specialEvents().fireAmbientVacuum()) << "one vacuum at a time";
    ASSERT_TRUE(runUntil([&] { return !autonomy().gates().vacuumSpecialEventIsActive(); }, 30));
}

TEST_F(DoruAmbientEvents, TheFlagMustBeEnabled)
{
    setFlag(PlumoraFeatureAvailability::visibleDisabled);
    scriptAGlitch();
    EXPECT_FALSE(tick());
    EXPECT_FALSE(glitch().active());
    EXPECT_EQ(random.scripted.size(), 2u) << "nothing was drawn";
}

TEST_F(DoruAmbientEvents, RoamingsSpecialEventPickFiresOneGagThenTheOrdinaryEventWithinSixHours)
{
    const BehaviorCandidate pick{
        BehaviorArchetype::specialEvent, BehaviorPlace::inPlace,
        BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::specialEvent)};
    const auto dispatch = [&] {
        startTask(clock, testTasks.get(), QStringLiteral("pick"), [&](TaskContext context) -> QCoro::Task<> {
            co_await autonomy().choice().dispatch(context, pick, clock.now());
        });
    };
    scriptAGlitch();
    dispatch();
    EXPECT_TRUE(glitch().active()) << "the gag is the pick";
    EXPECT_EQ(firedEvents(), std::vector<QString>{QStringLiteral("glitch")});
    EXPECT_DOUBLE_EQ(stamp().value_or(0), nowSince1970());
    ASSERT_TRUE(runUntil([&] { return !glitch().active(); }, 30));

    run(3600);
    played.clear();
    dispatch();
    run(1);
    EXPECT_FALSE(glitch().active());
    EXPECT_EQ(firedEvents().size(), 1u) << "no second gag within six hours";
    EXPECT_TRUE(playedClip(QStringLiteral("doru_dancing_A_loop")) ||
                playedClip(QStringLiteral("doru_happy_A")) || playedClip(QStringLiteral("doru_waving_A")) ||
                playedClip(QStringLiteral("doru_siren_A")) ||
                playedClip(QStringLiteral("doru_vacuum_suck_A")))
        << "the ordinary special event played instead";
}

} // namespace
} // namespace plumora::testing

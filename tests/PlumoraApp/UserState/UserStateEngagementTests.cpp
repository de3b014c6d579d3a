#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

class Engagement : public ::testing::Test
{
protected:
    Engagement()
    {
        model.setProgressionPort(&progression);
        model.setEngagementSessions(&sessions);
        model.setGreetingHost(&greeting);
        setQuests(PlumoraFeatureAvailability::enabled);
    }

    void setQuests(PlumoraFeatureAvailability availability)
    {
        flags.quests = availability;
        model.setFeatureFlags(flags);
    }

    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel model{clock, *defaults, kAda};
    RecordingProgressionPort progression;
    ScriptedEngagementSessions sessions;
    RecordingGreetingHost greeting;
    PlumoraFeatureFlags flags;
};

TEST_F(Engagement, QuestsNotEnabledReadTheEmptyLedgerAndRollNothing)
{
    model.setMissionLedgerStateByUserKey({{kAda, Json{{"day", "2026-05-01"}}}});
    for (const auto availability :
         {PlumoraFeatureAvailability::visibleDisabled, PlumoraFeatureAvailability::off}) {
        setQuests(availability);
        EXPECT_EQ(model.resolvedMissionLedgerState(clock.now(), kUtc), Json::object());
        EXPECT_EQ(model.missionLedgerPresentationState(clock.now(), kUtc), Json::object());
    }
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), (Json{{"day", "2026-05-01"}}));
    EXPECT_EQ(progression.accountPushes, 0);
}

TEST_F(Engagement, TheFirstReadOfANewDayRollsReconcilesAndStoresTheLedger)
{
    model.setSelectedPackID(QString("moss-wisp"));
    model.setMissionLedgerStateByUserKey({{kAda, Json{{"day", "2026-05-02"}}}});
    const Json ledger = model.resolvedMissionLedgerState(clock.now(), kUtc);
    EXPECT_EQ(ledger, (Json{{"day", "2026-05-03"}, {"reconciledFor", "moss-wisp"}}));
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), ledger);
    EXPECT_EQ(model.accountV1StateModifiedAt(kAda), clock.now());
    EXPECT_GE(progression.accountPushes, 1);
}

TEST_F(Engagement, ThePresentationIsSettledWithoutTouchingTheStoredLedger)
{
    model.setMissionLedgerStateByUserKey({{kAda, Json{{"day", "2026-05-01"}}}});
    const Json shown = model.missionLedgerPresentationState(clock.now(), kUtc);
    EXPECT_EQ(shown, (Json{{"day", "2026-05-03"}, {"settled", true}}));
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), (Json{{"day", "2026-05-01"}}));
}

TEST_F(Engagement, AGuestReadsTheEmptyLedgerAndDefaultFood)
{
    model.setStateUserKey(std::nullopt);
    EXPECT_EQ(model.resolvedMissionLedgerState(clock.now(), kUtc), Json::object());
    EXPECT_EQ(model.missionLedgerPresentationState(clock.now(), kUtc), Json::object());
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::carrot), 12);
}

TEST_F(Engagement, AStoredZeroFoodCountIsZeroAndAMissingOneItsDefault)
{
    PlumoraInventoryLedgerState ledger;
    ledger.foodCounts = {{PlumoraInventoryFood::carrot, 0}};
    model.setInventoryLedgerStateByUserKey({{kAda, ledger}});
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::carrot), 0);
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::fish), 8);
}

struct WarmLineCase
{
    const char* name;
    qint64 care;
    bool voiceActive;
    const char* onboardingPhase;
    bool shown;
};

class WarmLine : public Engagement, public ::testing::WithParamInterface<WarmLineCase>
{
};

TEST_P(WarmLine, IsShownOnlyWhenNothingHoldsItBack)
{
    const WarmLineCase& row = GetParam();
    flags.emberStreak = PlumoraFeatureAvailability::enabled;
    model.setFeatureFlags(flags);
    model.updateCompanionCareState(model.activeProgressionCompanionID(),
                                   [&](auto& care) { care.care = row.care; });
    sessions.warmLine = EmberWarmLine::keptWarm;
    greeting.voiceActive = row.voiceActive;
    greeting.onboardingPhase = row.onboardingPhase;

    model.reconcileEngagementLifecycle(clock.now());
    EXPECT_EQ(sessions.emberReconciles, 1);
    EXPECT_EQ(greeting.responses.size(), row.shown ? 1u : 0u);
    EXPECT_EQ(sessions.warmLine.has_value(), !row.shown) << "a held line stays pending";
}

INSTANTIATE_TEST_SUITE_P(Cases, WarmLine,
                         ::testing::Values(WarmLineCase{"careBelowTwenty", 19, false, "completed", false},
                                           WarmLineCase{"careOfTwenty", 20, false, "completed", true},
                                           WarmLineCase{"voiceSessionRunning", 80, true, "completed", false},
                                           WarmLineCase{"onboardingRadialTour", 80, false, "radialTour",
                                                        false},
                                           WarmLineCase{"onboardingSkipped", 80, false, "skipped", true},
                                           WarmLineCase{"onboardingIdle", 80, false, "idle", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engagement, TheGreetingPrefersACozyReactionAndSpeaksTheLine)
{
    flags.emberStreak = PlumoraFeatureAvailability::enabled;
    model.setFeatureFlags(flags);
    greeting.supported = {CompanionReactionIntent::comfort, CompanionReactionIntent::cozy};
    sessions.warmLine = EmberWarmLine::resetToDayOne;
    model.reconcileEngagementLifecycle(clock.now());
    ASSERT_EQ(greeting.responses.size(), 1u);
    const auto& response = greeting.responses.front();
    EXPECT_EQ(response.intent, CompanionReactionIntent::cozy);
    EXPECT_EQ(response.emote, CompanionReactionCatalog::definition(CompanionReactionIntent::cozy).emote);
    EXPECT_EQ(response.status, "Pip is happy to see you");
    EXPECT_EQ(response.presenceMessage, "Every day with you is day one.");
    EXPECT_EQ(response.holdSeconds, 5.0);
    EXPECT_TRUE(response.dismissMenu);

    greeting.supported.clear();
    sessions.warmLine = EmberWarmLine::keptWarm;
    model.reconcileEngagementLifecycle(clock.now());
    EXPECT_EQ(greeting.responses.back().intent, CompanionReactionIntent::affection) << "the fallback";
    EXPECT_EQ(greeting.responses.back().presenceMessage, "I kept the ember warm while you were away.");
}

TEST_F(Engagement, WithTheEmberOffOnlyTheRevealsAreRebuilt)
{
    flags.emberStreak = PlumoraFeatureAvailability::off;
    flags.rewardRevealV2 = PlumoraFeatureAvailability::enabled;
    model.setFeatureFlags(flags);
    sessions.warmLine = EmberWarmLine::keptWarm;
    model.reconcileEngagementLifecycle(clock.now());
    EXPECT_EQ(sessions.emberReconciles, 0);
    EXPECT_TRUE(greeting.responses.empty());
    EXPECT_EQ(sessions.revealRebuilds, 1);
}

} // namespace
} // namespace plumora::testing

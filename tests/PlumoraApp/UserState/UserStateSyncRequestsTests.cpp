#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

#include <functional>

namespace plumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records each push asked for, and whether the change had already been stamped with the
// current time and written by then: a push that runs finds what it is meant to send.
class RecordingSyncRequests
{
public:
    RecordingSyncRequests(const UserStateModel& model, const VirtualClock& clock,
                          const UserDefaults& defaults)
        : m_model(model), m_clock(clock), m_defaults(defaults)
    {
    }

    void scheduleCompanionV1StateSyncIfNeeded(const QString& companionID)
    {
        const QString& user = *m_model.stateUserKey();
        const std::optional<Json> written = m_defaults.json(UserStateKeys::companionV1StateModifiedAt);
        const bool onDisk = written && written->contains(user.toStdString()) &&
                            written->at(user.toStdString()).contains(companionID.toStdString());
        record("companion " + companionID,
               onDisk && m_model.companionV1StateModifiedAt(user, companionID) == m_clock.now());
    }

    void scheduleAccountV1StateSyncIfNeeded()
    {
        const QString& user = *m_model.stateUserKey();
        const std::optional<Json> written = m_defaults.json(UserStateKeys::accountV1StateModifiedAt);
        const bool onDisk = written && written->contains(user.toStdString());
        record("account", onDisk && m_model.accountV1StateModifiedAt(user) == m_clock.now());
    }

    std::vector<QString> requests;
    bool everyRequestCameAfterItsStamp = true;

private:
    void record(const QString& request, bool stamped)
    {
        requests.push_back(request);
        everyRequestCameAfterItsStamp = everyRequestCameAfterItsStamp && stamped;
    }

    const UserStateModel& m_model;
    const VirtualClock& m_clock;
    const UserDefaults& m_defaults;
};

class UserStateSyncRequests : public ::testing::Test
{
protected:
    UserStateSyncRequests()
    {
        PlumoraFeatureFlags flags;
        flags.quests = PlumoraFeatureAvailability::enabled;
        model.setFeatureFlags(flags);
        QObject::connect(
            &model, &UserStateModel::companionStatePushWanted,
            [this](const QString& companionID) { sync.scheduleCompanionV1StateSyncIfNeeded(companionID); });
        QObject::connect(&model, &UserStateModel::accountStatePushWanted,
                         [this] { sync.scheduleAccountV1StateSyncIfNeeded(); });
    }

    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel model{{.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda}};
    RecordingSyncRequests sync{model, clock, *defaults};
};

using Step = std::function<void(UserStateModel&, VirtualClock&)>;

void rollTheLedgerOverToday(UserStateModel& model, VirtualClock& clock)
{
    model.refreshMissionLedgerStateIfNeeded(clock.now(), kUtc);
}

void addAnApple(UserStateModel& model, VirtualClock&)
{
    model.updateInventoryLedgerState(
        [](PlumoraInventoryLedgerState& ledger) { ++ledger.foodCounts[PlumoraInventoryFood::apple]; });
}

void claimTheFirstDailyMission(UserStateModel& model, VirtualClock& clock)
{
    model.updateMissionLedgerState(clock.now(), kUtc, [](PlumoraMissionLedgerState& ledger) {
        ledger.dailyMissionSet->missions.front().claimed = true;
    });
}

struct TriggerCase
{
    const char* what;
    Step before;
    Step change;
    QString expected;
};

TEST_F(UserStateSyncRequests, EachStoredChangeAsksOnceForItsPush)
{
    const Step nothing = [](UserStateModel&, VirtualClock&) {};
    const Step nextDay = [](UserStateModel& model, VirtualClock& clock) {
        rollTheLedgerOverToday(model, clock);
        clock.advance(std::chrono::hours(24));
    };
    // clang-format off
    const TriggerCase cases[] = {
        {"progression", nothing,
         [](UserStateModel& model, VirtualClock&) {
             model.updateCompanionProgressionState("moss-wisp", [](auto& progression) { progression.totalXP = 4; });
         }, "companion moss-wisp"},
        {"care", nothing,
         [](UserStateModel& model, VirtualClock&) {
             model.updateCompanionCareState("ember-fox", [](auto& care) { care.care = 35; });
         }, "companion ember-fox"},
        {"inventory", nothing,
         [](UserStateModel& model, VirtualClock&) {
             model.updateInventoryState("moss-wisp", [](auto& inventory) { inventory.equippedAccessoryIDs.insert("scarf"); });
         }, "companion moss-wisp"},
        {"food counts of the inventory ledger", nothing, addAnApple, "account"},
        {"mission ledger", rollTheLedgerOverToday, claimTheFirstDailyMission, "account"},
        {"the day's roll-over", nextDay, rollTheLedgerOverToday, "account"},
        {"the roll-over when the ledger is handed out", nextDay,
         [](UserStateModel& model, VirtualClock& clock) { model.resolvedMissionLedgerState(clock.now(), kUtc); },
         "account"},
    };
    // clang-format on
    for (const TriggerCase& row : cases) {
        SCOPED_TRACE(row.what);
        row.before(model, clock);
        sync.requests.clear();
        row.change(model, clock);
        EXPECT_THAT(sync.requests, ElementsAre(row.expected));
        EXPECT_TRUE(sync.everyRequestCameAfterItsStamp);
    }
}

TEST_F(UserStateSyncRequests, AnUpdateThatChangesNothingAsksNothing)
{
    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
    addAnApple(model, clock);
    rollTheLedgerOverToday(model, clock);
    sync.requests.clear();

    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
    model.updateCompanionProgressionState("moss-wisp", [](auto&) {});
    model.updateInventoryState("moss-wisp", [](auto&) {});
    model.updateInventoryLedgerState([](PlumoraInventoryLedgerState&) {});
    model.updateMissionLedgerState(clock.now(), kUtc, [](PlumoraMissionLedgerState&) {});
    rollTheLedgerOverToday(model, clock);

    EXPECT_THAT(sync.requests, IsEmpty());
}

TEST_F(UserStateSyncRequests, AGuestAsksNothing)
{
    model.setStateUserKey(std::nullopt);

    model.updateCompanionCareState("moss-wisp", [](auto& care) { care.care = 35; });
    model.updateCompanionProgressionState("moss-wisp", [](auto& progression) { progression.totalXP = 4; });
    model.updateInventoryState("moss-wisp",
                               [](auto& inventory) { inventory.equippedAccessoryIDs.insert("scarf"); });
    addAnApple(model, clock);
    claimTheFirstDailyMission(model, clock);
    rollTheLedgerOverToday(model, clock);
    model.resolvedMissionLedgerState(clock.now(), kUtc);

    EXPECT_THAT(sync.requests, IsEmpty());
}

// Adopting the backend's records writes the maps directly; pushing them back would be an echo.
TEST_F(UserStateSyncRequests, WritingTheMapsDirectlyAsksNothing)
{
    PlumoraCompanionCareState care;
    care.care = 12;
    PlumoraCompanionProgressionState progression;
    progression.totalXP = 40;
    PlumoraCompanionInventoryState inventory;
    inventory.equippedAccessoryIDs = {"scarf"};
    PlumoraInventoryLedgerState ledger = PlumoraInventoryLedgerState::defaultLedger();
    ledger.foodCounts[PlumoraInventoryFood::cake] = 9;
    PlumoraMissionLedgerState missions;
    missions.tutorialSeedVersion = 3;

    model.setCareStateByUserKey({{kAda, {{"moss-wisp", care}}}});
    model.setProgressionStateByUserKey({{kAda, {{"moss-wisp", progression}}}});
    model.setInventoryStateByUserKey({{kAda, {{"moss-wisp", inventory}}}});
    model.setInventoryLedgerStateByUserKey({{kAda, ledger}});
    model.setMissionLedgerStateByUserKey({{kAda, missions}});
    model.markCompanionV1StateModified(kAda, "moss-wisp", clock.now());
    model.markAccountV1StateModified(kAda, clock.now());

    EXPECT_THAT(sync.requests, IsEmpty());
}

} // namespace
} // namespace plumora::testing

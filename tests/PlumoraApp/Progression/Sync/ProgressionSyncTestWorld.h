#pragma once

#include "FakeProgressionSyncService.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Rewards/RewardsTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {

inline const QString kPebble = QStringLiteral("pebble");
inline const QString kZuva = QStringLiteral("zuva");

// The care-decay ticks the sync asks for before it compares.
struct RecordedCareTicks : BootstrapCare
{
    void startCareDecayLoop() override {}
    void tickCareDecay(const QDateTime& now) override { ticks.push_back(now); }
    std::vector<QDateTime> ticks;
};

// The sync part over the reward sessions, the per-user state and a fake backend, Ada signed in,
// every engagement flag off until a test enables it; the per-user state asks it for pushes as
// the program's composition makes it.
class ProgressionSyncTest : public VirtualClockTest
{
protected:
    ProgressionSyncTest()
    {
        QObject::connect(&world.userState, &UserStateModel::companionStatePushWanted, &sync,
                         &ProgressionSync::scheduleCompanionV1StateSyncIfNeeded);
        QObject::connect(&world.userState, &UserStateModel::accountStatePushWanted, &sync,
                         &ProgressionSync::scheduleAccountV1StateSyncIfNeeded);
    }

    // Sign-out as the account does it: the key goes, then every sync task is cancelled.
    void signOut()
    {
        world.signIn(std::nullopt);
        sync.cancelV1ProgressionSyncTasks();
    }

    // A companion stored as a sync test wants it, without the update operations' stamps and pushes.
    void storeCompanion(const QString& companionID, qint64 level, std::optional<QDateTime> stamp,
                        const QString& userKey = kAda)
    {
        UserStateModel::ProgressionStateByUserKey progression = world.userState.progressionStateByUserKey();
        progression[userKey][companionID] = progressionAt(level);
        world.userState.setProgressionStateByUserKey(progression);
        if (stamp)
            world.userState.markCompanionV1StateModified(userKey, companionID, *stamp);
    }
    void storeAccount(const PlumoraLocalAccountV1State& state, std::optional<QDateTime> stamp,
                      const QString& userKey = kAda)
    {
        UserStateModel::MissionLedgerStateByUserKey missions = world.userState.missionLedgerStateByUserKey();
        missions[userKey] = state.missionLedger;
        world.userState.setMissionLedgerStateByUserKey(missions);
        UserStateModel::InventoryLedgerStateByUserKey ledgers =
            world.userState.inventoryLedgerStateByUserKey();
        ledgers[userKey] = state.inventoryLedger;
        world.userState.setInventoryLedgerStateByUserKey(ledgers);
        if (stamp)
            world.userState.markAccountV1StateModified(userKey, *stamp);
    }

    static PlumoraCompanionProgressionState progressionAt(qint64 level)
    {
        PlumoraCompanionProgressionState progression;
        if (level > 1) {
            progression.level = level;
            progression.totalXP = 100 * level;
            progression.xpToNextLevel = PlumoraCompanionProgressionState::requiredXP(level);
        }
        return progression;
    }
    PlumoraSyncedCompanionV1State remoteCompanion(const QString& companionID, qint64 level,
                                                  const QDateTime& updatedAt) const
    {
        PlumoraSyncedCompanionV1State remote{
            .companionID = companionID, .progression = progressionAt(level), .updatedAt = updatedAt};
        remote.care.care = 90;
        remote.inventory.equippedAccessoryIDs = {QStringLiteral("sun-hat")};
        return remote;
    }
    // An account that differs from the starting one.
    static PlumoraLocalAccountV1State meaningfulAccount(qint64 apples = 9)
    {
        PlumoraLocalAccountV1State account;
        account.missionLedger.tutorialSeedVersion = PlumoraMissionLedgerState::currentTutorialSeedVersion;
        account.inventoryLedger.foodCounts[PlumoraInventoryFood::apple] = apples;
        return account;
    }

    void synchronize() { sync.synchronizeV1ProgressionStateForCurrentProfile(); }
    std::optional<QDateTime> companionStamp(const QString& companionID, const QString& userKey = kAda) const
    {
        return world.userState.companionV1StateModifiedAt(userKey, companionID);
    }
    std::optional<QDateTime> accountStamp(const QString& userKey = kAda) const
    {
        return world.userState.accountV1StateModifiedAt(userKey);
    }
    // The journal's sync failures.
    std::vector<RecordedDiagnostics::Event> syncErrors() const
    {
        std::vector<RecordedDiagnostics::Event> errors;
        for (const RecordedDiagnostics::Event& event : world.journal.events)
            if (event.message == ProgressionSync::errorMessage)
                errors.push_back(event);
        return errors;
    }

    // The journal's notes of pushes a cancellation dropped in their quiet period.
    std::vector<DiagnosticsMetadata> droppedPushes() const
    {
        std::vector<DiagnosticsMetadata> dropped;
        for (const RecordedDiagnostics::Event& event : world.journal.events)
            if (event.message == QStringLiteral("v1_progression_pushes_dropped"))
                dropped.push_back(event.metadata);
        return dropped;
    }

    RewardsTestWorld world{clock};
    FakeProgressionSyncService service{clock};
    RecordedCareTicks care;
    ProgressionSync sync{ProgressionSync::Parts{.clock = clock,
                                                .service = service,
                                                .userState = world.userState,
                                                .settings = world.settings,
                                                .ember = *world.ember,
                                                .collection = *world.collection,
                                                .grants = *world.grants,
                                                .care = care,
                                                .diagnostics = &world.diagnostics}};
    // The local state as the sync reads it.
    ProgressionSyncLocalRecords records{{.clock = clock, .userState = world.userState}};
};

} // namespace plumora::testing

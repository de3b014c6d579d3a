#include "PlumoraServices/Backend/BackendError.h"
#include "ProgressionSyncTestWorld.h"

namespace plumora::testing {
namespace {

using SyncError = SupabaseV1ProgressionSyncService::ServiceError;

class Pushes : public ProgressionSyncTest
{
protected:
    void raiseLevel(const QString& companionID, qint64 level)
    {
        world.userState.updateCompanionProgressionState(
            companionID, [level](auto& progression) { progression.level = level; });
    }
    void setCare(const QString& companionID, qint64 value)
    {
        world.userState.updateCompanionCareState(companionID, [value](auto& care) { care.care = value; });
    }
};

// --- Debounce

TEST_F(Pushes, TwoChangesInABurstEndInOnePushAfterTheSecondCarryingBoth)
{
    raiseLevel(kPebble, 3);
    advanceSeconds(0.2);
    setCare(kPebble, 85);

    advance(ProgressionSync::pushDebounce - std::chrono::milliseconds(1));
    EXPECT_TRUE(service.companionUpserts.empty());
    advance(std::chrono::milliseconds(1));

    ASSERT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.companionUpserts[0].progression.level, 3);
    EXPECT_EQ(service.companionUpserts[0].care.care, 85);
    EXPECT_TRUE(sync.companionPushTaskKeys().empty());
    advanceSeconds(5);
    EXPECT_EQ(service.companionUpserts.size(), 1u);
}

TEST_F(Pushes, EachCompanionAndTheAccountHaveTheirOwnPush)
{
    raiseLevel(kPebble, 3);
    raiseLevel(kZuva, 2);
    world.userState.updateInventoryLedgerState(
        [](auto& ledger) { ledger.foodCounts[PlumoraInventoryFood::cake] = 4; });
    EXPECT_EQ(sync.companionPushTaskKeys(), (std::vector<QString>{kAda + "|" + kPebble, kAda + "|" + kZuva}));
    EXPECT_EQ(sync.accountPushTaskKeys(), std::vector{kAda});

    advance(ProgressionSync::pushDebounce);

    ASSERT_EQ(service.companionUpserts.size(), 2u);
    EXPECT_EQ(service.companionUpserts[0].companionID, kPebble);
    EXPECT_EQ(service.companionUpserts[1].companionID, kZuva);
    ASSERT_EQ(service.accountUpserts.size(), 1u);
    EXPECT_EQ(service.accountUpserts[0].inventoryLedger.foodCounts.at(PlumoraInventoryFood::cake), 4);
}

TEST_F(Pushes, SigningOutWithinTheQuietPeriodSendsNothing)
{
    raiseLevel(kPebble, 3);
    world.userState.updateInventoryLedgerState(
        [](auto& ledger) { ledger.foodCounts[PlumoraInventoryFood::cake] = 4; });
    advanceSeconds(0.3);

    signOut();
    advanceSeconds(5);

    EXPECT_TRUE(service.companionUpserts.empty());
    EXPECT_TRUE(service.accountUpserts.empty());
    EXPECT_TRUE(sync.companionPushTaskKeys().empty());
    EXPECT_EQ(droppedPushes(),
              (std::vector<DiagnosticsMetadata>{{{"companion_pushes", "1"}, {"account_pushes", "1"}}}));
}

TEST_F(Pushes, AChangeWhosePushSignOutCancelledIsSentByTheNextSync)
{
    raiseLevel(kPebble, 3);
    signOut();
    advanceSeconds(5);
    ASSERT_TRUE(service.companionUpserts.empty());

    world.signIn(kAda);
    synchronize();

    ASSERT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.companionUpserts[0].progression.level, 3);
}

TEST_F(Pushes, AnotherUserWithinTheQuietPeriodGetsNothingSent)
{
    raiseLevel(kPebble, 3);
    // The key changes without a cancellation: the waiting push finds it changed.
    world.signIn(kBo);
    advanceSeconds(5);
    EXPECT_TRUE(service.companionUpserts.empty());
}

TEST_F(Pushes, AGuestAsksForNothing)
{
    world.signIn(std::nullopt);
    sync.scheduleCompanionV1StateSyncIfNeeded(kPebble);
    sync.scheduleAccountV1StateSyncIfNeeded();
    EXPECT_TRUE(sync.companionPushTaskKeys().empty());
    EXPECT_TRUE(sync.accountPushTaskKeys().empty());
}

TEST_F(Pushes, StateBackAtTheStartIsNeverSentAndKeepsItsStamp)
{
    setCare(kPebble, 80);
    advanceSeconds(0.1);
    setCare(kPebble, PlumoraCompanionCareState::v1StartingState().care);
    const std::optional<QDateTime> stamped = companionStamp(kPebble);
    ASSERT_TRUE(stamped);

    advanceSeconds(5);

    EXPECT_TRUE(service.companionUpserts.empty());
    EXPECT_EQ(companionStamp(kPebble), stamped);
}

TEST_F(Pushes, AChangeWhileAPushIsOnItsWaySendsTheNewerStateAfterTheQuietPeriod)
{
    service.latency = seconds(1);
    raiseLevel(kPebble, 3);
    advance(ProgressionSync::pushDebounce);
    ASSERT_EQ(service.companionUpserts.size(), 1u);

    advanceSeconds(0.15);
    raiseLevel(kPebble, 4);
    advance(ProgressionSync::pushDebounce - std::chrono::milliseconds(1));
    EXPECT_EQ(service.companionUpserts.size(), 1u);
    advance(std::chrono::milliseconds(1));
    ASSERT_EQ(service.companionUpserts.size(), 2u);
    EXPECT_EQ(service.companionUpserts[1].progression.level, 4);

    // The superseded push still stamps its answer; the newer one follows.
    advanceSeconds(0.5);
    EXPECT_EQ(service.rows.companions.at(kPebble).progression.level, 3);
    EXPECT_EQ(companionStamp(kPebble), service.rows.companions.at(kPebble).updatedAt);
    advanceSeconds(2);
    EXPECT_EQ(service.rows.companions.at(kPebble).progression.level, 4);
    EXPECT_EQ(companionStamp(kPebble), service.rows.companions.at(kPebble).updatedAt);
    EXPECT_TRUE(sync.companionPushTaskKeys().empty());
}

// --- Answers

TEST_F(Pushes, TheAnsweredTimeBecomesTheStampSoTheNextPassDoesNothing)
{
    service.backendClockOffset = std::chrono::milliseconds(-2500);
    raiseLevel(kPebble, 3);
    world.userState.updateInventoryLedgerState(
        [](auto& ledger) { ledger.foodCounts[PlumoraInventoryFood::cake] = 4; });
    advance(ProgressionSync::pushDebounce);
    EXPECT_EQ(companionStamp(kPebble), service.backendNow());
    EXPECT_EQ(accountStamp(), service.backendNow());

    advanceSeconds(30);
    synchronize();

    EXPECT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.accountUpserts.size(), 1u);
}

TEST_F(Pushes, TheAnswerOfAPushThatEndsAfterSignOutIsDropped)
{
    service.latency = seconds(1);
    raiseLevel(kPebble, 3);
    const std::optional<QDateTime> localStamp = companionStamp(kPebble);
    advance(ProgressionSync::pushDebounce);
    ASSERT_EQ(service.companionUpserts.size(), 1u);

    signOut();
    advanceSeconds(2);

    // The push was not interrupted: the backend has the state, and nothing was stamped for it.
    EXPECT_EQ(service.rows.companions.at(kPebble).progression.level, 3);
    EXPECT_EQ(companionStamp(kPebble), localStamp);
    EXPECT_TRUE(droppedPushes().empty()) << "a push on its way was noted as dropped";
}

// --- Failures

TEST_F(Pushes, ATimedOutPushIsRecordedOnceAndKeepsTheLocalStamp)
{
    service.nextCompanionFailure = FakeProgressionSyncService::timedOut();
    raiseLevel(kPebble, 3);
    const std::optional<QDateTime> localStamp = companionStamp(kPebble);
    advance(ProgressionSync::pushDebounce);

    const std::vector<RecordedDiagnostics::Event> errors = syncErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, ProgressionSync::pushCompanionCategory);
    EXPECT_EQ(
        errors[0].metadata,
        (DiagnosticsMetadata{{"error", "Sync companion V1 state timed out while waiting for Supabase."}}));
    EXPECT_EQ(companionStamp(kPebble), localStamp);

    // The next change sends the state again.
    raiseLevel(kPebble, 4);
    advance(ProgressionSync::pushDebounce);
    EXPECT_EQ(service.rows.companions.at(kPebble).progression.level, 4);
    EXPECT_EQ(syncErrors().size(), 1u);
}

TEST_F(Pushes, AFailedAccountPushIsRecordedUnderItsOwnCategory)
{
    service.nextAccountFailure = std::make_exception_ptr(BackendError(
        BackendErrorKind::serverFailure, "POST", QStringLiteral("/rest/v1/user_account_v1_state"), 500, {},
        QStringLiteral("database is resting")));
    world.userState.updateInventoryLedgerState(
        [](auto& ledger) { ledger.foodCounts[PlumoraInventoryFood::cake] = 4; });
    advance(ProgressionSync::pushDebounce);

    const std::vector<RecordedDiagnostics::Event> errors = syncErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, ProgressionSync::pushAccountCategory);
    EXPECT_TRUE(errors[0].metadata.at("error").contains("database is resting"));
}

struct FailureRow
{
    const char* name;
    std::exception_ptr (*error)();
    bool recorded;
};

void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

const FailureRow kLoadFailures[] = {
    {"TimeOutIsRecorded", [] { return FakeProgressionSyncService::timedOut(); }, true},
    {"NetworkFailureIsRecorded",
     [] {
         return std::make_exception_ptr(BackendError(BackendErrorKind::network, "GET",
                                                     QStringLiteral("/rest/v1/user_companion_v1_state"),
                                                     std::nullopt, {}, {}));
     },
     true},
    {"MissingSchemaIsSilent", [] { return std::make_exception_ptr(SyncError::progressionSchemaMissing()); },
     false},
    {"MissingUserIsSilent", [] { return std::make_exception_ptr(SyncError::missingAuthenticatedUser()); },
     false},
    {"MissingConfigurationIsSilent",
     [] { return std::make_exception_ptr(SyncError::missingConfiguration()); }, false},
};

class LoadFailure : public ProgressionSyncTest, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(LoadFailure, LeavesLocalStateAsItWas)
{
    storeCompanion(kPebble, 4, clock.now());
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 9, clock.now().addDays(1));
    service.nextLoadFailure = GetParam().error();

    synchronize();

    EXPECT_EQ(syncErrors().size(), GetParam().recorded ? 1u : 0u);
    if (GetParam().recorded) {
        EXPECT_EQ(syncErrors()[0].category, ProgressionSync::loadCategory);
    }
    EXPECT_EQ(records.localCompanionState(kAda, kPebble).progression.level, 4);
    EXPECT_TRUE(service.companionUpserts.empty());
}

INSTANTIATE_TEST_SUITE_P(Errors, LoadFailure, ::testing::ValuesIn(kLoadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pushes, APushToABackendWithoutTheTablesIsSilent)
{
    service.nextCompanionFailure = std::make_exception_ptr(SyncError::progressionSchemaMissing());
    raiseLevel(kPebble, 3);
    advance(ProgressionSync::pushDebounce);
    EXPECT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_TRUE(syncErrors().empty());
}

} // namespace
} // namespace plumora::testing

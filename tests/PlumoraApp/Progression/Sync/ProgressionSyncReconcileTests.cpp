#include "ProgressionSyncTestWorld.h"

namespace plumora::testing {
namespace {

// --- The decision for one companion or the account

enum class RemoteSide { absent, later, earlier, equal };
enum class Outcome { push, adopt, nothing };

struct DecisionRow
{
    const char* name;
    RemoteSide remote;
    bool localMeaningful;
    Outcome expected;
};

const DecisionRow kDecisionRows[] = {
    {"NoRemoteRecordPushesMeaningfulState", RemoteSide::absent, true, Outcome::push},
    {"NoRemoteRecordAndStartingStateDoNothing", RemoteSide::absent, false, Outcome::nothing},
    {"LaterRemoteRecordIsAdoptedOverProgress", RemoteSide::later, true, Outcome::adopt},
    {"LaterRemoteRecordIsAdoptedOverStartingState", RemoteSide::later, false, Outcome::adopt},
    {"LaterLocalProgressIsPushed", RemoteSide::earlier, true, Outcome::push},
    {"LaterLocalReturnToStartingStateSendsNothing", RemoteSide::earlier, false, Outcome::nothing},
    {"EqualTimesWithProgressDoNothing", RemoteSide::equal, true, Outcome::nothing},
    {"EqualTimesWithStartingStateDoNothing", RemoteSide::equal, false, Outcome::nothing},
};

void PrintTo(const DecisionRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReconcileDecision : public ProgressionSyncTest, public ::testing::WithParamInterface<DecisionRow>
{
protected:
    QDateTime localTime() const { return clock.now().addSecs(-600); }
    std::optional<QDateTime> remoteTime() const
    {
        switch (GetParam().remote) {
        case RemoteSide::absent:
            return std::nullopt;
        case RemoteSide::later:
            return localTime().addMSecs(1);
        case RemoteSide::earlier:
            return localTime().addMSecs(-1);
        case RemoteSide::equal:
            return localTime();
        }
        return std::nullopt;
    }
};

TEST_P(ReconcileDecision, Companion)
{
    const DecisionRow& row = GetParam();
    // A starting-state entry keeps the companion among the local ones.
    storeCompanion(kPebble, row.localMeaningful ? 4 : 1, localTime());
    if (const std::optional<QDateTime> time = remoteTime())
        service.rows.companions[kPebble] = remoteCompanion(kPebble, 7, *time);
    const PlumoraLocalCompanionV1State before = records.localCompanionState(kAda, kPebble);

    synchronize();

    const PlumoraLocalCompanionV1State after = records.localCompanionState(kAda, kPebble);
    switch (row.expected) {
    case Outcome::push:
        ASSERT_EQ(service.companionUpserts.size(), 1u);
        EXPECT_EQ(service.companionUpserts[0].progression, before.progression);
        EXPECT_EQ(service.companionUpserts[0].updatedAt, localTime());
        EXPECT_EQ(companionStamp(kPebble), service.rows.companions.at(kPebble).updatedAt);
        break;
    case Outcome::adopt: {
        const PlumoraSyncedCompanionV1State& remote = service.rows.companions.at(kPebble);
        EXPECT_TRUE(service.companionUpserts.empty());
        EXPECT_EQ(after, (PlumoraLocalCompanionV1State{remote.progression, remote.care, remote.inventory}));
        EXPECT_EQ(companionStamp(kPebble), remote.updatedAt);
        break;
    }
    case Outcome::nothing:
        EXPECT_TRUE(service.companionUpserts.empty());
        EXPECT_EQ(after, before);
        EXPECT_EQ(companionStamp(kPebble), localTime());
        break;
    }
}

TEST_P(ReconcileDecision, Account)
{
    const DecisionRow& row = GetParam();
    const PlumoraLocalAccountV1State local =
        row.localMeaningful ? meaningfulAccount() : PlumoraLocalAccountV1State{};
    storeAccount(local, localTime());
    if (const std::optional<QDateTime> time = remoteTime())
        service.rows.account =
            PlumoraSyncedAccountV1State{.missionLedger = meaningfulAccount(2).missionLedger,
                                        .inventoryLedger = meaningfulAccount(2).inventoryLedger,
                                        .updatedAt = *time};

    synchronize();

    switch (row.expected) {
    case Outcome::push:
        ASSERT_EQ(service.accountUpserts.size(), 1u);
        EXPECT_EQ(service.accountUpserts[0].inventoryLedger, local.inventoryLedger);
        EXPECT_EQ(accountStamp(), service.rows.account->updatedAt);
        break;
    case Outcome::adopt:
        EXPECT_TRUE(service.accountUpserts.empty());
        EXPECT_EQ(records.localAccountState(kAda),
                  (PlumoraLocalAccountV1State{service.rows.account->missionLedger,
                                              service.rows.account->inventoryLedger}));
        EXPECT_EQ(accountStamp(), service.rows.account->updatedAt);
        break;
    case Outcome::nothing:
        EXPECT_TRUE(service.accountUpserts.empty());
        EXPECT_EQ(records.localAccountState(kAda), local);
        EXPECT_EQ(accountStamp(), localTime());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ReconcileDecision, ::testing::ValuesIn(kDecisionRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Whole passes

using Reconcile = ProgressionSyncTest;

TEST_F(Reconcile, ANewDeviceAdoptsEveryRemoteRecordAndPushesNothing)
{
    const QDateTime yesterday = clock.now().addDays(-1);
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 5, yesterday);
    service.rows.companions[kZuva] = remoteCompanion(kZuva, 2, yesterday.addSecs(30));
    service.rows.account = PlumoraSyncedAccountV1State{.missionLedger = meaningfulAccount().missionLedger,
                                                       .inventoryLedger = meaningfulAccount().inventoryLedger,
                                                       .updatedAt = yesterday};

    synchronize();

    EXPECT_TRUE(service.companionUpserts.empty());
    EXPECT_TRUE(service.accountUpserts.empty());
    EXPECT_EQ(records.companionStateIDs(kAda), (std::vector<QString>{kPebble, kZuva}));
    EXPECT_EQ(records.localCompanionState(kAda, kZuva).progression.level, 2);
    EXPECT_EQ(companionStamp(kZuva), yesterday.addSecs(30));
    EXPECT_EQ(records.localAccountState(kAda), meaningfulAccount());
    EXPECT_EQ(accountStamp(), yesterday);

    // What was adopted is on disk: a relaunch reads it back.
    UserStateModel relaunched{{.clock = clock, .defaults = *world.defaults, .initialStateUserKey = kAda}};
    EXPECT_EQ(relaunched.companionProgressionState(kPebble).level, 5);
    EXPECT_EQ(relaunched.inventoryState(kPebble).equippedAccessoryIDs, std::set{QStringLiteral("sun-hat")});
    EXPECT_EQ(relaunched.companionV1StateModifiedAt(kAda, kPebble), yesterday);
    EXPECT_EQ(relaunched.inventoryFoodQuantity(PlumoraInventoryFood::apple), 9);
}

TEST_F(Reconcile, ProgressNeverStampedIsStampedAtTheStartAndWinsOverAnOlderRecord)
{
    storeCompanion(kPebble, 6, std::nullopt);
    // A companion still at its starting state stays unstamped.
    storeCompanion(kZuva, 1, std::nullopt);
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 3, clock.now().addDays(-2));
    const QDateTime syncStart = clock.now();

    synchronize();

    ASSERT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.companionUpserts[0].progression.level, 6);
    EXPECT_EQ(service.companionUpserts[0].updatedAt, syncStart);
    EXPECT_EQ(service.rows.companions.at(kPebble).progression.level, 6);
    EXPECT_EQ(companionStamp(kZuva), std::nullopt);
}

TEST_F(Reconcile, TheCareDecaysUpToTheSyncStartBeforeAnythingIsCompared)
{
    synchronize();
    EXPECT_EQ(care.ticks, std::vector{clock.now()});
}

TEST_F(Reconcile, ACompanionOnlyTheBackendKnowsBecomesOneOfTheUsersCompanions)
{
    storeCompanion(kZuva, 3, clock.now());
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 2, clock.now().addSecs(-5));

    synchronize();

    EXPECT_EQ(records.companionStateIDs(kAda), (std::vector<QString>{kPebble, kZuva}));
    // The remote record was adopted; the local one had no remote record and was sent.
    ASSERT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.companionUpserts[0].companionID, kZuva);
}

TEST_F(Reconcile, AnotherUsersStateIsLeftAlone)
{
    storeCompanion(kPebble, 8, clock.now(), kBo);
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 2, clock.now().addSecs(60));

    synchronize();

    EXPECT_EQ(records.localCompanionState(kBo, kPebble).progression.level, 8);
    EXPECT_EQ(records.localCompanionState(kAda, kPebble).progression.level, 2);
}

TEST_F(Reconcile, APushedStateReloadedAfterARelaunchComparesEqual)
{
    // Odd milliseconds, and a backend clock ahead of this machine's.
    clock.advance(std::chrono::milliseconds(987));
    service.backendClockOffset = std::chrono::milliseconds(4321);
    storeCompanion(kPebble, 4, clock.now());
    storeAccount(meaningfulAccount(), clock.now());
    synchronize();
    ASSERT_EQ(service.companionUpserts.size(), 1u);
    ASSERT_EQ(service.accountUpserts.size(), 1u);
    world.defaults->flush();

    // The stamps went through the defaults' seconds since 2001 and back.
    UserStateModel relaunched{{.clock = clock, .defaults = *world.defaults, .initialStateUserKey = kAda}};
    EXPECT_EQ(relaunched.companionV1StateModifiedAt(kAda, kPebble),
              service.rows.companions.at(kPebble).updatedAt);
    EXPECT_EQ(relaunched.accountV1StateModifiedAt(kAda), service.rows.account->updatedAt);

    advanceSeconds(60);
    synchronize();
    EXPECT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.accountUpserts.size(), 1u);
    EXPECT_EQ(records.localCompanionState(kAda, kPebble).progression.level, 4);
}

// --- Cancellation and the current user

TEST_F(Reconcile, AGuestRequestOnlyCancels)
{
    world.userState.updateCompanionProgressionState(kPebble,
                                                    [](auto& progression) { progression.level = 3; });
    ASSERT_EQ(sync.companionPushTaskKeys().size(), 1u);
    world.signIn(std::nullopt);

    synchronize();
    advanceSeconds(5);

    EXPECT_EQ(service.loadsStarted, 0);
    EXPECT_TRUE(service.companionUpserts.empty());
    EXPECT_TRUE(sync.companionPushTaskKeys().empty());
    EXPECT_TRUE(care.ticks.empty());
}

TEST_F(Reconcile, SigningOutDuringTheLoadStopsThePass)
{
    service.latency = seconds(1);
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 5, clock.now().addDays(-1));
    synchronize();
    advanceSeconds(0.5);

    signOut();
    advanceSeconds(5);

    EXPECT_EQ(service.loadsAnswered, 0);
    EXPECT_TRUE(records.companionStateIDs(kAda).empty());
    EXPECT_FALSE(sync.initialSyncRunning());
}

TEST_F(Reconcile, AnotherUserSigningInDuringTheLoadGetsNothingOfTheFirst)
{
    service.latency = seconds(1);
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 5, clock.now().addDays(-1));
    synchronize();
    // The key changes without a cancellation: the pass's own check stops it.
    world.signIn(kBo);
    advanceSeconds(2);

    EXPECT_EQ(service.loadsAnswered, 1);
    EXPECT_TRUE(records.companionStateIDs(kAda).empty());
    EXPECT_TRUE(records.companionStateIDs(kBo).empty());
}

TEST_F(Reconcile, TwoQuickRequestsLeaveOnePass)
{
    service.latency = seconds(1);
    storeCompanion(kPebble, 4, clock.now());
    storeAccount(meaningfulAccount(), clock.now());

    synchronize();
    advanceSeconds(0.1);
    synchronize();
    advanceSeconds(10);

    EXPECT_EQ(service.loadsStarted, 2);
    EXPECT_EQ(service.loadsAnswered, 1);
    EXPECT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.accountUpserts.size(), 1u);
}

TEST_F(Reconcile, ARequestAfterTheLoadStopsTheEarlierPassAtItsNextCheckPoint)
{
    service.latency = seconds(1);
    storeCompanion(kPebble, 4, clock.now());
    storeAccount(meaningfulAccount(), clock.now());
    synchronize();
    // The load has answered; the companion's push is on its way.
    advanceSeconds(1.5);
    ASSERT_EQ(service.companionUpserts.size(), 1u);

    synchronize();
    advanceSeconds(10);

    // The push already sent finished and stamped; the first pass never reached the account, the
    // second pass found the companion settled and pushed the account once.
    EXPECT_EQ(companionStamp(kPebble), service.rows.companions.at(kPebble).updatedAt);
    EXPECT_EQ(service.companionUpserts.size(), 1u);
    EXPECT_EQ(service.accountUpserts.size(), 1u);
}

// Whoever settles the user's records waits for this: a settle before it would stamp this
// machine's records newer than the backend's, and the pass would overwrite the backend's.
TEST_F(Reconcile, TheAccountCountsAsReconciledOnlyOnceItsPassHasEnded)
{
    service.latency = seconds(1);
    service.rows.companions[kPebble] = remoteCompanion(kPebble, 5, clock.now().addDays(-1));
    QStringList reconciled;
    QObject::connect(&sync, &ProgressionSync::reconciled,
                     [&](const QString& key) { reconciled.append(key); });

    EXPECT_FALSE(sync.hasReconciled(kAda)) << "before any sync";
    synchronize();
    advanceSeconds(0.5);
    EXPECT_FALSE(sync.hasReconciled(kAda)) << "while the load runs";
    advanceSeconds(5);
    EXPECT_TRUE(sync.hasReconciled(kAda));
    EXPECT_EQ(reconciled, QStringList{kAda});
    EXPECT_FALSE(sync.hasReconciled(kBo));

    signOut();
    EXPECT_FALSE(sync.hasReconciled(kAda)) << "after the sign-out";
}

TEST_F(Reconcile, AFailedLoadEndsThePassToo)
{
    service.nextLoadFailure = std::make_exception_ptr(std::runtime_error("offline"));
    synchronize();
    advanceSeconds(5);

    EXPECT_TRUE(sync.hasReconciled(kAda)) << "what this machine holds is all there is";
}

TEST_F(Reconcile, APassStoppedByTheSignOutNeverCountsAsReconciled)
{
    service.latency = seconds(1);
    bool reconciled = false;
    QObject::connect(&sync, &ProgressionSync::reconciled, [&] { reconciled = true; });
    synchronize();
    advanceSeconds(0.5);
    signOut();
    advanceSeconds(5);

    EXPECT_FALSE(reconciled);
    EXPECT_FALSE(sync.hasReconciled(kAda));
}

} // namespace
} // namespace plumora::testing

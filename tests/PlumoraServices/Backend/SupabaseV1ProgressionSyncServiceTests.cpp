#include "BackendTestSupport.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"
#include "TestSupport/BackendFaultReplies.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

namespace plumora::testing {
namespace {

using SyncError = SupabaseV1ProgressionSyncService::ServiceError;
using SyncErrorKind = SupabaseV1ProgressionSyncServiceErrorKind;
using SyncService = SupabaseV1ProgressionSyncService;
namespace SyncFaults = BackendFaultReplies;

const QString syncCompanionTable = QStringLiteral("user_companion_v1_state");
const QString syncAccountTable = QStringLiteral("user_account_v1_state");
const QString syncCompanionPath = QStringLiteral("/rest/v1/user_companion_v1_state");
const QString syncAccountPath = QStringLiteral("/rest/v1/user_account_v1_state");

QDateTime syncUtc(int day, int hour, int minute, int second = 0, int millisecond = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second, millisecond), Qt::UTC);
}

PlumoraSyncedCompanionV1State syncPebbleState()
{
    PlumoraSyncedCompanionV1State state;
    state.companionID = QStringLiteral("pebble");
    state.progression = {.level = 3, .totalXP = 40, .levelXP = 5, .xpToNextLevel = 31};
    state.care.care = 82;
    state.care.dailyActionUsageByDay = {{QStringLiteral("2026-03-09|feed"), 6}};
    state.care.lastDecayTickAt = ReferenceDate(syncUtc(9, 8, 30, 0, 250));
    state.inventory.equippedAccessory = PlumoraInventoryAccessory::blueCap;
    state.inventory.equippedAccessoryIDs = {QStringLiteral("hat")};
    state.inventory.selectedAccessoryVariations = {{QStringLiteral("hat"), QStringLiteral("red")}};
    state.inventory.firstEquippedAccessoryIDs = {QStringLiteral("hat")};
    state.updatedAt = syncUtc(9, 9, 0);
    return state;
}

PlumoraSyncedAccountV1State syncAccountState()
{
    PlumoraSyncedAccountV1State state;
    state.missionLedger.tutorialAnchorDate = ReferenceDate(syncUtc(1, 0, 0));
    state.missionLedger.lastResolvedAt = ReferenceDate(syncUtc(9, 9, 59, 59, 999));
    state.missionLedger.tutorialSeedVersion = 18;
    state.inventoryLedger = PlumoraInventoryLedgerState::defaultLedger();
    state.updatedAt = syncUtc(9, 9, 0);
    return state;
}

Json syncFixture(const QString& name)
{
    QFile file(fixturePath(QStringLiteral("progression-sync/") + name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing");
    return parseJson(file.readAll());
}

// What the service journalled.
class JournalledEvents final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        events.push_back({level, category, message});
    }
    std::vector<Event> events;
};

// The service over a progression client of the wrapped local backend, as the model builds it.
class ProgressionSync : public BackendTest
{
protected:
    ProgressionSync() : diagnostics(AppPaths::underRoot(home.path()), &sink)
    {
        clock.setWallTime(syncUtc(9, 10, 0));
    }

    SyncService& service()
    {
        if (!m_service)
            m_service = std::make_unique<SyncService>(
                configured ? adapterClient(clientTimeout, signedIn) : nullptr, &diagnostics);
        return *m_service;
    }

    ServiceCall<PlumoraV1ProgressionSyncSnapshot> load()
    {
        service();
        return ServiceCall<PlumoraV1ProgressionSyncSnapshot>(
            clock, [this](TaskContext context) { return service().loadSnapshot(context); });
    }
    ServiceCall<QDateTime> pushCompanion(PlumoraSyncedCompanionV1State state = syncPebbleState())
    {
        service();
        return ServiceCall<QDateTime>(clock, [this, state](TaskContext context) {
            return service().upsertCompanionState(context, state);
        });
    }
    ServiceCall<QDateTime> pushAccount(PlumoraSyncedAccountV1State state = syncAccountState())
    {
        service();
        return ServiceCall<QDateTime>(clock, [this, state](TaskContext context) {
            return service().upsertAccountState(context, state);
        });
    }

    // A row as stored, past the row rules: for rows the service would never write.
    void storeCompanionRow(Json row)
    {
        row["user_id"] = adaId.toStdString();
        putRow(syncCompanionTable, std::move(row));
    }
    static Json pebbleColumns()
    {
        Json row = syncFixture(QStringLiteral("companion-upsert-body.json"));
        row["updated_at"] = "2026-03-09T09:30:00.000+00:00";
        return row;
    }

    bool configured = true;
    bool signedIn = true;
    // The client's own limit; the tests of the race set it apart from the race's 12 seconds.
    std::chrono::seconds clientTimeout = SyncService::requestTimeout;
    QTemporaryDir home;
    JournalledEvents sink;
    PlumoraDiagnosticsStore diagnostics;

private:
    std::unique_ptr<SyncService> m_service;
};

// Loads ------------------------------------------------------------------------------------------

TEST_F(ProgressionSync, AUserWithoutRowsHasAnEmptySnapshotAndEachReadAsksForTheUsersRowsOnly)
{
    EXPECT_EQ(load().result(), PlumoraV1ProgressionSyncSnapshot{});

    const RecordedRequest companions = backend.requestsTo(syncCompanionPath).at(0);
    EXPECT_EQ(companions.query.queryItemValue(QStringLiteral("select")),
              QStringLiteral("companion_id,progression_state,care_state,inventory_state,updated_at"));
    EXPECT_EQ(companions.query.queryItemValue(QStringLiteral("user_id")),
              QStringLiteral("eq.") + adaId.toUpper());
    EXPECT_FALSE(companions.query.hasQueryItem(QStringLiteral("limit")));
    EXPECT_FALSE(companions.query.hasQueryItem(QStringLiteral("order")));
    const RecordedRequest account = backend.requestsTo(syncAccountPath).at(0);
    EXPECT_EQ(account.query.queryItemValue(QStringLiteral("select")),
              QStringLiteral("mission_ledger,inventory_ledger,updated_at"));
    EXPECT_EQ(account.query.queryItemValue(QStringLiteral("user_id")),
              QStringLiteral("eq.") + adaId.toUpper());
    EXPECT_EQ(account.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));
}

TEST_F(ProgressionSync, WhatIsPushedLoadsBackWithTheBackendsWriteTimes)
{
    EXPECT_EQ(pushCompanion().result(), syncUtc(9, 10, 0));
    advance(std::chrono::minutes(2));
    EXPECT_EQ(pushAccount().result(), syncUtc(9, 10, 2));

    const PlumoraV1ProgressionSyncSnapshot snapshot = load().result();
    PlumoraSyncedCompanionV1State pebble = syncPebbleState();
    pebble.updatedAt = syncUtc(9, 10, 0);
    PlumoraSyncedAccountV1State account = syncAccountState();
    account.updatedAt = syncUtc(9, 10, 2);
    EXPECT_EQ(snapshot.companions,
              (std::map<QString, PlumoraSyncedCompanionV1State>{{pebble.companionID, pebble}}));
    EXPECT_EQ(snapshot.account, account);
}

// Hosted tables answer microseconds and an offset; the local backend milliseconds.
TEST_F(ProgressionSync, NestedDatesReadWithOrWithoutTheirFractionAndTheWriteTimeInAnyIsoForm)
{
    Json row = pebbleColumns();
    row["care_state"]["lastDecayTickAt"] = "2026-03-09T08:30:00";
    row["updated_at"] = "2026-03-09T09:30:00.123456+00:00";
    storeCompanionRow(row);

    const PlumoraSyncedCompanionV1State loaded = load().result().companions.at(QStringLiteral("pebble"));
    EXPECT_EQ(loaded.care.lastDecayTickAt, ReferenceDate(syncUtc(9, 8, 30)));
    EXPECT_EQ(loaded.updatedAt, syncUtc(9, 9, 30, 0, 123));
    EXPECT_EQ(syncPebbleState().care.lastDecayTickAt->toDateTime(), syncUtc(9, 8, 30, 0, 250));
}

TEST_F(ProgressionSync, OfTwoAccountRowsTheFirstIsTaken)
{
    Json first = syncFixture(QStringLiteral("account-upsert-body.json"));
    first["updated_at"] = "2026-03-09T09:00:00+00:00";
    Json second = first;
    second["mission_ledger"]["tutorialSeedVersion"] = 17;
    backend.answerNextWith("GET", syncAccountPath, ScriptedReply::json(Json::array({first, second})));

    const std::optional<PlumoraSyncedAccountV1State> account = load().result().account;
    ASSERT_TRUE(account);
    EXPECT_EQ(account->missionLedger.tutorialSeedVersion, 18);
    EXPECT_EQ(account->updatedAt, syncUtc(9, 9, 0));
}

TEST_F(ProgressionSync, OfTwoRowsOfOneCompanionTheLaterWins)
{
    Json earlier = pebbleColumns();
    Json later = pebbleColumns();
    later["progression_state"]["level"] = 4;
    Json zuva = pebbleColumns();
    zuva["companion_id"] = "zuva";
    backend.answerNextWith("GET", syncCompanionPath,
                           ScriptedReply::json(Json::array({earlier, zuva, later})));

    const PlumoraV1ProgressionSyncSnapshot snapshot = load().result();
    ASSERT_EQ(snapshot.companions.size(), 2u);
    EXPECT_EQ(snapshot.companions.at(QStringLiteral("pebble")).progression.level, 4);
    EXPECT_EQ(snapshot.companions.at(QStringLiteral("zuva")).companionID, QStringLiteral("zuva"));
}

struct BrokenRowCase
{
    const char* name;
    std::function<void(Json&)> breakRow;
    std::string member; // where the failure points
};

class BrokenRows : public ProgressionSync, public ::testing::WithParamInterface<BrokenRowCase>
{
};

// A good row beside the broken one: the load fails all the same, with no snapshot at all.
TEST_P(BrokenRows, FailTheWholeLoad)
{
    Json good = pebbleColumns();
    good["companion_id"] = "zuva";
    storeCompanionRow(good);
    Json broken = pebbleColumns();
    GetParam().breakRow(broken);
    storeCompanionRow(broken);

    const std::optional<JsonDecodeError> failure = load().failure<JsonDecodeError>();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->path().find(GetParam().member), std::string::npos) << failure->what();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRows,
    ::testing::Values(
        BrokenRowCase{"aNullColumn", [](Json& row) { row["care_state"] = nullptr; }, "care_state"},
        BrokenRowCase{"aMissingColumn", [](Json& row) { row.erase("inventory_state"); }, "inventory_state"},
        BrokenRowCase{"aRecordWithoutARequiredField",
                      [](Json& row) { row["progression_state"].erase("level"); }, "progression_state.level"},
        BrokenRowCase{"aColumnThatIsNoObject", [](Json& row) { row["progression_state"] = Json::array(); },
                      "progression_state"},
        BrokenRowCase{"aNestedDateAsSeconds",
                      [](Json& row) { row["care_state"]["lastDecayTickAt"] = 789000000; },
                      "care_state.lastDecayTickAt"},
        BrokenRowCase{"anUnreadableWriteTime", [](Json& row) { row["updated_at"] = "yesterday"; },
                      "updated_at"}),
    [](const auto& info) { return std::string(info.param.name); });

// Preconditions ----------------------------------------------------------------------------------

TEST_F(ProgressionSync, WithoutConfigurationEveryOperationFailsFirstEvenWhenSignedOut)
{
    configured = false;
    signedIn = false;
    const QString sentence =
        QStringLiteral("V1 progression sync is not configured. Add the Supabase publishable "
                       "key and project URL to Fablewisp runtime config.");
    for (std::optional<SyncError> failure :
         {load().failure<SyncError>(), pushCompanion().failure<SyncError>(),
          pushAccount().failure<SyncError>()}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), SyncErrorKind::missingConfiguration);
        EXPECT_EQ(failure->description(), sentence);
    }
}

TEST_F(ProgressionSync, SignedOutNothingIsSent)
{
    signedIn = false;
    for (std::optional<SyncError> failure :
         {load().failure<SyncError>(), pushCompanion().failure<SyncError>(),
          pushAccount().failure<SyncError>()}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), SyncErrorKind::missingAuthenticatedUser);
        EXPECT_EQ(failure->description(), QStringLiteral("Sign in to sync V1 progression state."));
    }
    EXPECT_TRUE(backend.requestsTo(syncCompanionPath).empty());
    EXPECT_TRUE(backend.requestsTo(syncAccountPath).empty());
}

// Upserts ----------------------------------------------------------------------------------------

TEST_F(ProgressionSync, AnUpsertSendsTheRecordsWholeWithoutAWriteTimeAndMergesIntoTheRow)
{
    pushCompanion().result();
    pushAccount().result();

    const struct
    {
        QString path;
        const char* fixture;
        const char* conflictTarget;
        const char* columns;
    } upserts[] = {
        {syncCompanionPath, "companion-upsert-body.json", "user_id,companion_id",
         "companion_id,progression_state,care_state,inventory_state,updated_at"},
        {syncAccountPath, "account-upsert-body.json", "user_id",
         "mission_ledger,inventory_ledger,updated_at"},
    };
    for (const auto& upsert : upserts) {
        const RecordedRequest request = backend.requestsTo(upsert.path).at(0);
        EXPECT_EQ(request.method, "POST");
        Json body = request.json();
        EXPECT_EQ(body.at("user_id"), adaId.toUpper().toStdString());
        body.erase("user_id");
        EXPECT_EQ(body, syncFixture(QString::fromLatin1(upsert.fixture))) << upsert.fixture;
        EXPECT_EQ(request.header("Prefer"), "resolution=merge-duplicates,return=representation");
        EXPECT_EQ(request.query.queryItemValue(QStringLiteral("on_conflict")),
                  QString::fromLatin1(upsert.conflictTarget));
        EXPECT_EQ(request.query.queryItemValue(QStringLiteral("select")),
                  QString::fromLatin1(upsert.columns));
        EXPECT_EQ(request.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));
    }

    advance(std::chrono::minutes(1));
    PlumoraSyncedCompanionV1State changed = syncPebbleState();
    changed.progression.level = 4;
    EXPECT_EQ(pushCompanion(changed).result(), syncUtc(9, 10, 1));
    const std::vector<Json> rows = backend.rows(syncCompanionTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).at("progression_state").at("level"), 4);
}

TEST_F(ProgressionSync, WithNoRowBackAnUpsertAnswersTheCallersTime)
{
    backend.answerNextWith("POST", syncCompanionPath, ScriptedReply::json(Json::array(), 201));
    backend.answerNextWith("POST", syncAccountPath, ScriptedReply::empty(201));
    EXPECT_EQ(pushCompanion().result(), syncPebbleState().updatedAt);
    EXPECT_EQ(pushAccount().result(), syncAccountState().updatedAt);
}

// Failures ---------------------------------------------------------------------------------------

struct ClassificationCase
{
    const char* name;
    std::function<ScriptedReply()> reply;
    std::optional<SyncErrorKind> kind; // none: the failure passes unchanged
};

class Classification : public ProgressionSync, public ::testing::WithParamInterface<ClassificationCase>
{
};

TEST_P(Classification, OfAFailedCompanionPush)
{
    backend.answerNextWith("POST", syncCompanionPath, GetParam().reply(), Repeat::always);
    auto push = pushCompanion();
    try {
        push.result();
        FAIL() << "the push succeeded";
    } catch (const SyncError& error) {
        ASSERT_TRUE(GetParam().kind) << error.what();
        EXPECT_EQ(error.kind(), *GetParam().kind);
        if (error.kind() == SyncErrorKind::requestTimedOut) {
            EXPECT_EQ(error.description(),
                      QStringLiteral("Sync companion V1 state timed out while waiting for Supabase."));
        }
    } catch (const BackendError& error) {
        EXPECT_FALSE(GetParam().kind) << error.what();
    }
}

Json syncRestBody(const char* code, const char* message)
{
    return Json{{"code", code}, {"message", message}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Classification,
    ::testing::Values(
        ClassificationCase{"missingRelation", [] { return SyncFaults::missingRelation(syncCompanionTable); },
                           SyncErrorKind::progressionSchemaMissing},
        ClassificationCase{"tableNotInSchemaCache",
                           [] { return SyncFaults::tableNotInSchemaCache(syncCompanionTable); },
                           SyncErrorKind::progressionSchemaMissing},
        ClassificationCase{"permissionDeniedNamesTheTable",
                           [] { return SyncFaults::permissionDenied(syncAccountTable); },
                           SyncErrorKind::progressionSchemaMissing},
        ClassificationCase{"anyRelationMissing",
                           [] {
                               return ScriptedReply::json(
                                   syncRestBody("42P01", "relation \"public.profiles\" does not exist"), 404);
                           },
                           SyncErrorKind::progressionSchemaMissing},
        ClassificationCase{"upstreamTimeout", [] { return SyncFaults::upstreamTimeout(); },
                           SyncErrorKind::requestTimedOut},
        ClassificationCase{"gatewayTimeoutInTheMessage",
                           [] { return ScriptedReply::json(syncRestBody("", "Gateway Timeout"), 502); },
                           SyncErrorKind::requestTimedOut},
        ClassificationCase{
            "a504InsideAnotherMessageIsNoTimeout",
            [] { return ScriptedReply::json(syncRestBody("XX000", "worker 504 crashed"), 500); },
            std::nullopt},
        ClassificationCase{
            "aRefusedValue",
            [] { return ScriptedReply::json(syncRestBody("22P02", "invalid input syntax"), 400); },
            std::nullopt},
        ClassificationCase{"aDroppedConnection", [] { return ScriptedReply::dropConnection(); },
                           std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionSync, TheSchemaSentenceNamesTheSetupScript)
{
    backend.answerNextWith("GET", syncCompanionPath, SyncFaults::missingRelation(syncCompanionTable));
    const std::optional<SyncError> failure = load().failure<SyncError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(),
              QStringLiteral("V1 progression sync is not provisioned on Supabase yet. Run "
                             "./scripts/setup-v1-progression-sync.sh for the linked project."));
}

// The caller drops the schema case silently; the first refusal of a launch still leaves a trace.
TEST_F(ProgressionSync, TheFirstPermissionRefusalIsJournalledOnce)
{
    backend.answerNextWith("POST", syncAccountPath, SyncFaults::permissionDenied(syncAccountTable),
                           Repeat::always);
    EXPECT_EQ(pushAccount().failure<SyncError>()->kind(), SyncErrorKind::progressionSchemaMissing);
    EXPECT_EQ(pushAccount().failure<SyncError>()->kind(), SyncErrorKind::progressionSchemaMissing);
    backend.answerNextWith("GET", syncCompanionPath, SyncFaults::missingRelation(syncCompanionTable));
    EXPECT_EQ(load().failure<SyncError>()->kind(), SyncErrorKind::progressionSchemaMissing);

    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events.at(0).level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(sink.events.at(0).message, QStringLiteral("progression_sync_permission_denied"));
}

TEST_F(ProgressionSync, AStalledCompanionReadTimesOutAtTheRaceAndEndsTheAccountRead)
{
    clientTimeout = std::chrono::seconds(60);
    backend.answerNextWith("GET", syncCompanionPath, ScriptedReply::noAnswer());
    backend.answerNextWith("GET", syncAccountPath, ScriptedReply::noAnswer());
    auto call = load();
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(syncAccountPath).size() == 1; }));

    advance(std::chrono::milliseconds(11999));
    EXPECT_FALSE(call.done());
    advance(std::chrono::milliseconds(1));
    // Done at the race's limit, though the account read's own answer never came.
    const std::optional<SyncError> failure = call.failure<SyncError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SyncErrorKind::requestTimedOut);
    EXPECT_EQ(failure->action(), QStringLiteral("Load companion V1 state"));
    EXPECT_EQ(failure->description(),
              QStringLiteral("Load companion V1 state timed out while waiting for Supabase."));
}

TEST_F(ProgressionSync, TheClientsOwnTimeOutOnTheAccountReadIsTheLoadsTimeOut)
{
    clientTimeout = std::chrono::seconds(5);
    backend.answerNextWith("GET", syncAccountPath, ScriptedReply::noAnswer());
    auto call = load();
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(syncAccountPath).size() == 1; }));

    advance(std::chrono::seconds(5));
    const std::optional<SyncError> failure = call.failure<SyncError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SyncErrorKind::requestTimedOut);
    EXPECT_EQ(failure->action(), QStringLiteral("Load V1 progression state"));
}

TEST_F(ProgressionSync, TheCompanionReadsFailureIsReportedWhenBothFail)
{
    backend.answerNextWith("GET", syncAccountPath, SyncFaults::missingRelation(syncAccountTable));
    backend.answerNextWith("GET", syncCompanionPath,
                           ScriptedReply::json(syncRestBody("22P02", "invalid input syntax"), 400)
                               .afterDelay(std::chrono::milliseconds(50)));
    try {
        load().result();
        FAIL() << "the load succeeded";
    } catch (const BackendError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("22P02"));
    }
}

TEST_F(ProgressionSync, ACancelledLoadEndsBothReadsAndComesBackAsACancellation)
{
    backend.answerNextWith("GET", syncCompanionPath, ScriptedReply::noAnswer());
    backend.answerNextWith("GET", syncAccountPath, ScriptedReply::noAnswer());
    auto call = load();
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(syncAccountPath).size() == 1; }));
    call.cancel();
    EXPECT_TRUE(call.failure<TaskCancelled>());
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Progression/CareDecayLoop.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

using plumora::PlumoraMissionLedgerState;

const QTimeZone kZone("Europe/Berlin");

// The days of the benchmarks' person are Berlin's.
class BerlinCalendar final : public plumora::UserCalendar
{
public:
    QTimeZone timeZone() const override { return kZone; }
    QByteArray timeZoneId() const override { return kZone.id(); }
    QLocale locale() const override { return QLocale(); }
};

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 5, day), QTime(hour, 0), kZone);
}

// A ledger as a user of a few days has it stored: journey day 4 with two missions claimed and
// the month's set with some progress.
PlumoraMissionLedgerState storedLedger()
{
    PlumoraMissionLedgerState ledger;
    ledger.tutorialAnchorDate = plumora::ReferenceDate(QDate(2026, 5, 7).startOfDay(kZone));
    ledger = ledger.resolved(true, at(10, 9), kZone, 70, 3, 1, true);
    for (int index : {1, 2}) {
        ledger.dailyMissionSet->missions[index].claimed = true;
        ledger.dailyMissionSet->missions[index].completed = true;
    }
    ledger.monthlyMissionSet->missions[1].progressValue = 6;
    for (int day = 1; day <= 10; ++day)
        ledger.monthlyMissionSet->companionConversationMessageCountsByLocalDay
            [QStringLiteral("2026-05-%1").arg(day, 2, 10, QLatin1Char('0'))] = day;
    return ledger;
}

// The common case: the ledger is resolved again later the same local day.
void BM_ResolveStoredLedgerSameDay(benchmark::State& state)
{
    const PlumoraMissionLedgerState ledger = storedLedger();
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger.resolved(true, at(10, 18), kZone, 70, 3, 1, true));
}
BENCHMARK(BM_ResolveStoredLedgerSameDay)->Unit(benchmark::kMicrosecond);

// The first resolution of a new local day: the cleared day gives way to the next journey day,
// built from the catalog with its foods drawn.
void BM_ResolveStoredLedgerNextDay(benchmark::State& state)
{
    PlumoraMissionLedgerState ledger = storedLedger();
    for (auto& mission : ledger.dailyMissionSet->missions)
        mission.claimed = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger.resolved(true, at(11, 8), kZone, 70, 3, 1, true));
}
BENCHMARK(BM_ResolveStoredLedgerNextDay)->Unit(benchmark::kMicrosecond);

// Encoding a full ledger to its stored JSON value and decoding it back.
void BM_EncodeAndDecodeLedger(benchmark::State& state)
{
    const PlumoraMissionLedgerState ledger = storedLedger();
    for (auto _ : state) {
        const plumora::Json json = plumora::record::encode(ledger);
        benchmark::DoNotOptimize(plumora::record::decode<PlumoraMissionLedgerState>(json));
    }
}
BENCHMARK(BM_EncodeAndDecodeLedger)->Unit(benchmark::kMicrosecond);

// The same with the text of the defaults file in between: written out and parsed again.
void BM_EncodeAndDecodeLedgerThroughText(benchmark::State& state)
{
    const PlumoraMissionLedgerState ledger = storedLedger();
    for (auto _ : state) {
        const std::string text = plumora::record::encode(ledger).dump();
        benchmark::DoNotOptimize(
            plumora::record::decode<PlumoraMissionLedgerState>(plumora::parseJson(std::string_view(text))));
    }
}
BENCHMARK(BM_EncodeAndDecodeLedgerThroughText)->Unit(benchmark::kMicrosecond);

// The progression part over in-memory defaults with one signed-in user and quests enabled.
struct ProgressionWorld
{
    ProgressionWorld()
    {
        plumora::PlumoraFeatureFlags flags = settings.featureFlags();
        flags.quests = plumora::PlumoraFeatureAvailability::enabled;
        settings.setFeatureFlags(flags);
        userState.setFeatureFlags(flags);
        userState.setSelectedPackID(QStringLiteral("pip"));
    }

    plumora::VirtualClock clock{at(10, 9)};
    std::unique_ptr<plumora::UserDefaults> defaults = plumora::UserDefaults::inMemory();
    plumora::UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("ada")}};
    plumora::AppSettingsModel settings{{.defaults = *defaults}};
    plumora::SeededRandomSource random{7};
    plumora::ShopStateModel shop;
    const plumora::SystemUserCalendar systemCalendar;
    const BerlinCalendar berlin;
    plumora::RewardsContext rewards{.clock = clock,
                                    .defaults = *defaults,
                                    .userState = userState,
                                    .settings = settings,
                                    .calendar = systemCalendar};
    // Without a client: the grants a claim queues stay queued.
    plumora::RewardGrantQueue grants{rewards, nullptr, shop};
    plumora::EmberSession ember{{.context = rewards, .grants = grants}};
    plumora::XPAwards xp{
        {.clock = clock, .random = random, .userState = userState, .settings = settings, .ember = ember}};
    plumora::ProgressionModel progression{plumora::ProgressionContext{.clock = clock,
                                                                      .userState = userState,
                                                                      .settings = settings,
                                                                      .xp = xp,
                                                                      .grants = grants,
                                                                      .ember = ember,
                                                                      .calendar = berlin}};
    plumora::CareDecayLoop careDecay{{.clock = clock, .userState = userState, .calendar = berlin}};
};

// One chat message that completes a mission whose XP lifts the level, so that a level mission
// is claimed in the next pass and the day's bonus follows: a claim chain of three passes.
void BM_RecordMissionEventWithClaimChain(benchmark::State& state)
{
    using plumora::PlumoraMissionLedgerEntry;
    using Feature = plumora::PlumoraV1MissionFeature;
    ProgressionWorld world;
    PlumoraMissionLedgerState ledger = storedLedger();
    ledger.dailyMissionSet->missions = {
        PlumoraMissionLedgerEntry{.id = QStringLiteral("d4-chat"),
                                  .feature = Feature::companionTextChat,
                                  .goalValue = 1,
                                  .rewardXP = 40},
        PlumoraMissionLedgerEntry{.id = QStringLiteral("reach-level-milestone"),
                                  .feature = Feature::levelMilestoneGoal,
                                  .goalValue = 3,
                                  .rewardXP = 5},
        PlumoraMissionLedgerEntry{
            .id = QStringLiteral("d4-pat"), .feature = Feature::patting, .goalValue = 1, .optional = true}};
    const auto event = plumora::PlumoraMissionEvent::companionMessage(1);
    for (auto _ : state) {
        state.PauseTiming();
        world.userState.setMissionLedgerStateByUserKey({{QStringLiteral("ada"), ledger}});
        world.userState.setProgressionStateByUserKey({});
        state.ResumeTiming();
        world.progression.recordMissionEvent(event, at(10, 18), kZone);
    }
}
BENCHMARK(BM_RecordMissionEventWithClaimChain)->Unit(benchmark::kMicrosecond);

// One decay tick over twenty stored companions, each losing a point.
void BM_CareDecayTickOverTwentyCompanions(benchmark::State& state)
{
    ProgressionWorld world;
    plumora::UserStateModel::CareStateByUserKey care;
    for (int index = 0; index < 20; ++index) {
        plumora::PlumoraCompanionCareState record;
        record.care = 80;
        record.lastDecayTickAt = plumora::ReferenceDate(at(10, 1));
        care[QStringLiteral("ada")][QStringLiteral("companion-%1").arg(index)] = record;
    }
    for (auto _ : state) {
        state.PauseTiming();
        world.userState.setCareStateByUserKey(care);
        state.ResumeTiming();
        world.careDecay.tickCareDecay(at(10, 18));
    }
}
BENCHMARK(BM_CareDecayTickOverTwentyCompanions)->Unit(benchmark::kMicrosecond);

// A backend that answers at once: a snapshot it was given, and every write at the clock's time.
class InstantSyncService : public plumora::PlumoraV1ProgressionSyncServing
{
public:
    explicit InstantSyncService(plumora::Clock& clock) : m_clock(clock) {}

    plumora::PlumoraV1ProgressionSyncSnapshot snapshot;
    int upserts = 0;

    QCoro::Task<plumora::PlumoraV1ProgressionSyncSnapshot> loadSnapshot(plumora::TaskContext) override
    {
        plumora::PlumoraV1ProgressionSyncSnapshot copy = snapshot;
        co_return copy;
    }
    QCoro::Task<QDateTime> upsertCompanionState(plumora::TaskContext,
                                                plumora::PlumoraSyncedCompanionV1State) override
    {
        ++upserts;
        const QDateTime now = m_clock.now();
        co_return now;
    }
    QCoro::Task<QDateTime> upsertAccountState(plumora::TaskContext,
                                              plumora::PlumoraSyncedAccountV1State) override
    {
        ++upserts;
        const QDateTime now = m_clock.now();
        co_return now;
    }

private:
    plumora::Clock& m_clock;
};

struct NoCareDecay : plumora::BootstrapCare
{
    void startCareDecayLoop() override {}
    void tickCareDecay(const QDateTime&) override {}
};

// A sync at sign-in with every engagement feature on: ten companions, five newer on the backend
// (adopted) and five newer here (pushed one at a time), the engagement ledgers merged and the
// account pushed, every map written to the defaults.
void BM_ReconcileTenCompanionsAndAnAccount(benchmark::State& state)
{
    using namespace plumora;
    ProgressionWorld world;
    PlumoraFeatureFlags flags = world.settings.featureFlags();
    flags.emberStreak = flags.accessoryParts = flags.questRewardBundle = PlumoraFeatureAvailability::enabled;
    world.settings.setFeatureFlags(flags);
    const RewardsContext context{.clock = world.clock,
                                 .defaults = *world.defaults,
                                 .userState = world.userState,
                                 .settings = world.settings,
                                 .calendar = world.berlin};
    ShopStateModel shop;
    RewardGrantQueue grants(context, nullptr, shop);
    RewardRevealSession reveal(grants);
    CollectionSession collection({.context = context, .grants = grants, .reveal = reveal});
    grants.attach(collection, reveal);
    EmberSession ember({.context = context, .grants = grants});
    InstantSyncService service(world.clock);
    NoCareDecay care;
    ProgressionSync sync(ProgressionSync::Parts{.clock = world.clock,
                                                .service = service,
                                                .userState = world.userState,
                                                .settings = world.settings,
                                                .ember = ember,
                                                .collection = collection,
                                                .grants = grants,
                                                .care = care});

    const QString ada = QStringLiteral("ada");
    UserStateModel::ProgressionStateByUserKey progression;
    UserStateModel::CareStateByUserKey careStates;
    UserStateModel::CompanionStampsByUserKey stamps;
    for (int index = 0; index < 10; ++index) {
        const QString companionID = QStringLiteral("companion-%1").arg(index);
        progression[ada][companionID].addXP(40 + index);
        careStates[ada][companionID].care = 60 + index;
        const QDateTime local = world.clock.now().addSecs(index < 5 ? -60 : 60);
        stamps[ada][companionID] = ReferenceDate(local);
        PlumoraSyncedCompanionV1State remote{.companionID = companionID, .updatedAt = world.clock.now()};
        remote.progression.addXP(90);
        service.snapshot.companions[companionID] = remote;
    }
    PlumoraEngagementLedgerState remoteEngagement;
    remoteEngagement.grants = PlumoraGrantLedgerState{};
    for (int index = 0; index < 20; ++index)
        remoteEngagement.grants->grants.push_back(
            {.idempotencyKey =
                 QStringLiteral("2026-05-%1|mission_claim|d1").arg(index + 1, 2, 10, QLatin1Char('0')),
             .localDay = QStringLiteral("2026-05-01"),
             .tokenDelta = 10,
             .status = PlumoraPendingGrant::Status::confirmed});
    service.snapshot.account = PlumoraSyncedAccountV1State{.updatedAt = world.clock.now().addSecs(-3600)};
    service.snapshot.account->inventoryLedger.engagement = remoteEngagement;

    for (auto _ : state) {
        state.PauseTiming();
        world.userState.setProgressionStateByUserKey(progression);
        world.userState.setCareStateByUserKey(careStates);
        world.userState.setInventoryStateByUserKey({});
        for (const auto& [companionID, stamp] : stamps.at(ada))
            world.userState.markCompanionV1StateModified(ada, companionID, stamp.toDateTime());
        world.userState.markAccountV1StateModified(ada, world.clock.now());
        grants.setActiveGrantLedgerState({});
        state.ResumeTiming();
        sync.synchronizeV1ProgressionStateForCurrentProfile();
    }
    // Six: five companions and the account.
    state.counters["upserts per pass"] =
        benchmark::Counter(double(service.upserts) / double(state.iterations()));
}
BENCHMARK(BM_ReconcileTenCompanionsAndAnAccount)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

using plumora::PlumoraMissionLedgerState;

const QTimeZone kZone("Europe/Berlin");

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

} // namespace

BENCHMARK_MAIN();

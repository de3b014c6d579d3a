#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using plumora::DiagnosticsMetadata;
using plumora::PlumoraDiagnosticsLogLevel;
using plumora::PlumoraDiagnosticsStore;

// A sink as cheap as error reporting's should be: it only counts.
class CountingSink : public plumora::DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString&, const QString&,
                const std::optional<DiagnosticsMetadata>&) override
    {
        benchmark::DoNotOptimize(++m_count);
    }

private:
    long m_count = 0;
};

// A journal with an open session in a fresh temporary folder.
struct OpenJournal
{
    OpenJournal() : paths(plumora::AppPaths::underRoot(dir.path()))
    {
        store = std::make_unique<PlumoraDiagnosticsStore>(paths, &sink);
        store->startSession();
    }
    ~OpenJournal() { store->finishSession(QStringLiteral("benchmark")); }

    QTemporaryDir dir;
    plumora::AppPaths paths;
    CountingSink sink;
    std::unique_ptr<PlumoraDiagnosticsStore> store;
};

// A typical event: a category, an event code and two metadata values.
void recordTypicalEvent(PlumoraDiagnosticsStore& store, int index)
{
    store.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat"), QStringLiteral("message_sent"),
                 DiagnosticsMetadata{{QStringLiteral("characters"), QString::number(index % 400)},
                                     {QStringLiteral("route"), QStringLiteral("desktop")}});
}

// What the caller pays: the sink, copying the event and queuing it. The queue is emptied
// outside the timing every thousand events, so the journal's thread is never far behind.
void BM_RecordCallerCost(benchmark::State& state)
{
    OpenJournal journal;
    int index = 0;
    for (auto _ : state) {
        recordTypicalEvent(*journal.store, index);
        if (++index % 1000 == 0) {
            state.PauseTiming();
            journal.store->flush();
            state.ResumeTiming();
        }
    }
}
// A fixed count: the untimed emptying costs far more than the timed calls.
BENCHMARK(BM_RecordCallerCost)->Iterations(20000);

// What the journal's thread sustains: a burst of events recorded and written (each one line
// appended and the two state files replaced).
void BM_JournalEventsPerSecond(benchmark::State& state)
{
    OpenJournal journal;
    const int burst = int(state.range(0));
    for (auto _ : state) {
        for (int index = 0; index < burst; ++index)
            recordTypicalEvent(*journal.store, index);
        journal.store->flush();
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_JournalEventsPerSecond)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using plumora::UserDefaults;
using plumora::UserStateModel;

constexpr int kUsers = 20;
constexpr int kCompanions = 10;

QString userKey(int user)
{
    return QStringLiteral("user-%1@example.org").arg(user);
}

QString companionID(int companion)
{
    return QStringLiteral("companion-%1").arg(companion);
}

// A defaults file in a temporary folder holding care, progression and stamps for 20 users with
// 10 companions each, and a model over it signed in as the last user.
struct PopulatedState
{
    PopulatedState()
    {
        defaults = UserDefaults::openFile(dir.filePath(QStringLiteral("defaults.json")), clock);
        model = std::make_unique<UserStateModel>(
            UserStateModel::Parts{.clock = clock, .defaults = *defaults, .initialStateUserKey = userKey(0)});
        for (int user = 0; user < kUsers; ++user) {
            model->setStateUserKey(userKey(user));
            for (int companion = 0; companion < kCompanions; ++companion) {
                model->updateCompanionCareState(companionID(companion), [&](auto& care) {
                    care.care = 40 + companion;
                    care.dailyActionUsageByDay[QStringLiteral("2026-05-03|patCompanion")] = user % 5;
                });
                model->updateCompanionProgressionState(
                    companionID(companion), [&](auto& progression) { progression.totalXP = user * 7; });
            }
        }
        defaults->flush();
    }

    QTemporaryDir dir;
    plumora::VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<UserStateModel> model;
};

// What a care update costs its caller: the comparison, the store, the stamp and encoding both
// maps into the defaults. The file is never written inside the update (at most every 250 ms,
// once control is back in the event loop).
void BM_CareUpdate(benchmark::State& state)
{
    PopulatedState populated;
    qint64 care = 50;
    for (auto _ : state) {
        care = care == 50 ? 51 : 50;
        populated.model->updateCompanionCareState(companionID(3), [&](auto& record) { record.care = care; });
    }
    benchmark::DoNotOptimize(populated.model->careStateByUserKey().size());
}
BENCHMARK(BM_CareUpdate)->Unit(benchmark::kMicrosecond);

// The same update followed by the write of the whole defaults file it causes after a quiet
// spell: what the main thread spends in all, the write running after the caller returned.
void BM_CareUpdateAndTheFileWriteItCauses(benchmark::State& state)
{
    PopulatedState populated;
    qint64 care = 50;
    for (auto _ : state) {
        care = care == 50 ? 51 : 50;
        populated.clock.advance(UserDefaults::kFlushInterval);
        populated.model->updateCompanionCareState(companionID(3), [&](auto& record) { record.care = care; });
        populated.clock.runDue();
    }
    benchmark::DoNotOptimize(populated.defaults->writeProblem().has_value());
}
BENCHMARK(BM_CareUpdateAndTheFileWriteItCauses)->Unit(benchmark::kMicrosecond);

// An update that changes nothing: one read and one comparison.
void BM_CareUpdateThatChangesNothing(benchmark::State& state)
{
    PopulatedState populated;
    for (auto _ : state)
        populated.model->updateCompanionCareState(companionID(3), [](auto& record) { record.care = 43; });
}
BENCHMARK(BM_CareUpdateThatChangesNothing)->Unit(benchmark::kMicrosecond);

// Loading every map of the 20 users, as a start of the program does.
void BM_LoadAtStart(benchmark::State& state)
{
    PopulatedState populated;
    for (auto _ : state) {
        UserStateModel model(
            {.clock = populated.clock, .defaults = *populated.defaults, .initialStateUserKey = userKey(0)});
        benchmark::DoNotOptimize(model.careStateByUserKey().size());
    }
}
BENCHMARK(BM_LoadAtStart)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The semantic catalog build for the default pack: its manifest references and every name of
// its skeleton through the token rules.

#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeSupport.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace plumora;

struct CatalogInput
{
    CompanionPack pack;
    std::vector<QString> runtimeAnimationNames;
};

QByteArray readCatalogPackFile(const CompanionPack& pack, const QString& name)
{
    QFile file(pack.resolveFile(name).value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The build's default pack (or the packs under PLUMORA_BENCH_PACK_DIR), loaded as the
// application loads it, with its skeleton's names sorted as the scene reports them.
std::optional<CatalogInput> loadDefaultPack()
{
    const char* override = std::getenv("PLUMORA_BENCH_PACK_DIR");
    const QString folder = override ? QString::fromLocal8Bit(override)
                                    : QStringLiteral(PLUMORA_BUILD_DIR "/resources/CompanionPacks");
    QTemporaryDir dropIns;
    const auto packs = CompanionLibrary(folder, dropIns.path()).loadPacks();
    if (packs.empty() || !packs.front().rendering() || !packs.front().rendering()->spine)
        return std::nullopt;
    const CompanionPack& pack = packs.front();
    const auto& spine = *pack.rendering()->spine;
    const auto atlas = skeletal::NativeSpineRuntimeSupport::loadAtlas(
        readCatalogPackFile(pack, spine.atlasFile).toStdString());
    const auto data = skeletal::NativeSpineRuntimeSupport::loadSkeletonData(
        *atlas, readCatalogPackFile(pack, spine.skeletonFile).toStdString());
    CatalogInput input{pack, {}};
    for (const QString& name : skeletal::NativeSpineRuntimeSupport::animationNames(*data))
        input.runtimeAnimationNames.push_back(name);
    std::sort(input.runtimeAnimationNames.begin(), input.runtimeAnimationNames.end());
    return input;
}

[[gnu::noinline]] CompanionAnimationSemanticCatalog buildCatalogOnce(const CatalogInput& input)
{
    return CompanionAnimationSemanticAnalyzer::build(&input.pack, input.runtimeAnimationNames);
}

void catalogBuildBenchmark(benchmark::State& state, const CatalogInput& input)
{
    std::size_t entries = 0;
    for (auto _ : state) {
        auto catalog = buildCatalogOnce(input);
        entries = catalog.entries.size();
        benchmark::DoNotOptimize(catalog);
    }
    state.counters["entries"] = double(entries);
}

} // namespace

int main(int argc, char** argv)
{
    static const std::optional<CatalogInput> input = loadDefaultPack();
    if (!input) {
        std::fprintf(stderr, "bench_catalog: no default pack found\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind-builds=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            const int builds = std::atoi(argv[i] + std::strlen(prefix));
            std::size_t entries = 0;
            for (int b = 0; b < builds; ++b)
                entries = buildCatalogOnce(*input).entries.size();
            std::printf("%s: %d builds of %zu entries from %zu skeleton names\n",
                        input->pack.id().toUtf8().constData(), builds, entries,
                        input->runtimeAnimationNames.size());
            return 0;
        }
    }
    benchmark::RegisterBenchmark(("catalog_build/" + input->pack.id().toStdString()).c_str(),
                                 [](benchmark::State& state) { catalogBuildBenchmark(state, *input); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

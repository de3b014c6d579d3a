// The community chat transcript grouped into clusters: 1,000 messages of a busy room, a few
// people taking turns, the user among them, some arriving late.

#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace plumora;

const QString kUser = QStringLiteral("6f1c2c3a-0000-4000-8000-00000000a11c");

QList<PlumoraCommunityChatMessage> busyRoom(int count)
{
    const QString authors[] = {kUser, QStringLiteral("0b7e5c11-0000-4000-8000-000000000b0b"),
                               QStringLiteral("7d21aa90-0000-4000-8000-000000000c0c"),
                               QStringLiteral("91ce3f02-0000-4000-8000-000000000d0d")};
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    QList<PlumoraCommunityChatMessage> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Runs of two to four lines by one person, a minute or so apart, now and then a gap.
        const QString& author = authors[(i / 3) % 4];
        const qint64 seconds = qint64(i) * 70 + (i % 17 == 0 ? 600 : 0) - (i % 29 == 0 ? 100 : 0);
        messages.append(
            {.id = QUuid::createUuid(),
             .channel = PlumoraCommunityChatChannel::general,
             .author = {.id = author, .displayName = QStringLiteral("Person %1").arg((i / 3) % 4)},
             .body = QStringLiteral("a line of chat, number %1").arg(i),
             .createdAt = start.addSecs(seconds)});
    }
    return messages;
}

[[gnu::noinline]] std::size_t clusterOnce(const QList<PlumoraCommunityChatMessage>& messages)
{
    return PlumoraMenuSurface::communityChatClusters(messages, kUser).size();
}

void clustering(benchmark::State& state)
{
    const QList<PlumoraCommunityChatMessage> messages = busyRoom(int(state.range(0)));
    std::size_t clusters = 0;
    for (auto _ : state) {
        clusters = clusterOnce(messages);
        benchmark::DoNotOptimize(clusters);
    }
    state.counters["clusters"] = double(clusters);
}
BENCHMARK(clustering)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind-runs=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            const int runs = std::atoi(argv[i] + std::strlen(prefix));
            const QList<PlumoraCommunityChatMessage> messages = busyRoom(1000);
            std::size_t clusters = 0;
            for (int run = 0; run < runs; ++run)
                clusters = clusterOnce(messages);
            std::printf("%d groupings of 1000 messages into %zu clusters\n", runs, clusters);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using plumora::ChatHistoryDisk;
using plumora::PersistedChatMessage;

const QString userKey = QStringLiteral("bench-user");
const QString companionID = QStringLiteral("vavad");
const QString safeID = QString(64, u'a');

PersistedChatMessage line(qint64 sequence)
{
    PersistedChatMessage message;
    message.id = QUuid::createUuid();
    message.companionID = companionID;
    message.userKey = userKey;
    message.localSequence = sequence;
    message.role = sequence % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant");
    // A typical chat line of a sentence or two.
    message.content =
        QStringLiteral("That sounds like a lovely plan for the weekend, tell me more about it! #%1")
            .arg(sequence);
    message.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).addSecs(sequence);
    return message;
}

// A history of `lines` lines in a fresh folder, its cache built as a running session's is.
struct History
{
    explicit History(qint64 lines)
        : disk(dir.path() + QStringLiteral("/chat-history"), dir.path() + QStringLiteral("/quarantine")),
          key(*plumora::ChatHistoryCrypto::randomBytes(32))
    {
        for (qint64 sequence = 0; sequence < lines; ++sequence)
            disk.appendMessage(safeID, userKey, companionID, line(sequence), key, 0);
        next = lines;
    }

    QTemporaryDir dir;
    ChatHistoryDisk disk;
    QByteArray key;
    qint64 next = 0;
};

// One append after `range(0)` earlier lines: reads and rewrites the open chunk only.
void BM_AppendIntoHistory(benchmark::State& state)
{
    History history(state.range(0));
    for (auto _ : state) {
        history.disk.appendMessage(safeID, userKey, companionID, line(history.next++), history.key, 0);
    }
}
BENCHMARK(BM_AppendIntoHistory)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Opening a conversation: every chunk decrypted, decoded and sorted.
void BM_LoadHistory(benchmark::State& state)
{
    History history(state.range(0));
    for (auto _ : state) {
        auto messages = history.disk.loadMessages(safeID, userKey, companionID, history.key, std::nullopt, 0);
        benchmark::DoNotOptimize(messages.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadHistory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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

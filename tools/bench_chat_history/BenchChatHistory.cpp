#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

namespace {

using plumora::ChatHistoryDisk;
using plumora::ChatHistoryKeychain;
using plumora::PersistedChatMessage;
using plumora::RealClock;
using plumora::SimSecretStore;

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

// Opening a conversation as the program does: the session over the local store, its file work
// on the disk's worker. Timed: until the first bubbles can show. Counters: until every stored
// line joined the conversation, and the longest the main thread went without turning its event
// loop meanwhile (the figure's frames wait that long).
void BM_OpenConversation(benchmark::State& state)
{
    const qint64 lines = state.range(0);
    QTemporaryDir dir;
    RealClock clock;
    SimSecretStore secrets;
    ChatHistoryKeychain keychain({.secrets = secrets});
    auto disk = std::make_shared<ChatHistoryDisk>(dir.path());
    // Written straight to the disk under the store's own folder and key: the store's thread hop
    // per line would make the set-up the longest part of the run.
    const QString storeSafeID = *QCoro::waitFor(keychain.safeDirectoryID(userKey));
    const QByteArray storeKey = *QCoro::waitFor(keychain.encryptionKey());
    for (qint64 sequence = 0; sequence < lines; ++sequence)
        disk->appendMessage(storeSafeID, userKey, companionID, line(sequence), storeKey, 0);

    double allLinesMs = 0;
    double longestStallMs = 0;
    for (auto _ : state) {
        // A fresh disk each time, as at launch: nothing of the chunk cache is warm.
        auto freshDisk = std::make_shared<ChatHistoryDisk>(dir.path());
        plumora::LocalCompanionChatStore freshStore(
            {.disk = freshDisk, .keychain = keychain, .clock = clock});
        plumora::CompanionChatSessionController session({.store = freshStore, .clock = clock});

        QElapsedTimer sinceTurn;
        double stall = 0;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            stall = std::max(stall, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        sinceTurn.start();
        turns.start();

        QElapsedTimer elapsed;
        elapsed.start();
        const plumora::ChatProjections first = QCoro::waitFor(session.loadMessages(userKey, companionID));
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(first.displayBubbles.data());
        if (session.isLoadingOlderLines()) {
            QEventLoop loop;
            QObject::connect(&session, &plumora::CompanionChatSessionController::loadingOlderLinesChanged,
                             &loop, &QEventLoop::quit);
            loop.exec();
        }
        allLinesMs = double(elapsed.nsecsElapsed()) / 1e6;
        longestStallMs = std::max(longestStallMs, stall);
        if (session.messageCount() != lines)
            state.SkipWithError("not every stored line joined the conversation");
    }
    state.counters["all_lines_ms"] = allLinesMs;
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK(BM_OpenConversation)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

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

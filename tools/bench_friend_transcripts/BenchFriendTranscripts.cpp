// A long friendship's transcript fetched again in full, and a large roster listed again: the
// work an open chat's polling and each panel opening do on the main thread.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscriptMerge.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace plumora;
using Sender = PlumoraMenuDirectChatMessage::Sender;

const QDateTime kStart(QDate(2026, 5, 3), QTime(10, 0), Qt::UTC);

QUuid numbered(int n, char kind)
{
    return QUuid(QStringLiteral("%10000000-0000-4000-8000-%2")
                     .arg(QChar::fromLatin1(kind))
                     .arg(n, 12, 10, QLatin1Char('0')));
}

// Two people writing in turns, a message a minute; every tenth a line the user sent.
QList<PlumoraMenuDirectChatMessage> conversation(int count)
{
    QList<PlumoraMenuDirectChatMessage> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i)
        messages.append({.id = numbered(i, 'e'),
                         .payload = PlumoraMenuDirectChatPayload::fromBody(
                             QStringLiteral("message number %1 of a long friendship").arg(i)),
                         .sentAt = kStart.addSecs(60 * i),
                         .sender = i % 10 == 0 ? Sender::currentUser : Sender::friendUser});
    return messages;
}

// What the open chat holds before its fetch: the same conversation, and the user's newest line
// still optimistic under a local ID.
struct MergeInput
{
    QList<PlumoraMenuDirectChatMessage> held = conversation(2000);
    QList<PlumoraMenuDirectChatMessage> fetched = conversation(2000);
    MergeInput() { held[1990].id = QUuid::createUuid(); }
};

[[gnu::noinline]] QList<PlumoraMenuDirectChatMessage> mergeFullOnce(const MergeInput& input)
{
    return FriendTranscriptMerge::mergedHostedTranscript(input.fetched, input.held,
                                                         HostedFriendMessageMergeMode::fullSnapshot);
}

[[gnu::noinline]] QList<PlumoraMenuDirectChatMessage> mergeDeltaOnce(const MergeInput& input)
{
    return FriendTranscriptMerge::mergedHostedTranscript(input.fetched, input.held,
                                                         HostedFriendMessageMergeMode::delta);
}

// The friends backend the roster is built over; the snapshot never calls it.
class IdleFriendsService final : public PlumoraFriendsServicing
{
public:
    QCoro::Task<std::optional<PlumoraFriendsLookupResult>> lookupUserByPlumoraID(TaskContext,
                                                                                 QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<PlumoraFriendsSendResult> sendFriendRequest(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<QUuid> acceptFriendRequest(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<> declineFriendRequest(TaskContext, QUuid) override { co_return; }
    QCoro::Task<> cancelFriendRequest(TaskContext, QUuid) override { co_return; }
    QCoro::Task<> removeFriendship(TaskContext, QUuid) override { co_return; }
    QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
    listFriendRequests(TaskContext, PlumoraFriendRequestListDirection) override
    {
        co_return {};
    }
    QCoro::Task<std::vector<PlumoraHostedFriendship>> listFriendships(TaskContext) override { co_return {}; }
    QCoro::Task<PlumoraGiftSentResult> recordGiftSent(TaskContext, QUuid, QString, QString) override
    {
        co_return {};
    }
    QCoro::Task<std::vector<PlumoraFriendGift>> listPendingFriendGifts(TaskContext) override { co_return {}; }
    QCoro::Task<PlumoraFriendGiftActionResult> acceptFriendGift(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<PlumoraFriendGiftActionResult> openFriendGift(TaskContext, QUuid, std::optional<QString>,
                                                              std::optional<QString>,
                                                              std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<QDateTime> markFriendGiftRevealed(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<PlumoraFriendEmojiDeliveryResult>
    sendFriendEmojiDelivery(TaskContext, QUuid, PlumoraFriendEmoji, QString, QString, qint64) override
    {
        co_return {};
    }
    QCoro::Task<QUuid> sendFriendMessage(TaskContext, QUuid, QString) override { co_return {}; }
    QCoro::Task<std::vector<PlumoraFriendMessage>> listFriendMessages(TaskContext, QUuid,
                                                                      std::optional<QDateTime>) override
    {
        co_return {};
    }
    QCoro::Task<> publishFriendEmojiDeliveryClaim(TaskContext, QUuid, QUuid, QUuid, qint64) override
    {
        co_return;
    }
    QCoro::Task<std::shared_ptr<FriendLiveFeed>>
    startFriendRuntime(TaskContext, std::vector<PlumoraHostedFriendship>) override
    {
        co_return std::shared_ptr<FriendLiveFeed>();
    }
    QCoro::Task<> stopFriendRuntime() override { co_return; }
};

std::vector<PlumoraHostedFriendship> listing(int count, int streak)
{
    std::vector<PlumoraHostedFriendship> friendships;
    friendships.reserve(count);
    for (int i = 0; i < count; ++i)
        friendships.push_back(
            {.friendshipID = numbered(i, 'f'),
             .otherUserID = numbered(i, 'a'),
             .otherUsername = QStringLiteral("friend%1").arg(i),
             .otherDiscriminator = i,
             .otherDisplayName = QStringLiteral("Friend %1").arg(i),
             .giftStreak = streak,
             .emojiCooldownUntil = i % 3 == 0 ? std::optional(kStart.addSecs(600)) : std::nullopt,
             .createdAt = kStart});
    return friendships;
}

// A signed-in user's roster holding 300 friends, each with a short transcript, listed again
// with every streak one higher, then back.
struct RosterWorld
{
    VirtualClock clock{kStart};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AccessModel access{
        {.id = QStringLiteral("USER-A"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true},
        false,
        kStart};
    IdleFriendsService service;
    FriendsUserGeneration generation;
    FriendChatSelection selection;
    FriendTranscripts transcripts{{.access = access, .defaults = *defaults, .selection = selection}};
    FriendRoster roster{{.clock = clock,
                         .access = access,
                         .service = service,
                         .transcripts = transcripts,
                         .selection = selection,
                         .generation = generation}};
    std::vector<PlumoraHostedFriendship> listings[2] = {listing(300, 4), listing(300, 5)};
    int next = 0;

    RosterWorld()
    {
        roster.applyFriendshipsSnapshot(listings[1]);
        for (const PlumoraMenuFriend& row : roster.menuFriends())
            transcripts.applyHostedMessages(conversation(5), HostedFriendMessageMergeMode::fullSnapshot,
                                            row.id);
    }
};

[[gnu::noinline]] void applySnapshotOnce(RosterWorld& world)
{
    world.roster.applyFriendshipsSnapshot(world.listings[world.next]);
    world.next = 1 - world.next;
}

void BM_FullFetchOf2000Into2000(benchmark::State& state)
{
    const MergeInput input;
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeFullOnce(input));
}
BENCHMARK(BM_FullFetchOf2000Into2000)->Unit(benchmark::kMicrosecond);

void BM_DeltaFetchOf2000Into2000(benchmark::State& state)
{
    const MergeInput input;
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeDeltaOnce(input));
}
BENCHMARK(BM_DeltaFetchOf2000Into2000)->Unit(benchmark::kMicrosecond);

void BM_RosterSnapshotOf300(benchmark::State& state)
{
    RosterWorld world;
    for (auto _ : state)
        applySnapshotOnce(world);
}
BENCHMARK(BM_RosterSnapshotOf300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind-runs=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const int runs = std::atoi(argv[i] + std::strlen(prefix));
        const MergeInput input;
        RosterWorld world;
        qsizetype lines = 0;
        for (int run = 0; run < runs; ++run) {
            lines = mergeFullOnce(input).size();
            lines += mergeDeltaOnce(input).size();
            applySnapshotOnce(world);
        }
        std::printf("%d runs: %lld transcript lines, %lld roster rows\n", runs, static_cast<long long>(lines),
                    static_cast<long long>(world.roster.menuFriends().size()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "ChatCompletionsDouble.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using plumora::Json;
using plumora::LocalReply;
using plumora::LocalRequest;

const QByteArray benchKey = "bench-install-key";

struct WireReply
{
    int status = 0;
    QByteArray body;
};

// The local backend (in memory) and its server, spoken to over real loopback sockets.
struct LocalBackendOnLoopback
{
    LocalBackendOnLoopback()
    {
        plumora::LocalBackendOptions options;
        options.apiKey = benchKey;
        options.jwtSecret = QByteArray(64, 'j');
        // A benchmark sends far more than a person would.
        options.maxRequestsPerSecond = 1'000'000;
        options.chatModel.baseUrl = chatModel.baseUrl();
        options.chatModel.model = QString::fromLatin1(ChatCompletionsDouble::model);
        backend = std::make_unique<plumora::LocalBackend>(options, clock, network);
        server = std::make_unique<plumora::LocalBackendServer>(*backend);
        server->start();
    }

    QNetworkRequest request(const QString& pathAndQuery) const
    {
        QNetworkRequest request(QUrl(server->baseUrl().toString() + pathAndQuery));
        request.setRawHeader("apikey", benchKey);
        request.setRawHeader("Authorization", "Bearer " + (accessToken.isEmpty() ? benchKey : accessToken));
        request.setRawHeader("Accept", "application/json");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        return request;
    }

    WireReply send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {})
    {
        QNetworkReply* reply = network.sendCustomRequest(request(pathAndQuery), method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        WireReply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->readAll()};
        reply->deleteLater();
        return answer;
    }

    // Signs up and in one account; false when auth is not served.
    bool signIn(benchmark::State& state)
    {
        return signIn([&state](const std::string& why) { state.SkipWithError(why.c_str()); });
    }

    bool signIn(const std::function<void(const std::string&)>& fail)
    {
        const QByteArray credentials = R"({"email":"bench@example.com","password":"correct horse battery"})";
        send("POST", QStringLiteral("/auth/v1/signup"), credentials);
        const WireReply token =
            send("POST", QStringLiteral("/auth/v1/token?grant_type=password"), credentials);
        if (token.status != 200) {
            fail("password sign-in answered " + std::to_string(token.status));
            return false;
        }
        accessToken = QByteArray::fromStdString(plumora::parseJson(token.body).value("access_token", ""));
        // The community chat's send function needs the sender's shared profile.
        const std::string userId = plumora::parseJson(token.body)["user"].value("id", std::string());
        QNetworkRequest upsert = request(QStringLiteral("/rest/v1/profiles?on_conflict=id"));
        upsert.setRawHeader("Prefer", "resolution=merge-duplicates");
        QNetworkReply* reply = network.post(
            upsert, QByteArray::fromStdString(Json{{"id", userId}, {"display_name", "Bench"}}.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        if (status / 100 != 2) {
            fail("the profile upsert answered " + std::to_string(status));
            return false;
        }
        return true;
    }

    plumora::RealClock clock;
    QNetworkAccessManager network;
    ChatCompletionsDouble chatModel;
    std::unique_ptr<plumora::LocalBackend> backend;
    std::unique_ptr<plumora::LocalBackendServer> server;
    QByteArray accessToken;
};

QByteArray communityMessage(int index)
{
    Json arguments = {
        {"p_channel_id", "general"},
        {"p_body", "a message of the bench, number " + std::to_string(index)},
        {"p_client_request_id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
    return QByteArray::fromStdString(arguments.dump());
}

// One password grant: the hash check and a new session's tokens.
void BM_PasswordSignIn(benchmark::State& state)
{
    LocalBackendOnLoopback local;
    if (!local.signIn(state))
        return;
    const QByteArray credentials = R"({"email":"bench@example.com","password":"correct horse battery"})";
    for (auto _ : state) {
        const WireReply reply =
            local.send("POST", QStringLiteral("/auth/v1/token?grant_type=password"), credentials);
        if (reply.status != 200) {
            state.SkipWithError(("password sign-in answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
}
BENCHMARK(BM_PasswordSignIn)->Unit(benchmark::kMillisecond);

// One call of the community chat's send function, which checks, stores and broadcasts.
void BM_Rpc(benchmark::State& state)
{
    LocalBackendOnLoopback local;
    if (!local.signIn(state))
        return;
    int index = 0;
    for (auto _ : state) {
        const WireReply reply =
            local.send("POST", QStringLiteral("/rest/v1/rpc/plumora_send_community_chat_message"),
                       communityMessage(index++));
        if (reply.status / 100 != 2) {
            state.SkipWithError(("the RPC answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
}
BENCHMARK(BM_Rpc)->Unit(benchmark::kMicrosecond);

// 100 rows of a public table, as the community chat reads its page.
void BM_TableRead100Rows(benchmark::State& state)
{
    LocalBackendOnLoopback local;
    if (!local.signIn(state))
        return;
    for (int index = 0; index < 100; ++index) {
        const WireReply reply =
            local.send("POST", QStringLiteral("/rest/v1/rpc/plumora_send_community_chat_message"),
                       communityMessage(index));
        if (reply.status / 100 != 2) {
            state.SkipWithError(("storing a row answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
    const QString page = QStringLiteral("/rest/v1/chat_messages?select=*&order=created_at.desc&limit=100");
    for (auto _ : state) {
        const WireReply reply = local.send("GET", page);
        if (reply.status != 200) {
            state.SkipWithError(("the table read answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
}
BENCHMARK(BM_TableRead100Rows)->Unit(benchmark::kMicrosecond);

// A chat turn: from the request to the first streamed byte, with the model answering at once.
void BM_ChatTurnTimeToFirstByte(benchmark::State& state)
{
    LocalBackendOnLoopback local;
    if (!local.signIn(state))
        return;
    const QByteArray turn = R"({"companion_id":"mochi","messages":[{"role":"user","content":"Hi!"}]})";
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply =
            local.network.post(local.request(QStringLiteral("/functions/v1/ai-chat")), turn);
        QEventLoop loop;
        qint64 firstByte = -1;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            if (firstByte < 0)
                firstByte = timer.nsecsElapsed();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        if (status != 200 || firstByte < 0) {
            state.SkipWithError(("the chat function answered " + std::to_string(status)).c_str());
            return;
        }
        state.SetIterationTime(double(firstByte) / 1e9);
    }
}
BENCHMARK(BM_ChatTurnTimeToFirstByte)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a signed-in program asks while its companion only idles: the gift queue's poll (every
// 15 s) and the community chat's resync, one page of each channel (about every minute), as the
// program words them. The account is a fresh one's: no friends, no gifts, and a few community
// messages of its own, each page embedding the author's profile.
struct IdleInstall
{
    static constexpr int communityMessages = 10;

    bool prepare(const std::function<void(const std::string&)>& fail)
    {
        if (!local.signIn(fail))
            return false;
        for (int index = 0; index < communityMessages; ++index) {
            const WireReply reply =
                local.send("POST", QStringLiteral("/rest/v1/rpc/plumora_send_community_chat_message"),
                           communityMessage(index));
            if (reply.status / 100 != 2) {
                fail("storing a community message answered " + std::to_string(reply.status));
                return false;
            }
        }
        return true;
    }

    static QString communityPage(const QString& channel)
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("select"),
                           QStringLiteral("id,\nchannel_id,\nauthor_id,\nbody,\ncreated_at,\n"
                                          "author:profiles!chat_messages_author_id_fkey(\n  id,\n  "
                                          "display_name,\n  avatar_url\n)"));
        query.addQueryItem(QStringLiteral("channel_id"), QStringLiteral("eq.") + channel);
        query.addQueryItem(QStringLiteral("order"), QStringLiteral("created_at.desc.nullslast"));
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("80"));
        return QStringLiteral("/rest/v1/chat_messages?") + query.toString(QUrl::FullyEncoded);
    }

    WireReply giftsPoll() { return local.send("POST", giftsPollPath, "{}"); }
    WireReply communityPoll() { return local.send("GET", communityPage(QStringLiteral("general"))); }

    // The polls handed to the backend directly: its own work, without the HTTP on either side.
    LocalReply giftsPollHandled()
    {
        LocalRequest request =
            LocalRequest::postJson(giftsPollPath, Json::object(), benchKey, local.accessToken);
        return handled(std::move(request));
    }

    LocalReply communityPollHandled()
    {
        const QString page = communityPage(QStringLiteral("general"));
        const qsizetype queryAt = page.indexOf(u'?');
        LocalRequest request;
        request.method = "GET";
        request.path = page.left(queryAt);
        request.query = QUrlQuery(page.mid(queryAt + 1));
        request.headers = {{"apikey", benchKey}, {"Authorization", "Bearer " + local.accessToken}};
        return handled(std::move(request));
    }

    LocalReply handled(LocalRequest request)
    {
        request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
        return QCoro::waitFor(local.backend->handle(std::move(request)));
    }

    inline static const QString giftsPollPath = QStringLiteral("/rest/v1/rpc/list_pending_friend_gifts");
    LocalBackendOnLoopback local;
};

void timeIdlePoll(benchmark::State& state, const std::function<WireReply(IdleInstall&)>& poll)
{
    IdleInstall install;
    if (!install.prepare([&state](const std::string& why) { state.SkipWithError(why.c_str()); }))
        return;
    for (auto _ : state) {
        const WireReply reply = poll(install);
        if (reply.status != 200) {
            state.SkipWithError(("the poll answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
}

void BM_IdleGiftsPoll(benchmark::State& state)
{
    timeIdlePoll(state, [](IdleInstall& install) { return install.giftsPoll(); });
}
BENCHMARK(BM_IdleGiftsPoll)->Unit(benchmark::kMicrosecond);

void BM_IdleCommunityPage(benchmark::State& state)
{
    timeIdlePoll(state, [](IdleInstall& install) { return install.communityPoll(); });
}
BENCHMARK(BM_IdleCommunityPage)->Unit(benchmark::kMicrosecond);

// A signed-in user with 300 friends and 2,000 messages on each friendship, as a long-used
// install holds them. The rows go straight into the tables in one transaction: sent one by one
// over the wire they would take far longer than the benchmark.
struct FriendsDatabase
{
    static constexpr int friends = 300;
    static constexpr int messagesPerFriend = 2000;

    bool fill(benchmark::State& state)
    {
        if (!local.signIn(state))
            return false;
        const QString me = QString::fromStdString(
            plumora::parseJson(local.send("GET", QStringLiteral("/auth/v1/user")).body).value("id", ""));
        if (me.isEmpty()) {
            state.SkipWithError("the signed-in user was not found");
            return false;
        }
        plumora::LocalRestService& rest = local.backend->rest();
        const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        local.backend->store().write([&] {
            rest.putRow(QStringLiteral("plumora_identities"), Json{{"user_id", me.toStdString()},
                                                                   {"plumora_username", "bench"},
                                                                   {"plumora_discriminator", 1000}});
            for (int index = 0; index < friends; ++index) {
                const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
                const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                const bool meFirst = me < other;
                rest.putRow(QStringLiteral("plumora_identities"),
                            Json{{"user_id", other.toStdString()},
                                 {"plumora_username", "friend" + std::to_string(index)},
                                 {"plumora_discriminator", 1000 + index}});
                rest.putRow(
                    QStringLiteral("profiles"),
                    Json{{"id", other.toStdString()}, {"display_name", "Friend " + std::to_string(index)}});
                rest.putRow(
                    QStringLiteral("friendships"),
                    Json{{"id", id.toStdString()},
                         {"user_low", (meFirst ? me : other).toStdString()},
                         {"user_high", (meFirst ? other : me).toStdString()},
                         {"created_at", start.addSecs(index).toString(Qt::ISODateWithMs).toStdString()},
                         {"removed", false}});
                for (int message = 0; message < messagesPerFriend; ++message)
                    rest.putRow(
                        QStringLiteral("friend_messages"),
                        Json{{"friendship_id", id.toStdString()},
                             {"sender_id", (message % 2 ? me : other).toStdString()},
                             {"body", "message " + std::to_string(message) + " between friends"},
                             {"message_kind", "text"},
                             {"message_metadata", nullptr},
                             {"created_at", start.addSecs(friends + index * messagesPerFriend + message)
                                                .toString(Qt::ISODateWithMs)
                                                .toStdString()}});
                if (index == friends / 2) {
                    middleFriendship = id;
                    middleFriend = other;
                }
            }
        });
        return true;
    }

    LocalBackendOnLoopback local;
    QString middleFriendship;
    QString middleFriend;
};

// The one database every friends benchmark reads, made at the first and dropped before the
// application goes.
std::unique_ptr<FriendsDatabase>& sharedFriendsDatabase()
{
    static std::unique_ptr<FriendsDatabase> database;
    return database;
}

FriendsDatabase* friendsDatabase(benchmark::State& state)
{
    std::unique_ptr<FriendsDatabase>& database = sharedFriendsDatabase();
    if (!database) {
        database = std::make_unique<FriendsDatabase>();
        if (!database->fill(state)) {
            database.reset();
            return nullptr;
        }
    }
    return database.get();
}

// One RPC of the friends page against that database; `arguments` as the client sends them.
void timeFriendsRpc(benchmark::State& state, const char* rpc,
                    const std::function<Json(FriendsDatabase&)>& arguments)
{
    FriendsDatabase* database = friendsDatabase(state);
    if (!database)
        return;
    const QByteArray body = QByteArray::fromStdString(arguments(*database).dump());
    const QString path = QStringLiteral("/rest/v1/rpc/") + QLatin1String(rpc);
    for (auto _ : state) {
        const WireReply reply = database->local.send("POST", path, body);
        if (reply.status / 100 != 2) {
            state.SkipWithError((std::string(rpc) + " answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
}

void BM_Friends300ListFriendships(benchmark::State& state)
{
    timeFriendsRpc(state, "list_friendships", [](FriendsDatabase&) { return Json::object(); });
}
BENCHMARK(BM_Friends300ListFriendships)->Unit(benchmark::kMillisecond);

void BM_Friends300ListFriendMessages(benchmark::State& state)
{
    timeFriendsRpc(state, "list_friend_messages", [](FriendsDatabase& database) {
        return Json{{"friendship", database.middleFriendship.toStdString()}, {"since", nullptr}};
    });
}
BENCHMARK(BM_Friends300ListFriendMessages)->Unit(benchmark::kMillisecond);

void BM_Friends300ListFriendRequests(benchmark::State& state)
{
    timeFriendsRpc(state, "list_friend_requests_enriched", [](FriendsDatabase&) {
        return Json{{"direction", "all"}};
    });
}
BENCHMARK(BM_Friends300ListFriendRequests)->Unit(benchmark::kMillisecond);

void BM_Friends300LookupByID(benchmark::State& state)
{
    timeFriendsRpc(state, "lookup_user_by_plumora_id", [](FriendsDatabase&) {
        return Json{{"target_id", "friend150#1150"}};
    });
}
BENCHMARK(BM_Friends300LookupByID)->Unit(benchmark::kMillisecond);

void BM_Friends300ListPendingGifts(benchmark::State& state)
{
    timeFriendsRpc(state, "list_pending_friend_gifts", [](FriendsDatabase&) { return Json::object(); });
}
BENCHMARK(BM_Friends300ListPendingGifts)->Unit(benchmark::kMillisecond);

// A table read with a client's filter against that database, finding one row: `filter` as the
// client writes it.
void timeFriendsTableRead(benchmark::State& state, const char* table,
                          const std::function<QString(FriendsDatabase&)>& filter)
{
    FriendsDatabase* database = friendsDatabase(state);
    if (!database)
        return;
    const QString path =
        QStringLiteral("/rest/v1/") + QLatin1String(table) + QStringLiteral("?select=*&") + filter(*database);
    for (auto _ : state) {
        const WireReply reply = database->local.send("GET", path);
        if (reply.status != 200 || plumora::parseJson(reply.body).size() != 1) {
            state.SkipWithError(("the read answered " + std::to_string(reply.status)).c_str());
            return;
        }
    }
}

void BM_Friends300TableReadByOwner(benchmark::State& state)
{
    timeFriendsTableRead(state, "profiles", [](FriendsDatabase& database) {
        return QStringLiteral("id=eq.") + database.middleFriend;
    });
}
BENCHMARK(BM_Friends300TableReadByOwner)->Unit(benchmark::kMillisecond);

void BM_Friends300TableReadByIndexedMember(benchmark::State& state)
{
    timeFriendsTableRead(state, "plumora_identities",
                         [](FriendsDatabase&) { return QStringLiteral("plumora_username=eq.bench"); });
}
BENCHMARK(BM_Friends300TableReadByIndexedMember)->Unit(benchmark::kMillisecond);

// Voluntary context switches of every thread of this process.
long long contextSwitches()
{
    long long total = 0;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

// An idle server (after one request, so its sockets and the network threads exist): how often
// the process wakes in a second of the event loop with nothing to do. The one timer that ends
// the second is counted out.
void BM_IdleWakeups(benchmark::State& state)
{
    LocalBackendOnLoopback local;
    local.send("GET", QStringLiteral("/rest/v1/"));
    double wakeups = 0;
    for (auto _ : state) {
        const long long before = contextSwitches();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        wakeups += double(contextSwitches() - before - 1);
    }
    state.counters["wakeupsPerSecond"] = benchmark::Counter(wakeups / double(state.iterations()));
}
BENCHMARK(BM_IdleWakeups)->Iterations(3)->Unit(benchmark::kMillisecond);

// The routines tools/bench_local_backend/callgrind.sh counts the instructions of: the program's
// idle polls over the loopback sockets (what the thread that sends and serves them runs, without
// the network manager's own thread) and the same polls handed to the backend directly.
[[gnu::noinline]] bool measureIdleGiftsPoll(IdleInstall& install)
{
    return install.giftsPoll().status == 200;
}

[[gnu::noinline]] bool measureIdleCommunityPage(IdleInstall& install)
{
    return install.communityPoll().status == 200;
}

[[gnu::noinline]] bool measureIdleGiftsPollHandled(IdleInstall& install)
{
    return install.giftsPollHandled().status == 200;
}

[[gnu::noinline]] bool measureIdleCommunityPageHandled(IdleInstall& install)
{
    return install.communityPollHandled().status == 200;
}

int runForCallgrind(int calls)
{
    IdleInstall install;
    if (!install.prepare([](const std::string& why) { std::fprintf(stderr, "%s\n", why.c_str()); }))
        return 1;
    // Once round outside the counted routines, so the first call's setting up is not counted.
    bool answered = install.giftsPoll().status == 200 && install.communityPoll().status == 200 &&
                    install.giftsPollHandled().status == 200 && install.communityPollHandled().status == 200;
    for (int call = 0; call < calls; ++call)
        answered = measureIdleGiftsPoll(install) && measureIdleCommunityPage(install) &&
                   measureIdleGiftsPollHandled(install) && measureIdleCommunityPageHandled(install) &&
                   answered;
    if (!answered) {
        std::fprintf(stderr, "an idle poll was not answered 200\n");
        return 1;
    }
    std::printf("%d calls each\n", calls);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const char* callgrindPrefix = "--callgrind=";
    for (int index = 1; index < argc; ++index)
        if (std::strncmp(argv[index], callgrindPrefix, std::strlen(callgrindPrefix)) == 0)
            return runForCallgrind(std::atoi(argv[index] + std::strlen(callgrindPrefix)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    sharedFriendsDatabase().reset();
    benchmark::Shutdown();
    return 0;
}

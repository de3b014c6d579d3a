#include "ChatCompletionsDouble.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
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

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using plumora::Json;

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
        const QByteArray credentials = R"({"email":"bench@example.com","password":"correct horse battery"})";
        send("POST", QStringLiteral("/auth/v1/signup"), credentials);
        const WireReply token =
            send("POST", QStringLiteral("/auth/v1/token?grant_type=password"), credentials);
        if (token.status != 200) {
            state.SkipWithError(("password sign-in answered " + std::to_string(token.status)).c_str());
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
            state.SkipWithError(("the profile upsert answered " + std::to_string(status)).c_str());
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

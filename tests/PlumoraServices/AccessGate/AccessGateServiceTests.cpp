#include "PlumoraServices/AccessGate/PlumoraAppAccessGateService.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServiceError.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <mutex>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using ServiceError = PlumoraAppAccessGateServiceError;

const Json kRecord = Json::parse(R"({"allowedToUseApp": true, "jurisdiction": "US-CA",
                                     "evaluatedAt": "2026-03-01T09:30:00.125Z", "sessionId": "s-1"})");

// What the journal hands to error reporting, as "message {metadata}".
class GateReportSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        std::lock_guard lock(m_mutex);
        if (category != QStringLiteral("access-gate"))
            return;
        Json fields = Json::object();
        for (const auto& [key, value] : metadata.value_or(DiagnosticsMetadata()))
            fields[key.toStdString()] = value.toStdString();
        m_reports.push_back(message + QStringLiteral(" ") + QString::fromStdString(fields.dump()));
    }
    std::vector<QString> reports() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<QString> m_reports;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

class AccessGateService : public testing::VirtualClockTest
{
protected:
    std::unique_ptr<PlumoraAppAccessGateService> serviceAt(std::optional<QUrl> base)
    {
        return std::make_unique<PlumoraAppAccessGateService>(PlumoraAppAccessGateService::Parts{
            .baseURL = std::move(base), .clock = clock, .diagnostics = &journal, .session = &session});
    }
    PlumoraAppAccessGateService& service()
    {
        if (!m_service)
            m_service = serviceAt(server.url(QStringLiteral("/gate")));
        return *m_service;
    }
    // Runs `task` in the event loop the server answers from; rethrows what it threw.
    template <typename T> T run(QCoro::Task<T> task)
    {
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        auto running = settle(std::move(task), result, error, done);
        EXPECT_TRUE(testing::waitUntil([&] { return done; }));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
    template <typename T> std::optional<ServiceError> failureOf(QCoro::Task<T> task)
    {
        try {
            run(std::move(task));
        } catch (const ServiceError& error) {
            return error;
        }
        ADD_FAILURE() << "the request did not fail with a service error";
        return std::nullopt;
    }
    std::vector<QString> reported() const { return sink.reports(); }

    QTemporaryDir home;
    GateReportSink sink;
    PlumoraDiagnosticsStore journal{AppPaths::underRoot(home.path()), &sink};
    LoopbackServer server;
    QNetworkAccessManager session;
    std::unique_ptr<PlumoraAppAccessGateService> m_service;
};

TEST_F(AccessGateService, PostsJsonToTheEndpointWithoutCredentials)
{
    server.on("POST", "/gate/requirements", ScriptedReply::json({{"jurisdiction", "US-CA"}}));
    run(service().fetchRequirements(QStringLiteral("US-CA")));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.json(), (Json{{"jurisdiction", "US-CA"}}));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.header("Authorization").isEmpty());
    EXPECT_TRUE(request.header("Cookie").isEmpty());
    EXPECT_TRUE(request.header("apikey").isEmpty());
}

TEST_F(AccessGateService, ABaseWithATrailingSlashGivesTheSameEndpoint)
{
    const QUrl base(QStringLiteral("https://gate.example.org/v1"));
    const QUrl slashed(QStringLiteral("https://gate.example.org/v1/"));
    EXPECT_EQ(PlumoraAppAccessGateService::endpoint(base, QStringLiteral("evaluate")),
              QUrl(QStringLiteral("https://gate.example.org/v1/evaluate")));
    EXPECT_EQ(PlumoraAppAccessGateService::endpoint(slashed, QStringLiteral("evaluate")),
              PlumoraAppAccessGateService::endpoint(base, QStringLiteral("evaluate")));
    server.on("POST", "/gate/session", ScriptedReply::json({{"record", kRecord}}));
    auto trailing = serviceAt(server.url(QStringLiteral("/gate/")));
    run(trailing->refreshSession(QStringLiteral("US-CA"), std::nullopt, std::nullopt));
    EXPECT_EQ(server.requests().at(0).path, QStringLiteral("/gate/session"));
}

TEST_F(AccessGateService, OnlyHttpsOrThisMachineCountsAsConfigured)
{
    const struct
    {
        const char* base;
        bool allowed;
    } cases[] = {{"https://gate.example.org", true}, {"http://127.0.0.1:8080/gate", true},
                 {"http://localhost:9/gate", true},  {"http://[::1]:9/gate", true},
                 {"http://gate.example.org", false}, {"ftp://gate.example.org", false},
                 {"file:///tmp/gate", false},        {"http://127.0.0.1.example.org", false}};
    for (const auto& row : cases) {
        EXPECT_EQ(PlumoraAppAccessGateService::isAllowedBase(QUrl(QString::fromLatin1(row.base))),
                  row.allowed)
            << row.base;
        EXPECT_EQ(serviceAt(QUrl(QString::fromLatin1(row.base)))->baseURL().has_value(), row.allowed)
            << row.base;
    }
}

TEST_F(AccessGateService, WithoutABaseEveryOperationFailsAtOnceAndSendsNothing)
{
    auto unconfigured = serviceAt(std::nullopt);
    auto plain = serviceAt(QUrl(QStringLiteral("http://gate.example.org")));
    for (PlumoraAppAccessGateService* candidate : {unconfigured.get(), plain.get()}) {
        const auto a = failureOf(candidate->fetchRequirements(QStringLiteral("GB")));
        const auto b = failureOf(candidate->evaluate(QStringLiteral("GB"), QDate(2000, 1, 1), 25));
        const auto c =
            failureOf(candidate->refreshSession(QStringLiteral("GB"), QStringLiteral("s"), std::nullopt));
        for (const auto& failure : {a, b, c}) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->kind(), ServiceError::Kind::missingConfiguration);
            EXPECT_STREQ(
                failure->what(),
                "K-ID onboarding is enabled, but no Fablewisp backend age-gate endpoint is configured.");
        }
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(reported().empty());
}

TEST_F(AccessGateService, TheSuccessRangeIsTwoHundredTo299)
{
    const struct
    {
        int status;
        bool succeeds;
    } cases[] = {{199, false}, {200, true}, {299, true}, {300, false}};
    for (const auto& row : cases) {
        server.on("POST", "/gate/requirements", ScriptedReply::json({{"jurisdiction", "GB"}}, row.status),
                  testing::Repeat::once);
        if (row.succeeds) {
            EXPECT_NO_THROW(run(service().fetchRequirements(QStringLiteral("GB")))) << row.status;
        } else {
            const auto failure = failureOf(service().fetchRequirements(QStringLiteral("GB")));
            ASSERT_TRUE(failure) << row.status;
            EXPECT_EQ(failure->kind(), ServiceError::Kind::requestFailed);
            EXPECT_EQ(failure->statusCode(), row.status);
        }
    }
}

TEST_F(AccessGateService, ARefusalShowsTheServersMessageOrTheStatus)
{
    const QString fallback =
        QStringLiteral("Fablewisp couldn't complete the birthday check right now (HTTP 503).");
    const struct
    {
        const char* name;
        QByteArray body;
        QString description;
    } cases[] = {{"message", R"({"message": "Region not served."})", QStringLiteral("Region not served.")},
                 {"emptyMessage", R"({"message": ""})", fallback},
                 {"noMessage", R"({"error": "x"})", fallback},
                 {"nullMessage", R"({"message": null})", fallback},
                 {"numberMessage", R"({"message": 4})", fallback},
                 {"notJson", "<html>busy</html>", fallback}};
    for (const auto& row : cases) {
        server.on("POST", "/gate/evaluate", ScriptedReply::text(row.body, 503, "application/json"),
                  testing::Repeat::once);
        const auto failure = failureOf(service().evaluate(QStringLiteral("GB"), std::nullopt, 30));
        ASSERT_TRUE(failure) << row.name;
        EXPECT_EQ(failure->errorDescription(), row.description) << row.name;
    }
    const auto reports = reported();
    ASSERT_EQ(reports.size(), std::size(cases));
    for (const QString& report : reports)
        EXPECT_EQ(report,
                  QStringLiteral(R"(app_access_gate_http_error {"path":"evaluate","status_code":"503"})"));
}

TEST_F(AccessGateService, AnAnswerThatDoesNotDecodeIsReportedAndRefused)
{
    const QByteArray bodies[] = {
        R"({"shouldDisplay": true})", "not json",
        R"({"record": {"allowedToUseApp": true, "jurisdiction": "GB", "evaluatedAt": "2026-03-01"}})"};
    server.on("POST", "/gate/requirements", ScriptedReply::text(bodies[0], 200, "application/json"));
    server.on("POST", "/gate/evaluate", ScriptedReply::text(bodies[1], 200, "application/json"));
    server.on("POST", "/gate/session", ScriptedReply::text(bodies[2], 200, "application/json"));
    const auto a = failureOf(service().fetchRequirements(QStringLiteral("GB")));
    const auto b = failureOf(service().evaluate(QStringLiteral("GB"), std::nullopt, std::nullopt));
    const auto c =
        failureOf(service().refreshSession(QStringLiteral("GB"), QStringLiteral("s"), std::nullopt));
    for (const auto& failure : {a, b, c}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), ServiceError::Kind::invalidResponse);
        EXPECT_STREQ(failure->what(),
                     "Fablewisp couldn't read the app-access response from the onboarding service.");
    }
    EXPECT_EQ(reported(),
              (std::vector<QString>{QStringLiteral(R"(app_access_gate_decode_error {"path":"requirements"})"),
                                    QStringLiteral(R"(app_access_gate_decode_error {"path":"evaluate"})"),
                                    QStringLiteral(R"(app_access_gate_decode_error {"path":"session"})")}));
}

TEST_F(AccessGateService, EvaluationSendsThePickedDayAndDecodesTheVerdict)
{
    server.on("POST", "/gate/evaluate",
              ScriptedReply::json({{"record", kRecord}, {"blockingReason", nullptr}, {"unknown", 1}}));
    const auto evaluation =
        run(service().evaluate(QStringLiteral("US-CA"), QDate(2010, 12, 31), std::nullopt));
    EXPECT_EQ(server.requests().at(0).json(),
              (Json{{"jurisdiction", "US-CA"}, {"dateOfBirth", "2010-12-31"}}));
    EXPECT_TRUE(evaluation.record.allowedToUseApp);
    EXPECT_EQ(evaluation.record.sessionID, QStringLiteral("s-1"));
    EXPECT_EQ(evaluation.record.evaluatedAt, QDateTime(QDate(2026, 3, 1), QTime(9, 30, 0, 125), Qt::UTC));
    EXPECT_EQ(evaluation.blockingReason, std::nullopt);
}

TEST_F(AccessGateService, ARefreshSendsOnlyTheValuesItHas)
{
    server.on("POST", "/gate/session", ScriptedReply::json({{"record", kRecord}}));
    run(service().refreshSession(QStringLiteral("GB"), std::nullopt, QStringLiteral("k-1")));
    EXPECT_EQ(server.requests().at(0).json(), (Json{{"jurisdiction", "GB"}, {"kuid", "k-1"}}));
}

TEST_F(AccessGateService, AGateThatNeverAnswersTimesOutAfterAMinute)
{
    server.on("POST", "/gate/requirements", ScriptedReply::noAnswer());
    std::optional<PlumoraAppAccessGateRequirements> result;
    std::exception_ptr error;
    bool done = false;
    auto running = settle(service().fetchRequirements(QStringLiteral("GB")), result, error, done);
    ASSERT_TRUE(server.waitForRequests(1));
    advance(std::chrono::seconds(59));
    EXPECT_FALSE(testing::waitUntil([&] { return done; }, std::chrono::milliseconds(50)));
    advance(std::chrono::seconds(1));
    ASSERT_TRUE(testing::waitUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), AccessGateTransportError);
    EXPECT_TRUE(reported().empty()) << "a transport failure is not reported";
}

TEST_F(AccessGateService, ADroppedConnectionIsATransportFailure)
{
    server.on("POST", "/gate/evaluate", ScriptedReply::dropConnection());
    EXPECT_THROW(run(service().evaluate(QStringLiteral("GB"), std::nullopt, 20)), AccessGateTransportError);
}

} // namespace
} // namespace plumora

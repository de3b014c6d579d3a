// Secrets and personal data planted where callers really put them (metadata, messages, event
// arguments, the user's profile) must reach neither the error-report nor the analytics double.
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"

#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/ErrorReportServiceDouble.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Level = PlumoraDiagnosticsLogLevel;

const QString kBearer = QStringLiteral("cnry-bearer-7f3a9d");
const QString kRefreshToken = QStringLiteral("cnry-refresh-51c2e8");
const QString kEmail = QStringLiteral("canary.person@example.org");
const QString kPassword = QStringLiteral("cnry-pass-90d1");
const QString kLogin = QStringLiteral("canaryuser");
const QString kAuthorization = QStringLiteral("Y25yeS1hdXRoLWhkcg==");
const QString kQuery = QStringLiteral("cnry-query-77ab");
const QString kJwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJjYW5hcnkifQ.Y25yeS1qd3Qtc2ln");
const QString kHome = QStringLiteral("/home/") + kLogin;

const QStringList kCanaries{kBearer,        kRefreshToken, kEmail, kPassword, kLogin,
                            kAuthorization, kQuery,        kJwt,   kHome,     QStringLiteral("grant_type")};

const QString kSignInUrl =
    QStringLiteral("https://auth.example.com/auth/v1/token?grant_type=refresh_token&refresh_token=") + kQuery;

// Each canary in the forms it arrives in.
const DiagnosticsMetadata kCanaryMetadata{
    {"refresh_token", kRefreshToken},
    {"password", kPassword},
    {"Authorization", "Bearer " + kBearer},
    {"account", kEmail},
    {"detail", "request failed: Authorization: Basic " + kAuthorization},
    {"request", "POST " + kSignInUrl},
    {"session", R"({"access_token":")" + kJwt + R"(","refresh_token":")" + kRefreshToken + R"("})"},
    {"folder", kHome + "/Documents/notes.txt"},
    {"note", "signed in as " + kLogin},
    {"code", "401"},
};
const QString kCanaryMessage = "sign-in failed for " + kEmail + " password=" + kPassword + " with Bearer " +
                               kBearer + " at " + kSignInUrl + " token " + kJwt + " in " + kHome + " as " +
                               kLogin;

::testing::AssertionResult holdsNoCanary(const std::vector<testing::RecordedRequest>& requests)
{
    for (const auto& request : requests) {
        const QString text = QString::fromUtf8(request.body + request.query.toString().toUtf8());
        for (const QString& canary : kCanaries)
            if (text.contains(canary, Qt::CaseInsensitive))
                return ::testing::AssertionFailure()
                       << "\"" << canary.toStdString() << "\" reached " << request.path.toStdString() << ": "
                       << request.body.toStdString();
        for (const auto& [name, value] : request.headers)
            for (const QString& canary : kCanaries)
                if (QString::fromUtf8(value).contains(canary, Qt::CaseInsensitive))
                    return ::testing::AssertionFailure()
                           << "\"" << canary.toStdString() << "\" reached header " << name.toStdString();
    }
    return ::testing::AssertionSuccess();
}

class TelemetryCanaries : public testing::VirtualClockTest
{
protected:
    TelemetryScrubber scrubber{TelemetryScrubber::Identity{kHome, kLogin}};
    QNetworkAccessManager network;
};

TEST_F(TelemetryCanaries, NoneReachesTheErrorReportService)
{
    testing::ErrorReportServiceDouble double_;
    SentryService service(network, clock, scrubber);
    service.start({double_.dsn(), {}, QStringLiteral("1.0"), QStringLiteral("1")});
    service.report(Level::info, "auth", kCanaryMessage, kCanaryMetadata);
    service.report(Level::warning, "auth", kCanaryMessage, kCanaryMetadata);
    service.report(Level::error, "auth", kCanaryMessage, kCanaryMetadata);
    ASSERT_TRUE(double_.waitForEnvelopes(2));

    const auto envelopes = double_.envelopes();
    ASSERT_EQ(envelopes.at(1).event().at("breadcrumbs").at("values").size(), 1u)
        << "breadcrumbs were checked";
    EXPECT_EQ(envelopes.at(1).event().at("extra").at("code"), "401") << "harmless metadata still goes";
    EXPECT_TRUE(holdsNoCanary(double_.server().requests()));
}

TEST_F(TelemetryCanaries, NoneReachesTheAnalyticsService)
{
    testing::AnalyticsServiceDouble double_;
    PostHogAnalyticsService service({QStringLiteral("phc_project"), double_.host()}, network, clock,
                                    scrubber);
    QSignalSpy flags(&service, &PostHogAnalyticsService::featureFlagsReceived);
    service.setup();
    ASSERT_TRUE(flags.wait(5000));
    service.identify({QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), kEmail, "Canary " + kEmail,
                      "apple", kLogin});
    service.captureSignedIn("Bearer " + kBearer);
    service.captureCompanionSwitched(kEmail);
    service.captureQuestClaimed("fox", kSignInUrl, "daily");
    service.captureNookCustomized("fox", kHome + "/scene");
    service.captureAccessoryEquipped("fox", "password=" + kPassword, kJwt);
    service.captureGiftSent("fox", R"({"refresh_token":")" + kRefreshToken + R"("})");
    service.captureFriendMessageSent("Authorization: Basic " + kAuthorization);
    service.flush();
    ASSERT_TRUE(double_.waitForEvents(8));
    ASSERT_TRUE(double_.waitForFlagsRequests(2));

    EXPECT_TRUE(holdsNoCanary(double_.server().requests()));
}

} // namespace
} // namespace plumora

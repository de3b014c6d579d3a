#include "PlumoraPlatformKit/Browser/BrowserCaptureRecords.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using Status = BrowserAwarenessTransportStatus;

TEST(TransportDiagnostic, SummaryPrefersTheValueOverTheDetail)
{
    EXPECT_EQ((BrowserAwarenessTransportDiagnostic{Status::failed, std::nullopt, QStringLiteral("boom")}
                   .debugSummary()),
              "Failed: boom");
    EXPECT_EQ(
        (BrowserAwarenessTransportDiagnostic{Status::succeeded, QString(), std::nullopt}.debugSummary()),
        "Success");
    EXPECT_EQ((BrowserAwarenessTransportDiagnostic{Status::missing, QStringLiteral("Firefox"),
                                                   QStringLiteral("why")}
                   .debugSummary()),
              "Missing: Firefox");
    EXPECT_EQ((BrowserAwarenessTransportDiagnostic{Status::skipped, QString(), QStringLiteral("why")}
                   .debugSummary()),
              "Skipped: why");
}

TEST(TransportDiagnostic, CodesItsStatusAsTheRawTextAndLeavesAbsentMembersOut)
{
    const BrowserAwarenessTransportDiagnostic diagnostic{Status::succeeded, QStringLiteral("Title"),
                                                         std::nullopt};
    EXPECT_EQ(Json(diagnostic), Json::parse(R"({"status":"succeeded","value":"Title"})"));
    EXPECT_EQ(Json::parse(R"({"status":"missing"})").get<BrowserAwarenessTransportDiagnostic>(),
              (BrowserAwarenessTransportDiagnostic{Status::missing}));
    EXPECT_THROW((void)Json::parse(R"({"status":"Success"})").get<BrowserAwarenessTransportDiagnostic>(),
                 JsonDecodeError);
}

TEST(CacheState, LabelsNameTheMissCount)
{
    EXPECT_EQ(BrowserAwarenessCacheState::none().debugLabel(), "No last-good cache");
    EXPECT_EQ(BrowserAwarenessCacheState::storedFreshSignal().debugLabel(), "Fresh live signal stored");
    EXPECT_EQ(BrowserAwarenessCacheState::reusedLastGoodSignal(2).debugLabel(),
              "Reused last-good signal after 2 miss(es)");
    EXPECT_EQ(BrowserAwarenessCacheState::clearedAfterMissThreshold(4).debugLabel(),
              "Cleared stale signal after 4 miss(es)");
}

TEST(CacheState, IsAnObjectWithOneMemberNamedAfterTheCase)
{
    const std::pair<BrowserAwarenessCacheState, const char*> cases[] = {
        {BrowserAwarenessCacheState::none(), R"({"none":{}})"},
        {BrowserAwarenessCacheState::storedFreshSignal(), R"({"storedFreshSignal":{}})"},
        {BrowserAwarenessCacheState::reusedLastGoodSignal(3), R"({"reusedLastGoodSignal":{"missCount":3}})"},
        {BrowserAwarenessCacheState::clearedAfterMissThreshold(4),
         R"({"clearedAfterMissThreshold":{"missCount":4}})"},
    };
    for (const auto& [state, text] : cases) {
        EXPECT_EQ(Json(state), Json::parse(text)) << text;
        EXPECT_EQ(Json::parse(text).get<BrowserAwarenessCacheState>(), state) << text;
    }
}

TEST(CacheState, RefusesObjectsWithoutExactlyOneMember)
{
    for (const char* text : {R"({})", R"({"none":{},"storedFreshSignal":{}})"}) {
        try {
            (void)Json::parse(text).get<BrowserAwarenessCacheState>();
            ADD_FAILURE() << text << " decoded";
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.reason(), "Invalid number of keys found, expected one.");
        }
    }
    EXPECT_THROW((void)Json::parse(R"({"reusedLastGoodSignal":{}})").get<BrowserAwarenessCacheState>(),
                 JsonDecodeError);
    EXPECT_THROW((void)Json::parse(R"({"forgotten":{}})").get<BrowserAwarenessCacheState>(), JsonDecodeError);
}

TEST(Observation, RoundTripsAndNeedsAllFiveMembers)
{
    const BrowserAwarenessObservation observation{
        {Status::succeeded, QStringLiteral("News")},
        {Status::skipped, std::nullopt, QStringLiteral("Browser script adapter unavailable")},
        {Status::missing},
        {Status::failed, std::nullopt, QStringLiteral("x")},
        BrowserAwarenessCacheState::reusedLastGoodSignal(1)};
    const Json json = observation;
    EXPECT_EQ(json.get<BrowserAwarenessObservation>(), observation);
    EXPECT_EQ(qHash(json.get<BrowserAwarenessObservation>()), qHash(observation));
    Json withoutCache = json;
    withoutCache.erase("cacheState");
    try {
        (void)withoutCache.get<BrowserAwarenessObservation>();
        ADD_FAILURE() << "decoded without a cache state";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "cacheState");
    }
    Json badTransport = json;
    badTransport["scriptedTransport"]["status"] = "unknown";
    EXPECT_THROW((void)badTransport.get<BrowserAwarenessObservation>(), JsonDecodeError);
}

} // namespace
} // namespace plumora

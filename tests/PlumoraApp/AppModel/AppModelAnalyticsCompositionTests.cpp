// The production composition with the analytics service: what the model's parts report reaches
// the analytics.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/EventLoopWait.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace plumora::testing {
namespace {

// The production composition with the analytics service, sending to its loopback double.
class ProductionCompositionWithAnalytics : public ProductionComposition
{
protected:
    void SetUp() override
    {
        analytics = std::make_unique<PostHogAnalyticsService>(
            AnalyticsSettings{QStringLiteral("phc_project"), analyticsBackend.host() + "/"}, analyticsNetwork,
            clock, TelemetryScrubber(TelemetryScrubber::Identity{"/home/ada", "ada"}));
        QSignalSpy flags(analytics.get(), &PostHogAnalyticsService::featureFlagsReceived);
        analytics->setup();
        ASSERT_TRUE(flags.wait(5000));
        analyticsService = analytics.get();
        ProductionComposition::SetUp();
    }
    // The model is built over the service: it goes first.
    void TearDown() override { model.reset(); }

    QNetworkAccessManager analyticsNetwork;
    AnalyticsServiceDouble analyticsBackend;
    std::unique_ptr<PostHogAnalyticsService> analytics;
};

TEST_F(ProductionCompositionWithAnalytics, AQuestClaimReachesTheAnalyticsAsQuestClaimed)
{
    Q_EMIT model->progressionParts().progression->questClaimed(
        QStringLiteral("pip"), QStringLiteral("daily-pat"), QStringLiteral("daily"));
    analytics->flush();
    const auto claimed = [this]() -> std::optional<Json> {
        for (const Json& event : analyticsBackend.events())
            if (event.at("event") == "quest_claimed")
                return std::optional<Json>(std::in_place, event);
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return claimed().has_value(); }));
    const Json event = *claimed();
    EXPECT_EQ(event.at("properties").at("quest_id"), "daily-pat");
    EXPECT_EQ(event.at("properties").at("cadence"), "daily");
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Desktop/Locomotion/PerchApplicationClassifier.h"
#include "PlumoraApp/Desktop/Locomotion/PerchFlightRules.h"
#include "PlumoraApp/Desktop/Locomotion/SpatialCatalogSummary.h"
#include "PlumoraApp/Desktop/Locomotion/WalkablePlatformRules.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

// A 1512 × 944 stage whose bottom 70 points are the panel, with a 120-point figure.
PerchStageMetrics rulesStage(double originY = 0)
{
    return {QRectF(0, originY, 1512, 874), QSizeF(1512, 944), QSizeF(120, 120)};
}

struct PlatformCase
{
    const char* name;
    QRectF window;
    std::optional<double> height;
};

class WindowPlatforms : public ::testing::TestWithParam<PlatformCase>
{
};

TEST_P(WindowPlatforms, WindowTopEdgesBecomePlatformsOnlyWhereTheFigureFits)
{
    const auto& row = GetParam();
    const auto platform =
        WalkablePlatformRules::windowTopEdgePlatform(QStringLiteral("win:1:2"), row.window, rulesStage());
    ASSERT_EQ(platform.has_value(), row.height.has_value());
    if (row.height) {
        EXPECT_DOUBLE_EQ(platform->height, *row.height);
        EXPECT_GT(platform->trailingEdgeProgress, platform->leadingEdgeProgress + 0.05);
        EXPECT_EQ(platform->id, QStringLiteral("win:1:2"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlatforms,
    ::testing::Values(PlatformCase{"ordinaryWindow", QRectF(500, 300, 400, 300), 644},
                      PlatformCase{"visiblePart140Wide", QRectF(-260, 300, 400, 300), std::nullopt},
                      PlatformCase{"visiblePart80Tall", QRectF(500, 794, 400, 300), std::nullopt},
                      PlatformCase{"fillsTheDisplay", QRectF(0, 0, 1512, 874), std::nullopt},
                      PlatformCase{"wideButNotTall", QRectF(0, 131, 1437, 743), 813},
                      PlatformCase{"reachesAboveTheStage", QRectF(500, -100, 400, 500), std::nullopt},
                      PlatformCase{"tooNearTheTopForTheFigure", QRectF(500, 100, 400, 500), std::nullopt},
                      PlatformCase{"aTitleBarsDepthAboveTheReach", QRectF(500, 103, 400, 500), 944 - 120},
                      PlatformCase{"justLowEnoughForTheFigure", QRectF(500, 120, 400, 500), 944 - 120},
                      PlatformCase{"tooNarrowForTheFigure", QRectF(500, 300, 141, 300), std::nullopt},
                      PlatformCase{"offTheDisplay", QRectF(2000, 300, 400, 300), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkablePlatformLift, AWindowTheFigureStandsOnKeepsItAtItsReachAsItIsMovedUp)
{
    const auto followed = WalkablePlatformRules::windowTopEdgePlatform(
        QStringLiteral("a"), QRectF(500, 100, 400, 500), rulesStage(),
        WalkablePlatformRules::TopEdgeReach::clampedToReach);
    ASSERT_TRUE(followed);
    EXPECT_DOUBLE_EQ(followed->height, 944 - 120);
}

TEST(WalkablePlatformLift, ADisplayBelowTheMainOneGivesTheSameLifts)
{
    // The same window on a display whose top is at y = 1080 stands as high above its floor.
    const auto onMain = WalkablePlatformRules::windowTopEdgePlatform(
        QStringLiteral("a"), QRectF(500, 300, 400, 300), rulesStage());
    const auto below = WalkablePlatformRules::windowTopEdgePlatform(
        QStringLiteral("a"), QRectF(500, 1380, 400, 300), rulesStage(1080));
    ASSERT_TRUE(onMain && below);
    EXPECT_DOUBLE_EQ(below->height, onMain->height);
}

TEST(WalkablePlatformLift, ElementsStandBetweenSixtyPointsAndTheStagesReach)
{
    const auto stage = rulesStage();
    EXPECT_DOUBLE_EQ(WalkablePlatformRules::elementStand(QRectF(700, 900, 60, 20), stage, 0.04).lift, 60);
    EXPECT_DOUBLE_EQ(WalkablePlatformRules::elementStand(QRectF(700, -50, 60, 20), stage, 0.04).lift,
                     944 - 120);
    EXPECT_DOUBLE_EQ(WalkablePlatformRules::elementStand(QRectF(0, 400, 30, 20), stage, 0.04).progress, 0.04);
    EXPECT_DOUBLE_EQ(WalkablePlatformRules::elementStand(QRectF(1480, 400, 30, 20), stage, 0.04).progress,
                     0.96);
}

struct IdentifierCase
{
    const char* name;
    const char* id;
    std::optional<std::uint32_t> window;
};

class PlatformIdentifiers : public ::testing::TestWithParam<IdentifierCase>
{
};

TEST_P(PlatformIdentifiers, OnlyWindowIdsWithANumberAndAFurtherPieceParse)
{
    EXPECT_EQ(PerchFlightRules::windowNumber(QString::fromUtf8(GetParam().id)), GetParam().window);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformIdentifiers,
                         ::testing::Values(IdentifierCase{"windowAndOwner", "win:4711:123", 4711u},
                                           IdentifierCase{"twoPieces", "win:4711", std::nullopt},
                                           IdentifierCase{"emptyPieceDropped", "win::123", std::nullopt},
                                           IdentifierCase{"notANumber", "win:abc:1", std::nullopt},
                                           IdentifierCase{"signedNumber", "win:+12:1", std::nullopt},
                                           IdentifierCase{"above32Bits", "win:4294967296:1", std::nullopt},
                                           IdentifierCase{"largest32Bit", "win:4294967295:1", 4294967295u},
                                           IdentifierCase{"theDock", "dock", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PerchFlightShapes, DurationsAndPeaksFollowTheDistanceAndTheStage)
{
    // A quarter of a 1600-point stage with no rise: 400 / 900 is lifted to 0.8 s.
    EXPECT_DOUBLE_EQ(PerchFlightRules::takeoffFlight(0, 400, 1000, 200, 300, 1).duration, 0.8);
    EXPECT_DOUBLE_EQ(PerchFlightRules::takeoffFlight(1500, 1500, 1000, 200, 300, 1).duration, 1.9);
    EXPECT_DOUBLE_EQ(PerchFlightRules::takeoffFlight(1500, 1500, 1000, 200, 300, 1.9).duration, 2.2);
    // With emphasis 1 the peak stays under 0.18 of the stage, with more under 0.34.
    EXPECT_DOUBLE_EQ(PerchFlightRules::takeoffFlight(0, 400, 1000, 2000, 300, 1).peakAdditionalLift, 180);
    EXPECT_DOUBLE_EQ(PerchFlightRules::takeoffFlight(0, 400, 1000, 2000, 300, 3).peakAdditionalLift, 340);
    EXPECT_DOUBLE_EQ(PerchFlightRules::dropFlight(1000, 200, 300).duration, 0.32);
}

TEST(PerchExitHop, LandsTowardTheNearerSideInsideTheMiddleOfTheStage)
{
    EXPECT_DOUBLE_EQ(PerchFlightRules::exitLandingProgress(0.10), 0.18);
    EXPECT_DOUBLE_EQ(PerchFlightRules::exitLandingProgress(0.30), 0.26);
    EXPECT_DOUBLE_EQ(PerchFlightRules::exitLandingProgress(0.50), 0.54);
    EXPECT_DOUBLE_EQ(PerchFlightRules::exitLandingProgress(0.95), 0.82);
    EXPECT_DOUBLE_EQ(PerchFlightRules::exitHopPeak(1000, 200), 36);
    EXPECT_DOUBLE_EQ(PerchFlightRules::exitHopPeak(1000, 400), 64);
}

struct ApplicationCase
{
    const char* name;
    std::optional<QString> identity;
    std::optional<QString> applicationName;
    bool music;
    bool browser;
};

class PerchApplications : public ::testing::TestWithParam<ApplicationCase>
{
};

TEST_P(PerchApplications, MusicPlayersAndBrowsersAreKnownByIdentityOrName)
{
    const auto& row = GetParam();
    EXPECT_EQ(PerchApplicationClassifier::isMusicApplication(row.identity, row.applicationName), row.music);
    EXPECT_EQ(PerchApplicationClassifier::isBrowserApplication(row.identity, row.applicationName),
              row.browser);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PerchApplications,
    ::testing::Values(
        ApplicationCase{"spotifyByName", std::nullopt, QStringLiteral("Spotify"), true, false},
        ApplicationCase{"musicByExactName", std::nullopt, QStringLiteral("MUSIC"), true, false},
        ApplicationCase{"musicalNotesIsNoPlayer", std::nullopt, QStringLiteral("Musical Notes"), false,
                        false},
        ApplicationCase{"appleMusicByIdentity", QStringLiteral("com.apple.Music"), QStringLiteral("Notes"),
                        true, false},
        ApplicationCase{"spotifyByLinuxId", QStringLiteral("spotify"), std::nullopt, true, false},
        ApplicationCase{"firefoxByLinuxId", QStringLiteral("firefox-esr"), std::nullopt, false, true},
        ApplicationCase{"archiveUtilityHasArc", std::nullopt, QStringLiteral("Archive Utility"), false, true},
        ApplicationCase{"operatorHasOpera", std::nullopt, QStringLiteral("Operator"), false, true},
        ApplicationCase{"nothingKnown", std::nullopt, std::nullopt, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

WindowSnapTarget summaryTarget(int index, double relevance, const QString& title)
{
    WindowSnapTarget target;
    target.id = QStringLiteral("win:%1:1").arg(index);
    target.screenRect = {10, 20, 300, 200};
    target.ownerApplicationName = QStringLiteral("App%1").arg(index);
    target.ownerWindowTitle = title;
    target.relevance = relevance;
    return target;
}

TEST(SpatialCatalogSummaries, ListTheEightMostRelevantAndCountTheRest)
{
    std::vector<WindowSnapTarget> targets;
    for (int index = 0; index < 10; ++index)
        targets.push_back(summaryTarget(index, index / 10.0, QStringLiteral("t")));
    const QString text = SpatialCatalogSummary::summarize(targets);
    EXPECT_EQ(text.count(QStringLiteral(" | ")), 7);
    EXPECT_TRUE(text.startsWith(QStringLiteral("  App9 \"t\" 300x200@10,20 rel=0.90"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (+2 more)")));
    EXPECT_EQ(SpatialCatalogSummary::summarize(std::vector<WindowSnapTarget>{}), QStringLiteral("<empty>"));
}

TEST(SpatialCatalogSummaries, LongTitlesAreCutAndMissingOnesNamed)
{
    const QString longTitle = QString(29, QLatin1Char('x'));
    EXPECT_TRUE(SpatialCatalogSummary::summarize({summaryTarget(1, 1, longTitle)})
                    .contains(QString(28, QLatin1Char('x')) + QChar(0x2026) + QLatin1Char('"')));
    EXPECT_TRUE(SpatialCatalogSummary::summarize({summaryTarget(1, 1, QString())})
                    .contains(QStringLiteral("(untitled)")));
    const std::vector<WalkablePlatform> platforms = {{QStringLiteral("7:0"), 644, 0.3, 0.7}};
    EXPECT_EQ(SpatialCatalogSummary::summarize(platforms), QStringLiteral("win:7:0 h=644 [0.30-0.70]"));
}

} // namespace
} // namespace plumora

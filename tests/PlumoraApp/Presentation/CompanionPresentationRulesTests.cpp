#include "PlumoraApp/Presentation/CompanionPresentationRules.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace CompanionPresentationRules;

TEST(DesktopShadowProfile, DraggingWinsOverAirborneAndMovingIsWalkingOrTurning)
{
    EXPECT_EQ(desktopShadowProfile(false, false, true, true), (DesktopCompanionShadowProfile{0.72, false}));
    EXPECT_EQ(desktopShadowProfile(false, false, false, true), (DesktopCompanionShadowProfile{0.78, false}));
    EXPECT_EQ(desktopShadowProfile(true, false, false, false), (DesktopCompanionShadowProfile{1.0, true}));
    EXPECT_EQ(desktopShadowProfile(false, true, false, false), (DesktopCompanionShadowProfile{1.0, true}));
}

TEST(ActiveCompanionCanRender, NeedsAPackAndAnUnlockedAccount)
{
    EXPECT_TRUE(activeCompanionCanRender(true, true, false));
    EXPECT_FALSE(activeCompanionCanRender(true, false, false)) << "a guest";
    EXPECT_TRUE(activeCompanionCanRender(true, false, true))
        << "a guest meeting the companion before the sign-in";
    EXPECT_FALSE(activeCompanionCanRender(false, true, true));
}

TEST(BrowserAwarenessSuppressionIndicator, ShowsOnlyWhenSuppressedForAnUnlockedCompanion)
{
    const auto suppressed =
        BrowserAwarenessPolicyOutcome::suppressOverlay(BrowserAwarenessSuppressionReason::adultContent);
    EXPECT_TRUE(browserAwarenessSuppressionIndicatorVisible(true, true, suppressed));
    EXPECT_FALSE(
        browserAwarenessSuppressionIndicatorVisible(true, true, BrowserAwarenessPolicyOutcome::allow()));
    EXPECT_FALSE(browserAwarenessSuppressionIndicatorVisible(false, true, suppressed));
    EXPECT_FALSE(browserAwarenessSuppressionIndicatorVisible(true, false, suppressed));
}

class DiagnosticFallback : public ::testing::Test
{
protected:
    QString fallback(const std::optional<ContextSnapshot>& snapshot,
                     const std::optional<RunningApplication>& app)
    {
        return browserAwarenessDiagnosticFallback(snapshot, app, QStringLiteral("No last-good cache"),
                                                  QStringLiteral("Browser not focused"));
    }
    static RunningApplication app(const char* desktopFileId)
    {
        RunningApplication application;
        application.desktopFileId = QString::fromUtf8(desktopFileId);
        return application;
    }
    static ContextSnapshot snapshotNaming(std::optional<QString> identifier)
    {
        ContextSnapshot snapshot;
        snapshot.frontmostBundleIdentifier = std::move(identifier);
        return snapshot;
    }
};

TEST_F(DiagnosticFallback, WithNothingToGoOnTheBrowserIsNotFocused)
{
    EXPECT_EQ(fallback(std::nullopt, std::nullopt), QStringLiteral("Browser not focused"));
    EXPECT_EQ(fallback(std::nullopt, app("")), QStringLiteral("Browser not focused"));
}

TEST_F(DiagnosticFallback, TheSnapshotsApplicationWins)
{
    EXPECT_EQ(fallback(snapshotNaming(QStringLiteral("org.mozilla.firefox")), app("org.gnome.TextEditor")),
              QStringLiteral("No last-good cache"));
    EXPECT_EQ(fallback(snapshotNaming(QStringLiteral("org.gnome.TextEditor")), app("org.mozilla.firefox")),
              QStringLiteral("Browser not focused"));
}

TEST_F(DiagnosticFallback, ASnapshotWithoutAnApplicationLeavesItToTheDesktop)
{
    EXPECT_EQ(fallback(snapshotNaming(std::nullopt), app("org.mozilla.firefox")),
              QStringLiteral("No last-good cache"));
    EXPECT_EQ(fallback(snapshotNaming(std::nullopt), std::nullopt), QStringLiteral("Browser not focused"));
}

} // namespace
} // namespace plumora::testing

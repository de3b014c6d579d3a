#include "PlumoraCore/Behavior/CompanionContextHeuristics.h"

#include <gtest/gtest.h>

#include <optional>

namespace plumora {
namespace {

using C = CompanionContextCategory;

struct SnapshotText
{
    const char* app = "";
    const char* identity = nullptr;
    const char* windowTitle = nullptr;
    const char* tabTitle = nullptr;
    const char* tabURL = nullptr;
};

ContextSnapshot snapshotOf(const SnapshotText& text)
{
    ContextSnapshot snapshot;
    snapshot.frontmostApplicationName = QString::fromUtf8(text.app);
    if (text.identity)
        snapshot.frontmostBundleIdentifier = QString::fromUtf8(text.identity);
    if (text.windowTitle)
        snapshot.frontmostWindowTitle = QString::fromUtf8(text.windowTitle);
    if (text.tabTitle || text.tabURL) {
        BrowserTabSnapshot tab;
        tab.title = QString::fromUtf8(text.tabTitle ? text.tabTitle : "");
        if (text.tabURL)
            tab.urlString = QString::fromUtf8(text.tabURL);
        snapshot.browserTabs.push_back(tab);
    }
    return snapshot;
}

struct CategoryCase
{
    const char* name;
    SnapshotText text;
    C expected;
};

class ContextCategories : public ::testing::TestWithParam<CategoryCase>
{
};

TEST_P(ContextCategories, ClassifyByTheFirstTestThatHolds)
{
    EXPECT_EQ(CompanionContextHeuristics::category(snapshotOf(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextCategories,
    ::testing::Values(
        CategoryCase{"musicAppBeforeItsVideoWord", {"YouTube Music"}, C::music},
        CategoryCase{"videoApp", {"YouTube"}, C::video},
        CategoryCase{"lyricsTabInABrowser",
                     {"Firefox", "firefox-esr", "Lyrics - Song — Mozilla Firefox", "Lyrics of a tune",
                      "https://example.org/page"},
                     C::music},
        CategoryCase{"songTokenOnlyWhole", {"Firefox", "firefox-esr", "songbook"}, C::browser},
        CategoryCase{"songToken", {"Notes app", nullptr, "my song draft"}, C::music},
        CategoryCase{
            "watchPageOfTheVideoSite",
            {"Firefox", "firefox-esr", "Something", "Something", "https://www.youtube.com/watch?v=1"},
            C::video},
        CategoryCase{"browserWithoutKeywords",
                     {"Firefox", "firefox-esr", "Weather", "Weather", "https://weather.example.org/lisbon"},
                     C::browser},
        CategoryCase{"chromiumIdentityByAppName", {"Google-chrome", "google-chrome", "Weather"}, C::browser},
        CategoryCase{"maxTokenOfTheAppName", {"Max"}, C::video},
        CategoryCase{"episodeToken", {"Player", nullptr, "Episode 4"}, C::video},
        CategoryCase{"substringInsideAWord", {"Keyring", nullptr, "Enter password"}, C::document},
        CategoryCase{"codeTokenOfTheAppName", {"Code", "code"}, C::coding},
        CategoryCase{"terminal", {"GNOME Terminal", "org.gnome.Terminal"}, C::coding},
        CategoryCase{"standupInAnyApp", {"Planner", nullptr, "Weekly standup"}, C::meeting},
        CategoryCase{"chatAppOnACall", {"Slack", "com.slack.Slack", "Huddle: design call"}, C::meeting},
        CategoryCase{"chatAppOnACallToken", {"Slack", "slack", "sync with the team"}, C::meeting},
        CategoryCase{"chatAppOtherwise", {"Slack", "slack", "general channel"}, C::messaging},
        CategoryCase{"meetAddress",
                     {"Firefox", "firefox-esr", "Weekly", "Weekly", "https://meet.google.com/abc"},
                     C::meeting},
        CategoryCase{"gameToken", {"Solitaire", nullptr, "a game of cards"}, C::interactive},
        CategoryCase{"designTool", {"Figma"}, C::interactive},
        CategoryCase{"arcIdentity", {"Launcher", "company.thebrowser.Browser", "A page"}, C::browser},
        CategoryCase{"focusApp", {"Calendar", "org.gnome.Calendar"}, C::focus},
        CategoryCase{"nothingAtAll", {""}, C::unknown},
        CategoryCase{"unmatched", {"Files", "org.gnome.Nautilus", "Home"}, C::unknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContextSignalCorpus, TokensAreRunsOfLettersAndNumbers)
{
    EXPECT_EQ(ContextSignalCorpus::tokens(QStringLiteral("visual studio code")),
              (QSet<QString>{"visual", "studio", "code"}));
    EXPECT_EQ(ContextSignalCorpus::tokens(QStringLiteral("https://a.example.org/x-y?q=1")),
              (QSet<QString>{"https", "a", "example", "org", "x", "y", "q", "1"}));
    // Letters outside the basic plane stay within their word.
    EXPECT_EQ(ContextSignalCorpus::tokens(QString::fromUtf8("\xF0\x9D\x90\x80z--")),
              (QSet<QString>{QString::fromUtf8("\xF0\x9D\x90\x80z")}));
    EXPECT_TRUE(ContextSignalCorpus::tokens(QStringLiteral(" -- ")).isEmpty());
}

TEST(ContextSignalCorpus, JoinsOnlyTheNonEmptyFields)
{
    const ContextSignalCorpus corpus(snapshotOf({"App", nullptr, "", "Tab", "HTTPS://X.ORG"}));
    EXPECT_EQ(corpus.joined, QStringLiteral("app tab https://x.org"));
    EXPECT_EQ(corpus.titleTokens, (QSet<QString>{"tab"}));
}

struct FullscreenCase
{
    const char* name;
    QRectF window;
    bool expected;
};

class FullscreenWindows : public ::testing::TestWithParam<FullscreenCase>
{
};

TEST_P(FullscreenWindows, CoverAtLeastTheThresholds)
{
    const QRectF visible(0, 25, 1000, 800);
    EXPECT_EQ(CompanionContextHeuristics::isFullscreenLike(GetParam().window, visible), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullscreenWindows,
                         ::testing::Values(FullscreenCase{"exactlyAtTheThresholds", {0, 25, 920, 720}, true},
                                           FullscreenCase{"justTooNarrow", {0, 25, 919, 800}, false},
                                           FullscreenCase{"justTooShort", {0, 25, 1000, 719}, false},
                                           FullscreenCase{"offTheVisibleFrame", {2000, 25, 1000, 800}, false},
                                           FullscreenCase{"largerThanTheScreen", {-50, 0, 1200, 900}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FullscreenWindows, AnEmptyVisibleFrameIsNeverCovered)
{
    EXPECT_FALSE(CompanionContextHeuristics::isFullscreenLike({0, 0, 100, 100}, {0, 0, 0, 100}));
}

class ExcursionGeometry : public ::testing::Test
{
protected:
    // A 1000 x 800 visible frame whose floor is at y 825, the stage as large, a 100-point figure.
    DesktopContextStageMetrics metrics{{0, 25, 1000, 800}, {1000, 800}, {100, 100}};

    std::optional<DesktopContextExcursionGeometry> geometry(const QRectF& window,
                                                            C category = C::document) const
    {
        ContextSnapshot snapshot = snapshotOf({"Editor"});
        snapshot.frontmostWindowFrame = ContextScreenRect::fromRect(window);
        return CompanionContextHeuristics::excursionGeometry(snapshot, category, metrics);
    }
};

TEST_F(ExcursionGeometry, PerchesInsetFromBothEndsOfTheTopEdge)
{
    const auto found = geometry({200, 325, 400, 300});
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->leftCenterX, 272);
    EXPECT_DOUBLE_EQ(found->rightCenterX, 528);
    // The edge at y 325 stands 500 above the floor; 6 points lower is where the figure sits.
    EXPECT_DOUBLE_EQ(found->targetLift, 494);
}

TEST_F(ExcursionGeometry, InsetHasAFloorOf52)
{
    const auto found = geometry({200, 525, 150, 120});
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->leftCenterX, 252);
    EXPECT_DOUBLE_EQ(found->rightCenterX, 298);
}

TEST_F(ExcursionGeometry, LiftStaysBelowTheTopOfTheStageAndAboveTheMinimum)
{
    // A window reaching the top of the visible frame: the figure's head must stay on stage.
    const auto high = geometry({200, 25, 400, 500});
    ASSERT_TRUE(high);
    EXPECT_DOUBLE_EQ(high->targetLift, 800 - 42);
    // A window whose top edge is just above the floor.
    const auto low = geometry({200, 725, 400, 98});
    ASSERT_TRUE(low);
    EXPECT_DOUBLE_EQ(low->targetLift, 94);
    // A figure so tall that the headroom leaves almost nothing: the minimum lift holds, within
    // a stage taller than the visible frame.
    metrics.stageSize = {1000, 900};
    metrics.avatarSize = {1800, 1800};
    const auto tall = geometry({200, 325, 400, 300});
    ASSERT_TRUE(tall);
    EXPECT_DOUBLE_EQ(tall->targetLift, 74);
}

TEST_F(ExcursionGeometry, RejectsWhatOffersNoPerch)
{
    EXPECT_FALSE(geometry({200, 325, 130, 300})) << "too narrow";
    EXPECT_FALSE(geometry({200, 325, 400, 96})) << "too short";
    EXPECT_FALSE(geometry({0, 25, 1000, 800})) << "full screen";
    EXPECT_FALSE(geometry({200, 325, 400, 300}, C::meeting));
    EXPECT_FALSE(geometry({200, 325, 400, 300}, C::unknown));
    EXPECT_FALSE(CompanionContextHeuristics::excursionGeometry(snapshotOf({"Editor"}), C::document, metrics))
        << "no window";
    // A stage too low for the figure above the minimum lift.
    metrics.stageSize = {1000, 100};
    EXPECT_FALSE(geometry({200, 325, 400, 300}));
}

} // namespace
} // namespace plumora

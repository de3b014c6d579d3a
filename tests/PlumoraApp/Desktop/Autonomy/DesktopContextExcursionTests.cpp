#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorFixture.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursionPlanner.h"

#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "TestSupport/QtPrinters.h"

#include <set>

namespace plumora::testing {
namespace {

using C = CompanionContextCategory;

// A 1000 x 800 visible frame below a 25-point top panel, the stage as large, a 100-point figure,
// and a 400 x 300 front window well inside it.
class ContextExcursionPlans : public DesktopContextMonitorTest
{
protected:
    ContextExcursionPlans()
    {
        stageFacts.metrics = DesktopTravelFacts::StageMetrics{{0, 25, 1000, 800}, {1000, 800}, {100, 100}};
    }

    ContextSnapshot withWindow(ContextSnapshot snapshot) const
    {
        snapshot.frontmostWindowFrame = ContextScreenRect{200, 325, 400, 300};
        return snapshot;
    }
    ContextSnapshot codingWindow() const
    {
        return withWindow(
            snapshot(QStringLiteral("Code"), QStringLiteral("code"), QStringLiteral("main.cpp")));
    }
    double progressAt(double centerX) const
    {
        return DesktopStageMath::progress(centerX, {1000, 800}, {100, 100});
    }

    DesktopContextExcursionPlanner excursions{{.random = random,
                                               .talkativeness = talkativeness,
                                               .chat = chat,
                                               .stage = stageFacts,
                                               .memory = monitor}};
};

TEST_F(ContextExcursionPlans, CodingPerchesQuietlyOnTheWindowsTopEdge)
{
    selectPack(desktopTestPack("pip", "Pip"));
    const auto plan = excursions.contextExcursionPlan(codingWindow(), C::coding);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->status, QStringLiteral("Pip climbed up to inspect the problem"));
    EXPECT_EQ(plan->style, DesktopContextExcursionStyle::quietPerch);
    EXPECT_DOUBLE_EQ(plan->targetLift, 494);
    EXPECT_TRUE(plan->targetProgress == progressAt(272) || plan->targetProgress == progressAt(528))
        << plan->targetProgress;
    const BehaviorSecondsRange hold = CompanionAutonomyBehaviorPolicy::contextExcursionHoldRange(
        talkativeness.talkativenessLevel(), C::coding);
    EXPECT_GE(plan->holdSeconds, hold.lower);
    EXPECT_LE(plan->holdSeconds, hold.upper);
    ASSERT_TRUE(plan->message);
    EXPECT_TRUE(
        PlumoraAmbientCommentaryLibrary::contextExcursionCandidates(C::coding, QStringLiteral("main.cpp"))
            .contains(*plan->message))
        << plan->message->toStdString();
}

TEST_F(ContextExcursionPlans, ATitledLineIsShownButSpokenWithTheApplicationsName)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto plan = excursions.contextExcursionPlan(codingWindow(), C::coding);
        ASSERT_TRUE(plan && plan->message);
        const QStringList titled = PlumoraAmbientCommentaryLibrary::contextExcursionCandidates(
            C::coding, QStringLiteral("main.cpp"));
        const QStringList named =
            PlumoraAmbientCommentaryLibrary::contextExcursionCandidates(C::coding, QStringLiteral("Code"));
        ASSERT_TRUE(plan->spokenMessage) << "the pools match line for line";
        EXPECT_EQ(named.indexOf(*plan->spokenMessage), titled.indexOf(*plan->message));
        EXPECT_FALSE(plan->spokenMessage->contains(QStringLiteral("main.cpp")));
    }
}

TEST_F(ContextExcursionPlans, InteractivePlansVaryInStyleAndSideButNotStatus)
{
    const ContextSnapshot game =
        withWindow(snapshot(QStringLiteral("Figma"), std::nullopt, QStringLiteral("Board")));
    std::set<DesktopContextExcursionStyle> styles;
    std::set<double> progresses;
    std::set<QString> statuses;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const auto plan = excursions.contextExcursionPlan(game, C::interactive);
        ASSERT_TRUE(plan);
        styles.insert(plan->style);
        progresses.insert(plan->targetProgress);
        statuses.insert(plan->status);
    }
    EXPECT_EQ(styles, (std::set{DesktopContextExcursionStyle::curiousPerch,
                                DesktopContextExcursionStyle::dancePerch}));
    EXPECT_EQ(progresses, (std::set{progressAt(272), progressAt(528)}));
    EXPECT_EQ(statuses.size(), 1u);
}

TEST_F(ContextExcursionPlans, NoPlanWhereTheContextOffersNoPerch)
{
    EXPECT_FALSE(excursions.contextExcursionPlan(codingWindow(), C::meeting));
    EXPECT_FALSE(excursions.contextExcursionPlan(codingWindow(), C::unknown));
    EXPECT_FALSE(excursions.contextExcursionPlan(
        snapshot(QStringLiteral("Code"), QStringLiteral("code"), QStringLiteral("main.cpp")), C::coding))
        << "no window frame";
    ContextSnapshot narrow = codingWindow();
    narrow.frontmostWindowFrame->width = 130;
    EXPECT_FALSE(excursions.contextExcursionPlan(narrow, C::coding));
    stageFacts.metrics.reset();
    EXPECT_FALSE(excursions.contextExcursionPlan(codingWindow(), C::coding)) << "no stage metrics";
}

struct CueCase
{
    const char* name;
    const char* app;
    std::optional<const char*> windowTitle;
    std::optional<const char*> tabTitle;
    const char* expected;
};

class ContextCues : public DesktopContextMonitorTest, public ::testing::WithParamInterface<CueCase>
{
};

TEST_P(ContextCues, PreferTheTabThenTheWindowThenTheApplication)
{
    const CueCase& row = GetParam();
    ContextSnapshot value;
    value.frontmostApplicationName = QString::fromUtf8(row.app);
    if (row.windowTitle)
        value.frontmostWindowTitle = QString::fromUtf8(*row.windowTitle);
    if (row.tabTitle)
        value.browserTabs.push_back({{}, {}, QString::fromUtf8(*row.tabTitle), std::nullopt, {}, {}, true});
    EXPECT_EQ(monitor.contextCue(value), QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextCues,
    ::testing::Values(CueCase{"tabFirst", "Firefox", "Window", "Tab", "Tab"},
                      CueCase{"blankTabIsKept", "Firefox", "Window", "  ", "  "},
                      CueCase{"emptyTabFallsBack", "Firefox", "Window", "", "Window"},
                      CueCase{"windowTitle", "Editor", "notes.txt", std::nullopt, "notes.txt"},
                      CueCase{"applicationLast", "Editor", std::nullopt, std::nullopt, "Editor"},
                      CueCase{"emptyApplication", "", "", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetLayout.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using namespace WindowSnapTargetLayout;

constexpr std::int32_t ownProcess = 99;

WindowListEntry window(std::uint32_t id, std::int32_t pid, QRectF frame,
                       QString title = QStringLiteral("Doc"))
{
    WindowListEntry entry;
    entry.windowID = id;
    entry.ownerProcessID = pid;
    entry.ownerBundleIdentifier = QStringLiteral("org.example.App%1").arg(pid);
    entry.ownerApplicationName = QStringLiteral("App %1").arg(pid);
    entry.title = std::move(title);
    entry.frame = frame;
    return entry;
}

std::vector<WindowSnapTarget> targetsOf(const std::vector<WindowListEntry>& windows,
                                        std::optional<std::int32_t> frontmost = std::nullopt)
{
    return enumerateTargets(windows, ownProcess, frontmost, {}, QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
}

std::vector<QString> idsOf(const std::vector<WindowSnapTarget>& targets)
{
    std::vector<QString> ids;
    for (const auto& target : targets)
        ids.push_back(target.id);
    return ids;
}

TEST(SubtractRange, CutsOverlapsAndKeepsOrder)
{
    const std::vector<Stretch> edge{{0, 100}, {200, 300}};
    EXPECT_EQ(subtractRange(edge, {50, 250}), (std::vector<Stretch>{{0, 50}, {250, 300}}));
    EXPECT_EQ(subtractRange(edge, {120, 180}), edge);
    EXPECT_EQ(subtractRange(edge, {-10, 400}), std::vector<Stretch>{});
    EXPECT_EQ(subtractRange(edge, {20, 40}), (std::vector<Stretch>{{0, 20}, {40, 100}, {200, 300}}));
    EXPECT_EQ(subtractRange(edge, {40, 40}), edge);
}

TEST(WindowTopEdges, AreInQtCoordinatesWithTheTopEdgeAsY)
{
    const auto targets = targetsOf({window(812, 96, {100, 50, 600, 400})}, 96);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].id, "win:812:96");
    EXPECT_EQ(targets[0].screenRect, (ContextScreenRect{100, 50, 600, 400}));
    EXPECT_EQ(targets[0].kind, WindowSnapTarget::Kind::windowTopEdge);
    EXPECT_EQ(targets[0].relevance, 1.0);
    EXPECT_TRUE(targets[0].isFrontmost);
    EXPECT_EQ(targets[0].ownerWindowTitle, "Doc");
    EXPECT_EQ(targets[0].ownerBundleIdentifier, "org.example.App96");
}

TEST(WindowTopEdges, AWindowInFrontHidesWhatItSpans)
{
    // The front window's bottom edge lying exactly on the top line does not cover it; its top
    // edge lying on it does.
    EXPECT_EQ(targetsOf({window(1, 10, {0, 0, 800, 100}), window(2, 20, {0, 100, 800, 300})}).size(), 2u);
    EXPECT_EQ(idsOf(targetsOf({window(1, 10, {0, 100, 800, 100}), window(2, 20, {0, 100, 800, 300})})),
              (std::vector<QString>{"win:1:10"}));
    EXPECT_EQ(idsOf(targetsOf({window(1, 10, {-50, 0, 900, 500}), window(2, 20, {0, 100, 800, 300})})),
              (std::vector<QString>{"win:1:10"}));
}

TEST(WindowTopEdges, SplitEdgesKeepStretchesOfAtLeast140)
{
    const auto oneLeft = targetsOf({window(1, 10, {300, 0, 200, 500}), window(2, 20, {0, 100, 600, 300})});
    EXPECT_EQ(idsOf(oneLeft), (std::vector<QString>{"win:1:10", "win:2:20"}));
    EXPECT_EQ(oneLeft[1].screenRect, (ContextScreenRect{0, 100, 300, 300}));
    const auto two = targetsOf({window(1, 10, {300, 0, 200, 500}), window(2, 20, {0, 100, 800, 300})});
    EXPECT_EQ(idsOf(two), (std::vector<QString>{"win:1:10", "win:2:20:s0", "win:2:20:s1"}));
    EXPECT_EQ(two[2].screenRect, (ContextScreenRect{500, 100, 300, 300}));
}

TEST(WindowTopEdges, WindowsThatDoNotQualifyHideNothing)
{
    auto transparent = window(1, 10, {0, 0, 800, 600});
    transparent.opacity = 0.04;
    auto panel = window(2, 11, {0, 0, 800, 600});
    panel.isOrdinary = false;
    const std::vector<WindowListEntry> covers{transparent,
                                              panel,
                                              window(3, ownProcess, {0, 0, 800, 600}),
                                              window(4, 12, {0, 0, 139, 600}),
                                              window(5, 13, {0, 0, 800, 79}),
                                              window(6, 0, {0, 0, 800, 600})};
    for (const auto& cover : covers) {
        const auto targets = targetsOf({cover, window(7, 20, {0, 100, 800, 300})});
        EXPECT_EQ(idsOf(targets), (std::vector<QString>{"win:7:20"})) << cover.windowID;
    }
    EXPECT_EQ(targetsOf({window(8, 20, {0, 100, 140, 80})}).size(), 1u);
}

TEST(Relevance, DecaysOverThirtySecondsAfterLeavingTheFront)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    const std::map<std::int32_t, QDateTime> recent{{10, now.addSecs(-15)}, {11, now}};
    EXPECT_DOUBLE_EQ(relevance(10, 11, recent, now), 0.3 + 0.4 * 0.5);
    EXPECT_DOUBLE_EQ(relevance(11, 11, recent, now), 1.0);
    EXPECT_DOUBLE_EQ(relevance(12, 11, recent, now), 0.3);
}

TEST(RectangleHash, StartsFromZeroAndRoundsHalvesAway)
{
    EXPECT_EQ(rectangleHash({}), 0u);
    WindowSnapTarget target;
    target.screenRect = {0.5, 0, 0, 0};
    constexpr std::uint64_t prime = 1099511628211ULL;
    std::uint64_t expected = (0 ^ 1ULL) * prime;
    expected = (expected ^ 0) * prime;
    expected = (expected ^ 0) * prime;
    expected = (expected ^ 0) * prime;
    EXPECT_EQ(rectangleHash({target}), expected);
}

class WindowSnapTargetCatalogTest : public testing::VirtualClockTest
{
protected:
    WindowSnapTargetCatalogTest()
    {
        catalog.deltas(&owner, [this](const WindowSnapTargetChange& change) { received.push_back(change); });
    }

    void bringToFront(std::int32_t pid)
    {
        applications.activate(
            RunningApplication{QStringLiteral("org.example.App%1").arg(pid), {}, {}, pid, {}});
    }
    std::vector<std::size_t> kinds() const
    {
        std::vector<std::size_t> result;
        for (const auto& change : received)
            result.push_back(change.caseIndex());
        return result;
    }

    SimWindowListSource windows;
    SimApplicationMonitor applications;
    WindowSnapTargetCatalog catalog{{.ownProcessIdentifier = ownProcess,
                                     .windows = windows,
                                     .applications = applications,
                                     .clock = clock}};
    QObject owner;
    std::vector<WindowSnapTargetChange> received;
};

TEST_F(WindowSnapTargetCatalogTest, PublishesWindowsAsTheyComeAndGo)
{
    catalog.start();
    windows.setWindows({window(1, 10, {0, 0, 400, 300}), window(2, 20, {500, 0, 400, 300})});
    EXPECT_EQ(kinds(), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(catalog.currentTargets().size(), 2u);
    received.clear();
    windows.setWindows({window(2, 20, {520, 0, 400, 300})});
    EXPECT_THAT(received, ::testing::UnorderedElementsAre(
                              WindowSnapTargetChange::updated(catalog.currentTargets().front()),
                              WindowSnapTargetChange::removed(QStringLiteral("win:1:10"))));
    EXPECT_EQ(received.back(), WindowSnapTargetChange::removed(QStringLiteral("win:1:10")));
}

TEST_F(WindowSnapTargetCatalogTest, ANewSubscriberStartsFromTheFullSet)
{
    windows.setWindows({window(1, 10, {0, 0, 400, 300}), window(2, 20, {500, 0, 400, 300})});
    catalog.start();
    std::vector<WindowSnapTargetChange> late;
    QObject lateOwner;
    catalog.deltas(&lateOwner, [&](const WindowSnapTargetChange& change) { late.push_back(change); });
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].caseIndex(), 0u);
}

TEST_F(WindowSnapTargetCatalogTest, AnIdleDesktopWakesNothingAndAnnouncesNothing)
{
    windows.setWindows({window(1, 10, {0, 0, 400, 300})});
    bringToFront(10);
    catalog.start();
    EXPECT_FALSE(catalog.isPolling());
    received.clear();
    const auto before = catalog.pollCounter();
    advanceSeconds(60);
    EXPECT_EQ(catalog.pollCounter(), before);
    catalog.refreshNow();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(catalog.currentTargets().front().capturedAt, clock.now());
}

TEST_F(WindowSnapTargetCatalogTest, RelevanceOfTheFormerFrontApplicationDecaysThenPollingStops)
{
    windows.setWindows({window(1, 10, {0, 0, 400, 300}), window(2, 20, {500, 0, 400, 300})});
    bringToFront(10);
    catalog.start();
    advanceSeconds(1);
    bringToFront(20);
    const auto relevanceOf = [&](const QString& id) {
        for (const auto& target : catalog.currentTargets())
            if (target.id == id)
                return target.relevance;
        return -1.0;
    };
    EXPECT_NEAR(relevanceOf("win:1:10"), 0.7, 1e-9);
    EXPECT_TRUE(catalog.isPolling());
    received.clear();
    advanceSeconds(15);
    EXPECT_NEAR(relevanceOf("win:1:10"), 0.5, 0.01);
    EXPECT_FALSE(received.empty());
    advanceSeconds(16);
    EXPECT_DOUBLE_EQ(relevanceOf("win:1:10"), 0.3);
    EXPECT_FALSE(catalog.isPolling());
    EXPECT_EQ(relevanceOf("win:2:20"), 1.0);
}

TEST_F(WindowSnapTargetCatalogTest, BurstModePollsUntilReleased)
{
    windows.setWindows({window(1, 10, {0, 0, 400, 300})});
    catalog.start();
    catalog.setBurstMode(true);
    catalog.setBurstMode(true);
    const auto before = catalog.pollCounter();
    advanceSeconds(0.016 * 10 + 0.001);
    EXPECT_EQ(catalog.pollCounter() - before, 10u);
    catalog.setBurstMode(false);
    advanceSeconds(1);
    EXPECT_FALSE(catalog.isPolling());
}

TEST_F(WindowSnapTargetCatalogTest, StopEndsSubscriptionsAndStartAnnouncesEverythingAgain)
{
    windows.setWindows({window(1, 10, {0, 0, 400, 300})});
    catalog.start();
    catalog.stop();
    EXPECT_TRUE(catalog.currentTargets().empty());
    received.clear();
    windows.setWindows({window(1, 10, {0, 0, 500, 300})});
    catalog.start();
    EXPECT_TRUE(received.empty()); // the old subscription ended
    std::vector<WindowSnapTargetChange> again;
    catalog.deltas(&owner, [&](const WindowSnapTargetChange& change) { again.push_back(change); });
    EXPECT_EQ(again.size(), 1u);
}

} // namespace
} // namespace plumora

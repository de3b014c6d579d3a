#include "PlumoraApp/Meeting/AudioProcessActivityMonitor.h"
#include "PlumoraApp/Meeting/MeetingApplications.h"
#include "PlumoraPlatformKit/Audio/SimAudioProcessActivitySource.h"

#include <gtest/gtest.h>

namespace plumora {

void PrintTo(const AudioProcessEvent& event, std::ostream* out)
{
    *out << event.bundleID.toStdString() << (event.isRunning ? " running" : " stopped");
}

namespace testing {
namespace {

std::vector<AudioProcessEvent> drain(AudioProcessEventStream& stream)
{
    std::vector<AudioProcessEvent> events;
    while (auto event = stream.takeNext())
        events.push_back(*event);
    return events;
}

AudioProcessEvent running(const char* bundle)
{
    return {QString::fromLatin1(bundle), true};
}

AudioProcessEvent stopped(const char* bundle)
{
    return {QString::fromLatin1(bundle), false};
}

class MonitorFixture : public ::testing::Test
{
protected:
    SimAudioProcessActivitySource source;
    AudioProcessActivityMonitor monitor{source};
};

TEST_F(MonitorFixture, TwoProcessesOfOneBundleMakeOneEventPerTransition)
{
    const auto stream = monitor.start();
    source.addStream({1, 100, QStringLiteral("google-chrome")}, false);
    source.addStream({2, 101, QStringLiteral("google-chrome")}, false);
    EXPECT_TRUE(drain(*stream).empty());

    source.setRunning(1, true);
    source.setRunning(2, true);
    EXPECT_EQ(drain(*stream), std::vector{running("com.google.Chrome")});

    source.setRunning(1, false);
    EXPECT_TRUE(drain(*stream).empty()) << "the second process still runs audio";
    source.setRunning(2, false);
    EXPECT_EQ(drain(*stream), std::vector{stopped("com.google.Chrome")});
    EXPECT_TRUE(monitor.activeBundles().isEmpty());
}

TEST_F(MonitorFixture, AProcessLeavingTheListStopsItsBundle)
{
    const auto stream = monitor.start();
    source.addStream({1, 100, QStringLiteral("us.zoom.Zoom")}, true);
    source.removeStream(1);
    EXPECT_EQ(drain(*stream), (std::vector{running("us.zoom"), stopped("us.zoom")}));
}

TEST_F(MonitorFixture, AnUnreadableStateCountsAsNotRunning)
{
    const auto stream = monitor.start();
    source.addStream({1, 100, QStringLiteral("teams-for-linux")}, true);
    source.addStream({2, 101, QStringLiteral("teams-for-linux")}, true);
    source.setUnreadable(2);
    source.setRunning(1, false);
    EXPECT_EQ(drain(*stream), (std::vector{running("com.microsoft.teams"), stopped("com.microsoft.teams")}));
}

TEST_F(MonitorFixture, OnlyMeetingApplicationsAreFollowedUnderTheirCanonicalName)
{
    const auto stream = monitor.start();
    source.addStream({1, 100, QStringLiteral("US.ZOOM.xos")}, true);
    source.addStream({2, 101, QStringLiteral("zoom")}, true);
    source.addStream({3, 102, QStringLiteral("org.gnome.Rhythmbox3")}, true);
    source.addStream({4, 103, QString()}, true);
    source.addStream({5, 104, QStringLiteral("us.zoom.xos")}, true);
    source.addStream({6, 105, QStringLiteral("chromium")}, true);
    source.addStream({7, 106, QStringLiteral("Zoom")}, true);
    EXPECT_EQ(drain(*stream),
              (std::vector{running("us.zoom.xos"), running("org.chromium.Chromium"), running("us.zoom")}));
    EXPECT_EQ(monitor.processIDs(QStringLiteral("us.zoom")), std::vector<std::int64_t>{106});
}

TEST_F(MonitorFixture, ASecondStartGivesAnEndedStreamAndLeavesTheFirst)
{
    const auto first = monitor.start();
    const auto second = monitor.start();
    EXPECT_TRUE(second->isFinished());
    EXPECT_FALSE(second->hasPending());
    source.addStream({1, 100, QStringLiteral("google-chrome")}, true);
    EXPECT_EQ(drain(*first), std::vector{running("com.google.Chrome")});
    EXPECT_FALSE(first->isFinished());
}

TEST_F(MonitorFixture, StopEndsTheStreamAndARestartReportsWhatRunsAgain)
{
    source.addStream({1, 100, QStringLiteral("google-chrome")}, true);
    const auto first = monitor.start();
    EXPECT_EQ(drain(*first), std::vector{running("com.google.Chrome")});
    monitor.stop();
    EXPECT_TRUE(first->isFinished());
    EXPECT_FALSE(source.isFollowing());
    EXPECT_TRUE(monitor.activeBundles().isEmpty());

    const auto second = monitor.start();
    EXPECT_EQ(drain(*second), std::vector{running("com.google.Chrome")});
}

TEST(MeetingApplications, MacPrefixesMatchByPrefixAndLinuxIdentitiesExactly)
{
    struct Row
    {
        const char* identity;
        bool followed;
        const char* canonical;
    };
    const Row rows[] = {
        {"us.zoom.xos", true, "us.zoom.xos"},
        {"Zoom", true, "us.zoom"},
        {"zoom", false, "zoom"},
        {"Zoomer", false, "Zoomer"},
        {"teams-for-linux", true, "com.microsoft.teams"},
        {"com.github.IsmaelMartinez.teams_for_linux", true, "com.microsoft.teams"},
        {"google-chrome", true, "com.google.Chrome"},
        {"google-chrome-unstable", true, "com.google.Chrome.canary"},
        {"chromium", true, "org.chromium.Chromium"},
        {"firefox-esr", true, "org.mozilla.firefox"},
        {"brave-browser", true, "com.brave.Browser"},
        {"vivaldi-stable", true, "com.vivaldi.Vivaldi"},
        {"microsoft-edge", true, "com.microsoft.edgemac"},
        {"org.gnome.Epiphany", false, "org.gnome.Epiphany"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identity);
        EXPECT_EQ(MeetingApplications::isFollowed(QString::fromLatin1(row.identity)), row.followed);
        EXPECT_EQ(MeetingApplications::canonicalIdentity(QString::fromLatin1(row.identity)),
                  QString::fromLatin1(row.canonical));
    }
}

} // namespace
} // namespace testing
} // namespace plumora

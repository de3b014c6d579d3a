#include "MeetingPresenceFixture.h"

namespace plumora::testing {
namespace {

using Phase = MeetingPresenceState::Phase;

const QString teams = QStringLiteral("teams-for-linux");

class CoordinatorTest : public MeetingPresenceFixture
{
protected:
    // The Teams application runs audio from the start; two seconds later it is a meeting.
    void teamsMeetingInProgress()
    {
        applications.setRunningApplications({application("teams-for-linux", 200)});
        audio.addStream({1, 200, teams}, true);
        coordinator.start();
        advance(2);
        ASSERT_EQ(phase(), Phase::active);
    }
};

TEST_F(CoordinatorTest, TeamsAudioIsACandidateAndEntersOnceAfterTwoSeconds)
{
    audio.addStream({1, 200, teams}, true);
    coordinator.start();
    const QDateTime since = clock.now();
    EXPECT_EQ(coordinator.state(), MeetingPresenceState::candidate(MeetingPlatform::teamsNative, since));

    advance(1.5);
    evaluateNow();
    EXPECT_EQ(phase(), Phase::candidate);
    EXPECT_TRUE(owner.calls.isEmpty());

    advance(0.5);
    EXPECT_EQ(phase(), Phase::active);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("enter teamsNative")});
    EXPECT_EQ(owner.enteredAt, clock.now());
    const MeetingPresenceState active =
        MeetingPresenceState::active(MeetingPlatform::teamsNative, clock.now());
    EXPECT_TRUE(
        log.contains(QStringLiteral("state %1 -> %2")
                         .arg(MeetingPresenceState::candidate(MeetingPlatform::teamsNative, since).text(),
                              active.text())));
    EXPECT_TRUE(log.contains(QStringLiteral("meeting entered platform=teamsNative retreated=1")));

    advance(5);
    EXPECT_EQ(owner.calls.size(), 1) << "one enter per meeting";
}

TEST_F(CoordinatorTest, AZoomMeetingWindowEntersAtOnceAndLeavesAtOnceWhenItCloses)
{
    applications.setRunningApplications({application("Zoom", 300)});
    windows.setWindows({window("Zoom Meeting", 300)});
    audio.addStream({1, 300, QStringLiteral("Zoom")}, true);
    coordinator.start();
    EXPECT_EQ(phase(), Phase::active);
    EXPECT_EQ(coordinator.state().platform, MeetingPlatform::zoomNative);
    EXPECT_TRUE(log.contains(QStringLiteral("meeting window seen — entering without debounce")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("detected zoomNative via audio bundle us.zoom + meeting window")));

    windows.setWindows({window("Zoom Workplace", 300)});
    evaluateNow();
    EXPECT_EQ(phase(), Phase::idle);
    EXPECT_TRUE(log.contains(QStringLiteral("meeting window gone — leaving without debounce")));
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enter zoomNative"), QStringLiteral("leave"),
                                        QStringLiteral("restore desktop")}));
}

TEST_F(CoordinatorTest, ZoomWithUnreadableTitlesCountsWhileAMicrophoneRecords)
{
    audio.addStream({1, 300, QStringLiteral("Zoom")}, true);
    audio.setAnyInputDeviceRunning(false);
    coordinator.start();
    EXPECT_EQ(phase(), Phase::idle);

    audio.setAnyInputDeviceRunning(true);
    evaluateNow();
    EXPECT_EQ(coordinator.state().platform, MeetingPlatform::zoomNative);
    EXPECT_EQ(phase(), Phase::candidate) << "the microphone alone confirms no window";
    EXPECT_TRUE(log.contains(
        QStringLiteral("detected zoomNative via audio bundle us.zoom + mic in use (titles unreadable)")));
}

TEST_F(CoordinatorTest, SilenceLeavesAfterEightSecondsUnlessTheSignalReturns)
{
    teamsMeetingInProgress();
    const QDateTime startedAt = coordinator.state().at;

    audio.setRunning(1, false);
    EXPECT_TRUE(log.contains(QStringLiteral("signal lost, starting leave debounce")));
    advance(5);
    audio.setRunning(1, true);
    EXPECT_TRUE(log.contains(QStringLiteral("signal returned, leave debounce cancelled")));
    EXPECT_EQ(coordinator.state(), MeetingPresenceState::active(MeetingPlatform::teamsNative, startedAt));

    audio.setRunning(1, false);
    advance(7.9);
    evaluateNow();
    EXPECT_EQ(phase(), Phase::active);
    advance(0.1);
    evaluateNow();
    EXPECT_EQ(phase(), Phase::idle);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enter teamsNative"), QStringLiteral("leave"),
                                        QStringLiteral("restore desktop")}));
    EXPECT_TRUE(log.contains(QStringLiteral("no signal for 8 s — leaving")));
}

TEST_F(CoordinatorTest, AnotherPlatformWhileACandidateFallsBackToIdle)
{
    // Zoom's titles are unreadable and a microphone records: a Zoom candidate.
    audio.setAnyInputDeviceRunning(true);
    audio.addStream({1, 300, QStringLiteral("Zoom")}, true);
    coordinator.start();
    ASSERT_EQ(coordinator.state().platform, MeetingPlatform::zoomNative);

    // Zoom's windows become readable without a meeting, and Teams starts audio.
    applications.setRunningApplications({application("Zoom", 300)});
    windows.setWindows({window("Zoom Workplace", 300)});
    audio.addStream({2, 200, teams}, true);
    EXPECT_EQ(phase(), Phase::idle);
    const QDateTime teamsSince = clock.now();

    advance(1);
    evaluateNow();
    EXPECT_EQ(coordinator.state(), MeetingPresenceState::candidate(MeetingPlatform::teamsNative, teamsSince));
}

TEST_F(CoordinatorTest, ADeclinedEnterIsStillLeftButNotRestored)
{
    owner.retreats = false;
    teamsMeetingInProgress();
    EXPECT_TRUE(log.contains(QStringLiteral("meeting entered platform=teamsNative retreated=0")));
    audio.removeStream(1);
    advance(8);
    evaluateNow();
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enter teamsNative"), QStringLiteral("leave")}));
}

TEST_F(CoordinatorTest, QuittingTheApplicationThatCarriesTheMeetingLeavesAtOnce)
{
    teamsMeetingInProgress();
    applications.setRunningApplications(
        {application("teams-for-linux", 200), application("org.gnome.gedit", 9)});
    applications.setRunningApplications({application("teams-for-linux", 200)});
    EXPECT_EQ(phase(), Phase::active) << "another application quitting only evaluates";

    applications.setRunningApplications({});
    EXPECT_EQ(phase(), Phase::idle);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enter teamsNative"), QStringLiteral("leave"),
                                        QStringLiteral("restore desktop")}));
    EXPECT_TRUE(log.contains(
        QStringLiteral("com.microsoft.teams quit (its last window closed) — leaving without debounce")));
}

TEST_F(CoordinatorTest, TheEndOfTheLastAudioProcessOfACandidateLeavesWithoutAnEnter)
{
    audio.addStream({1, 200, teams}, true);
    coordinator.start();
    ASSERT_EQ(phase(), Phase::candidate);
    ASSERT_TRUE(termination.isWatched(200));
    termination.terminate(200);
    EXPECT_EQ(phase(), Phase::idle);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("leave")});
    EXPECT_TRUE(log.contains(QStringLiteral(
        "com.microsoft.teams quit (its last audio process ended) — leaving without debounce")));
}

class BrowserMeetingTest : public MeetingPresenceFixture
{
protected:
    void SetUp() override
    {
        applications.setRunningApplications(
            {application("google-chrome", 400), application("org.gnome.gedit", 9)});
        context.snapshot.frontmostBundleIdentifier = QStringLiteral("google-chrome");
        BrowserTabSnapshot tab;
        tab.title = QStringLiteral("Meet");
        tab.urlString = QStringLiteral("https://meet.google.com/abc-defg-hij");
        context.snapshot.browserTabs = {tab};
        audio.addStream({1, 400, QStringLiteral("google-chrome")}, true);
        coordinator.start();
    }
};

TEST_F(BrowserMeetingTest, AMeetingTabInTheFrontBrowserEntersAndAnchorsTheBrowser)
{
    EXPECT_EQ(coordinator.state().platform, MeetingPlatform::googleMeet);
    EXPECT_EQ(phase(), Phase::active);
    EXPECT_TRUE(coordinator.hasBrowserAnchor());
    EXPECT_TRUE(log.contains(
        QStringLiteral("detected googleMeet via browser cold-detection bundle=com.google.Chrome")));
}

TEST_F(BrowserMeetingTest, TheAnchorIsTrustedForThirtySecondsThenCheckedAgain)
{
    const int captures = context.captures;
    advance(29);
    EXPECT_EQ(context.captures, captures) << "no snapshot while the anchor is trusted";

    // In the background with no matching window the anchor's platform stands, checked each time.
    context.snapshot.frontmostBundleIdentifier = QStringLiteral("org.gnome.gedit");
    context.snapshot.browserTabs.clear();
    advance(2);
    EXPECT_EQ(phase(), Phase::active);
    EXPECT_GE(context.captures, captures + 1);
    const int afterFirstCheck = context.captures;
    advance(1);
    EXPECT_GT(context.captures, afterFirstCheck) << "re-verified at every detection";

    // A background window that shows the meeting renews the anchor.
    windows.setWindows({window("Meet – abc-defg-hij - Google Chrome", 400)});
    advance(1);
    const int renewed = context.captures;
    advance(10);
    EXPECT_EQ(context.captures, renewed);
    EXPECT_EQ(phase(), Phase::active);
}

TEST_F(BrowserMeetingTest, TheBrowserInFrontWithoutAMeetingTabDropsTheAnchor)
{
    context.snapshot.browserTabs.clear();
    context.snapshot.frontmostWindowTitle = QStringLiteral("Inbox - Google Chrome");
    advance(31);
    EXPECT_FALSE(coordinator.hasBrowserAnchor());
    EXPECT_TRUE(log.contains(QStringLiteral("browser anchor cleared (browser frontmost, no meeting tab)")));
    EXPECT_TRUE(log.contains(QStringLiteral("signal lost, starting leave debounce")));
}

TEST_F(BrowserMeetingTest, QuittingTheAnchoredBrowserLeavesAtOnce)
{
    applications.setRunningApplications({application("org.gnome.gedit", 9)});
    EXPECT_EQ(phase(), Phase::idle);
    EXPECT_FALSE(coordinator.hasBrowserAnchor());
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enter googleMeet"), QStringLiteral("leave"),
                                        QStringLiteral("restore desktop")}));
}

TEST_F(BrowserMeetingTest, TheBrowsersLastAudioClearsTheAnchor)
{
    audio.removeStream(1);
    EXPECT_FALSE(coordinator.hasBrowserAnchor());
    EXPECT_TRUE(
        log.contains(QStringLiteral("browser anchor cleared (no remaining audio from com.google.Chrome)")));
}

TEST_F(CoordinatorTest, ASleepKeepsTheMeetingAndTheWakeEvaluatesAgain)
{
    teamsMeetingInProgress();
    sleep.setPreparingForSleep(true);
    audio.removeStream(1);
    advance(60);
    EXPECT_EQ(phase(), Phase::active);
    EXPECT_FALSE(log.contains(QStringLiteral("signal lost, starting leave debounce")));
    EXPECT_TRUE(coordinator.activeAudioBundles().isEmpty()) << "audio is still followed while asleep";

    sleep.setPreparingForSleep(false);
    advance(5);
    EXPECT_TRUE(log.contains(QStringLiteral("signal lost, starting leave debounce")));
}

TEST_F(CoordinatorTest, StopEndsAnActiveMeetingOnce)
{
    teamsMeetingInProgress();
    coordinator.stop();
    coordinator.stop();
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enter teamsNative"), QStringLiteral("leave"),
                                        QStringLiteral("restore desktop")}));
    EXPECT_TRUE(log.contains(QStringLiteral("stopped — leaving the meeting")));
    EXPECT_FALSE(audio.isFollowing());
    EXPECT_EQ(phase(), Phase::idle);
    advance(60);
    EXPECT_EQ(owner.calls.size(), 3) << "nothing runs after a stop";
}

TEST_F(CoordinatorTest, StopDropsACandidateWithoutACall)
{
    audio.addStream({1, 200, teams}, true);
    coordinator.start();
    coordinator.start();
    ASSERT_EQ(phase(), Phase::candidate);
    coordinator.stop();
    EXPECT_TRUE(owner.calls.isEmpty());

    coordinator.start();
    EXPECT_EQ(phase(), Phase::candidate) << "a restart follows the audio again";
}

} // namespace
} // namespace plumora::testing

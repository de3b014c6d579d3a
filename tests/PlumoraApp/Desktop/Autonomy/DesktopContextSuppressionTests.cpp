#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorFixture.h"

#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

namespace plumora::testing {
namespace {

// Hiding the companion while the front browser shows sensitive content, and showing it again.
class ContextSuppression : public DesktopContextMonitorTest
{
protected:
    ContextSnapshot sensitivePage() const
    {
        return firefoxTab(QStringLiteral("Pornhub"), QStringLiteral("https://www.pornhub.com/view"));
    }
    ContextSnapshot allowedPage() const
    {
        return firefoxTab(QStringLiteral("Weather"), QStringLiteral("https://weather.example.org/"));
    }
    // Shows what the suppression closes.
    void openEverything()
    {
        stage.setDesktopPresenceMessage(QStringLiteral("Hello"));
        stage.setDesktopActionMenuVisible(true);
        stage.stageDesktopCursorAttentionPose(DesktopCursorAttentionPose::left, clock.now());
        chat.setDesktopChatExpanded(true);
        placement.setCompanionActivationBanner(CompanionActivationBannerState{});
        status.setStatusMessage(QStringLiteral("before"));
    }
};

TEST_F(ContextSuppression, SensitivePageHidesTheCompanionAndClosesWhatItShowed)
{
    openEverything();
    QSignalSpy outcome(&monitor, &DesktopContextMonitor::browserAwarenessOutcomeChanged);
    QSignalSpy hidden(&monitor, &DesktopContextMonitor::companionHiddenOnSensitiveContent);
    const quint64 focusBefore = chat.desktopChatFocusToken();
    speechCapture.setDesktopContinuousListening(true);
    apply(sensitivePage());

    EXPECT_TRUE(monitor.browserAwarenessSuppressesOverlay());
    EXPECT_EQ(outcome.count(), 1);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Fablewisp is hidden on sensitive browser content."));
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_FALSE(stage.desktopActionMenuVisible());
    EXPECT_FALSE(stage.desktopCursorAttentionStagedPose());
    EXPECT_FALSE(stage.desktopCursorAttentionStagedAt());
    EXPECT_FALSE(chat.desktopChatExpanded());
    EXPECT_FALSE(placement.companionActivationBanner());
    EXPECT_EQ(hidden.count(), 1) << "the selector closes on it";
    EXPECT_EQ(fakes.journal, (QStringList{"holdDesktopPosition", "stopCompanionSpeechPlayback(1)",
                                          "invalidateNotchSpeech", "rebuildOverlay"}));
    EXPECT_FALSE(speechCapture.desktopContinuousListening()) << "hands-free listening stops";
    EXPECT_EQ(chat.desktopChatFocusToken(), focusBefore) << "nobody was dictating";
}

TEST_F(ContextSuppression, TheSuppressedPageStaysOutOfWhatIsRemembered)
{
    apply(editor(QStringLiteral("a.txt")));
    const auto shiftBefore = monitor.latestContextShift();
    const ContextSnapshot page = sensitivePage();
    apply(page);

    EXPECT_EQ(monitor.latestBrowserAwarenessRawSnapshot(), page);
    const auto& remembered = scene.state().lastContext;
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->frontmostWindowTitle, QStringLiteral("Sensitive browser content hidden"));
    ASSERT_EQ(remembered->browserTabs.size(), 1u);
    EXPECT_FALSE(remembered->browserTabs.front().urlString);
    EXPECT_EQ(monitor.contextReferencePoints().size(), 1u);
    EXPECT_EQ(monitor.latestContextShift()->switchedAt, shiftBefore->switchedAt);
}

TEST_F(ContextSuppression, ActsOnlyOnAChangeOfOutcome)
{
    QSignalSpy hidden(&monitor, &DesktopContextMonitor::companionHiddenOnSensitiveContent);
    apply(sensitivePage());
    fakes.journal.clear();
    status.setStatusMessage(QStringLiteral("later"));
    apply(sensitivePage());
    EXPECT_TRUE(fakes.journal.isEmpty()) << fakes.journal.join(", ").toStdString();
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("later"));

    apply(allowedPage());
    EXPECT_FALSE(monitor.browserAwarenessSuppressesOverlay());
    EXPECT_EQ(fakes.journal, QStringList{"rebuildOverlay"});
    EXPECT_EQ(status.statusMessage(), QStringLiteral("later"));

    fakes.journal.clear();
    apply(allowedPage());
    EXPECT_TRUE(fakes.journal.isEmpty());
    apply(sensitivePage());
    EXPECT_TRUE(fakes.journal.contains(QStringLiteral("holdDesktopPosition")));
}

// Leaving the page ends what the line says; a line set since is another matter and stays.
TEST_F(ContextSuppression, LeavingThePageClearsTheLineThatSaysTheCompanionIsHidden)
{
    apply(sensitivePage());
    ASSERT_EQ(status.statusMessage(), QStringLiteral("Fablewisp is hidden on sensitive browser content."));
    apply(allowedPage());
    EXPECT_EQ(status.statusMessage(), QString());
    EXPECT_FALSE(monitor.browserAwarenessSuppressesOverlay());
}

TEST_F(ContextSuppression, InTheNotchTheCompanionRestsCrowned)
{
    placeIn(CompanionPlacement::notch);
    apply(sensitivePage());
    EXPECT_TRUE(fakes.journal.contains(QStringLiteral("showNotchPresenceCrown")));

    placeIn(CompanionPlacement::desktop);
    apply(allowedPage());
    fakes.journal.clear();
    apply(sensitivePage());
    EXPECT_FALSE(fakes.journal.contains(QStringLiteral("showNotchPresenceCrown")));
}

TEST_F(ContextSuppression, NotchSpeechIsStoppedOnceMore)
{
    fakes.speech.notchPlaying = true;
    apply(sensitivePage());
    EXPECT_EQ(fakes.journal.count(QStringLiteral("stopCompanionSpeechPlayback(1)")), 2);
}

TEST_F(ContextSuppression, DictationStopsAndAsksForTheChatFocus)
{
    speechCapture.noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    const quint64 focusBefore = chat.desktopChatFocusToken();
    apply(sensitivePage());
    EXPECT_FALSE(speechCapture.desktopIsListening());
    EXPECT_FALSE(speechCapture.activeSpeechCaptureStartedAt());
    EXPECT_EQ(chat.desktopChatFocusToken(), focusBefore + 1);
}

TEST_F(ContextSuppression, PromotingTheOverlayRebuildsItOncePerChange)
{
    QSignalSpy promoted(&monitor, &DesktopContextMonitor::browserAwarenessSuppressionOverlayPromotedChanged);
    monitor.setBrowserAwarenessSuppressionOverlayPromoted(true);
    monitor.setBrowserAwarenessSuppressionOverlayPromoted(true);
    EXPECT_EQ(fakes.journal.count(QStringLiteral("rebuildOverlay")), 1);
    monitor.setBrowserAwarenessSuppressionOverlayPromoted(false);
    EXPECT_EQ(fakes.journal.count(QStringLiteral("rebuildOverlay")), 2);
    EXPECT_EQ(promoted.count(), 2);
}

} // namespace
} // namespace plumora::testing

#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardFrame.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Chrome = NotchDashboardFrame::Chrome;
using Caption = NotchDashboardFrame::Caption;

const QDateTime kNow(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC);

QDateTime secondsFromNow(double seconds)
{
    return kNow.addMSecs(qint64(seconds * 1000));
}

NotchDashboardInput notchAt(NotchPresenceState state, double secondsSinceTransition)
{
    NotchDashboardInput input;
    input.at = kNow;
    input.overlayWidth = 1512;
    input.layout = PlumoraNotchLayoutMetrics::resolve(1512, QSizeF(220, 38), false, QSizeF(220, 38));
    input.presenceState = state;
    input.shoulder = NotchShoulder::right;
    input.presenceTransitionStartedAt = secondsFromNow(-secondsSinceTransition);
    return input;
}

NotchConversationBubble bubble(const QString& text, std::optional<double> visibleForSeconds)
{
    return {QUuid::createUuid(), text, NotchShoulder::left, secondsFromNow(-1),
            visibleForSeconds ? std::optional(secondsFromNow(*visibleForSeconds)) : std::nullopt};
}

TEST(NotchDashboardMotion, ACrownRestsTheFigureInItsLaneInsideTheBand)
{
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(notchAt(NotchPresenceState::crown, 5));
    EXPECT_EQ(frame.motion.horizontalProgress, 0.9);
    EXPECT_EQ(frame.motion.riseProgress, NotchShoulderMotionPolicy::crownRestingRise);
    EXPECT_GT(frame.mascotCenterX, 212); // in the band's right half, where its right shoulder is
    EXPECT_LT(frame.mascotCenterX, 424);
}

TEST(NotchDashboardMotion, APeekRisesAlongItsPathFromTheTransitionStart)
{
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(notchAt(NotchPresenceState::peek, 0.95));
    EXPECT_NEAR(frame.motion.riseProgress, 0.7 + 0.3 * 0.1357, 1e-4);
    // A transition start in the future counts as its start: the crown's rest.
    const NotchDashboardFrame early = NotchOverlayDashboard::resolve(notchAt(NotchPresenceState::peek, -3));
    EXPECT_EQ(early.motion.riseProgress, NotchShoulderMotionPolicy::crownRestingRise);
}

TEST(NotchDashboardMotion, ARetreatPlaysThePathBackwardsFromItsRemainingSeconds)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::crown, 30);
    input.ambientRetreat = NotchAmbientRetreatSnapshot{NotchPresenceState::peek, NotchShoulder::left, 0.95};
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(input);
    EXPECT_EQ(frame.presenceState, NotchPresenceState::peek);
    EXPECT_EQ(frame.motion.shoulder, NotchShoulder::left);
    EXPECT_NEAR(frame.motion.riseProgress, 0.7 + 0.3 * 0.1357, 1e-4);
    // A move between desktop and notch ignores the retreat.
    input.portalTransition = CompanionPlacementTransition{CompanionPlacementTransitionDirection::toNotch,
                                                          secondsFromNow(-0.1), 0.86};
    EXPECT_EQ(NotchOverlayDashboard::resolve(input).presenceState, NotchPresenceState::crown);
}

TEST(NotchDashboardStyle, TheChromeIsUntouchedWithoutAPassageAndHalfWayThroughOne)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::peek, 1);
    EXPECT_EQ(NotchOverlayDashboard::resolve(input).style, NotchPortalTransitionStyle{});
    input.portalTransition = CompanionPlacementTransition{CompanionPlacementTransitionDirection::toNotch,
                                                          secondsFromNow(-0.5), 1.0};
    const NotchPortalTransitionStyle half = NotchOverlayDashboard::resolve(input).style;
    EXPECT_NEAR(half.scale, 0.92, 1e-9);
    EXPECT_NEAR(half.opacity, 0.51, 1e-9);
    EXPECT_NEAR(half.yOffset, -3, 1e-9);
}

TEST(NotchDashboardCaptions, OneArchivedLineAloneShowsNoCaptionAndTwoLinesShowTheStack)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::speaking, 2);
    input.conversationBubbles = {bubble("earlier", 10)};
    EXPECT_EQ(NotchOverlayDashboard::resolve(input).caption, Caption::none);

    input.message = QStringLiteral("now");
    const NotchDashboardFrame two = NotchOverlayDashboard::resolve(input);
    EXPECT_EQ(two.caption, Caption::stack);
    ASSERT_EQ(two.captionMessages.size(), 2u);
    EXPECT_TRUE(two.captionMessages[0].isArchived);
    EXPECT_EQ(two.captionMessages[1].text, "now");

    // An archived line whose time is up is not gathered: the current line stands alone.
    input.conversationBubbles = {bubble("expired", 0)};
    EXPECT_EQ(NotchOverlayDashboard::resolve(input).caption, Caption::presence);
}

TEST(NotchDashboardCaptions, LeavingTheNotchShowsTheSnapshotsLineAndGathersNoBubbles)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::crown, 5);
    input.message = QStringLiteral("live line");
    input.conversationBubbles = {bubble("earlier", 10)};
    input.portalTransition = CompanionPlacementTransition{CompanionPlacementTransitionDirection::fromNotch,
                                                          secondsFromNow(-0.2), 0.86};
    NotchPortalSnapshot snapshot;
    snapshot.presenceState = NotchPresenceState::speaking;
    snapshot.message = QStringLiteral("frozen line");
    snapshot.transitionStartedAt = secondsFromNow(-3);
    input.portalSnapshot = snapshot;
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(input);
    EXPECT_EQ(frame.caption, Caption::presence);
    EXPECT_EQ(frame.message, "frozen line");
    EXPECT_EQ(frame.presenceState, NotchPresenceState::speaking);
    EXPECT_FALSE(frame.chromeTakesHits);
    EXPECT_FALSE(frame.desktopSceneFallback);

    // A snapshot without a line falls back to the live one.
    input.portalSnapshot->message.reset();
    EXPECT_EQ(NotchOverlayDashboard::resolve(input).message, "live line");
}

TEST(NotchDashboardChrome, TheSuppressionFigureReplacesTheCompanionAndHidesCaptionsAndSleep)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::speaking, 2);
    input.message = QStringLiteral("hello");
    input.sleeping = true;
    input.suppressionTrack =
        BrowserAwarenessSuppressionTrackState{secondsFromNow(-1), std::nullopt, NotchShoulder::left};
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(input);
    EXPECT_EQ(frame.chrome, Chrome::suppressionFigure);
    EXPECT_EQ(frame.caption, Caption::none);
    EXPECT_FALSE(frame.showsSleepZ);
    EXPECT_FALSE(frame.chromeTakesHits);
    EXPECT_EQ(frame.framing, browserAwarenessMonkeyFraming());
    EXPECT_EQ(frame.motion.shoulder, NotchShoulder::left);
}

TEST(NotchDashboardChrome, TheNookTakesTheBandsPlaceAndKeepsTheSleepFloat)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::speaking, 2);
    input.message = QStringLiteral("hello");
    input.conversationBubbles = {bubble("earlier", 10)};
    input.nookSurfaceActive = true;
    input.sleeping = true;
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(input);
    EXPECT_EQ(frame.chrome, Chrome::nook);
    EXPECT_EQ(frame.caption, Caption::none);
    EXPECT_TRUE(frame.showsSleepZ);
}

TEST(NotchDashboardChrome, TheBandTakesClicksOnlyWhileTheCompanionLivesInTheNotchAndNothingMovesIt)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::peek, 2);
    EXPECT_TRUE(NotchOverlayDashboard::resolve(input).chromeTakesHits);
    input.activePlacement = CompanionPlacement::desktop;
    input.sleeping = true;
    const NotchDashboardFrame onDesktop = NotchOverlayDashboard::resolve(input);
    EXPECT_FALSE(onDesktop.chromeTakesHits);
    // Asleep while the companion is on the desktop (a move running): no Zs under the notch.
    EXPECT_FALSE(onDesktop.showsSleepZ);
}

TEST(NotchDashboardCaptions, TheWidestCaptionAndItsPlaceFollowTheBand)
{
    NotchDashboardInput input = notchAt(NotchPresenceState::peek, 2);
    input.overlayWidth = 300;
    input.layout = PlumoraNotchLayoutMetrics::resolve(300, QSizeF(224, 30), false, QSizeF(224, 30));
    const NotchDashboardFrame frame = NotchOverlayDashboard::resolve(input);
    EXPECT_EQ(frame.maximumBubbleWidth, 268);
    EXPECT_EQ(frame.captionTop, 4); // max(30 − 34, 4)
}

} // namespace
} // namespace plumora

#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardFrame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plumora::NotchOverlayDashboard {

double referenceSeconds(const QDateTime& at)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return double(reference.msecsTo(at)) / 1000.0;
}

namespace {

// The portal snapshot drives the figure only while the companion leaves the notch.
const NotchPortalSnapshot* leavingSnapshot(const NotchDashboardInput& input)
{
    if (!input.portalSnapshot || !input.portalTransition ||
        input.portalTransition->direction != CompanionPlacementTransitionDirection::fromNotch)
        return nullptr;
    return &*input.portalSnapshot;
}

NotchDashboardFrame::Chrome chosenChrome(bool hasSuppressionMotion, bool nookSurfaceActive)
{
    if (hasSuppressionMotion)
        return NotchDashboardFrame::Chrome::suppressionFigure;
    return nookSurfaceActive ? NotchDashboardFrame::Chrome::nook : NotchDashboardFrame::Chrome::companion;
}

} // namespace

NotchDashboardFrame resolve(const NotchDashboardInput& input)
{
    NotchDashboardFrame frame;
    const NotchPortalSnapshot* snapshot = leavingSnapshot(input);
    const NotchAmbientRetreatSnapshot* retreat =
        input.portalTransition || !input.ambientRetreat ? nullptr : &*input.ambientRetreat;
    const std::optional<NotchShoulderMotion> suppressionMotion =
        input.suppressionTrack ? input.suppressionTrack->motion(input.at) : std::nullopt;

    frame.style = NotchPortalTransitionStyle::resolve(
        input.suppressionTrack ? input.suppressionPortalTransition : input.portalTransition, input.at);
    frame.presenceState = snapshot  ? snapshot->presenceState
                          : retreat ? retreat->presenceState
                                    : input.presenceState;
    const NotchShoulder shoulder = snapshot  ? snapshot->shoulder
                                   : retreat ? retreat->shoulder
                                             : input.shoulder;
    // During a retreat the path is timed from its remaining seconds before now, so it runs
    // backwards as the retreat counts down.
    const QDateTime transitionStart =
        snapshot  ? snapshot->transitionStartedAt
        : retreat ? input.at.addMSecs(-qint64(std::llround(retreat->remainingSeconds * 1000)))
                  : input.presenceTransitionStartedAt;
    frame.sleeping = snapshot ? snapshot->isSleeping : input.sleeping;
    frame.framing = snapshot ? snapshot->framing : input.framing;
    frame.animationName = snapshot && snapshot->animationName ? snapshot->animationName : input.animationName;
    frame.playback = snapshot ? snapshot->playback : input.playback;
    frame.message = snapshot && snapshot->message ? snapshot->message : input.message;
    frame.desktopSceneFallback = !input.portalTransition;

    if (suppressionMotion) {
        // The substitute figure peeks with its own fit and plays no clip of the companion.
        frame.motion = *suppressionMotion;
        frame.presenceState = NotchPresenceState::peek;
        frame.framing = browserAwarenessMonkeyFraming();
        frame.animationName.reset();
        frame.playback.reset();
        frame.sleeping = false;
    } else {
        const double elapsed =
            transitionStart.isValid() ? double(transitionStart.msecsTo(input.at)) / 1000.0 : 0.0;
        frame.motion =
            NotchShoulderMotionPolicy::motion(frame.presenceState, shoulder, frame.framing, elapsed);
    }
    const double now = referenceSeconds(input.at);
    frame.mascotCenterX = input.layout.mascotCenterX(
        frame.motion, NotchShoulderMotionPolicy::drift(input.layout.sideLaneWidth, now));
    frame.floatOffset = NotchShoulderMotionPolicy::floatOffset(frame.motion, now);
    frame.chrome = chosenChrome(suppressionMotion.has_value(), input.nookSurfaceActive);

    std::vector<NotchConversationBubble> bubbles;
    if (!snapshot && !input.portalTransition && !input.nookSurfaceActive) {
        std::copy_if(input.conversationBubbles.begin(), input.conversationBubbles.end(),
                     std::back_inserter(bubbles),
                     [&](const NotchConversationBubble& bubble) { return bubble.isActive(input.at); });
    }
    frame.captionMessages =
        NotchConversationCaptionPolicy::messages(bubbles, frame.message, shoulder, input.at);
    frame.maximumBubbleWidth =
        NotchShoulderMotionPolicy::maximumCaptionWidth(input.layout.chromeWidth, input.overlayWidth);
    frame.captionTop = std::max(input.layout.chromeHeight - 34, 4.0);
    if (frame.chrome == NotchDashboardFrame::Chrome::companion) {
        if (frame.captionMessages.size() >= 2)
            frame.caption = NotchDashboardFrame::Caption::stack;
        else if (frame.message)
            frame.caption = NotchDashboardFrame::Caption::presence;
    }
    frame.chromeTakesHits = frame.chrome == NotchDashboardFrame::Chrome::companion &&
                            input.activePlacement == CompanionPlacement::notch && !input.portalTransition;
    frame.showsSleepZ =
        !suppressionMotion && frame.sleeping && input.activePlacement == CompanionPlacement::notch;
    return frame;
}

} // namespace plumora::NotchOverlayDashboard

#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageSceneValues.h"
#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/CompanionPlacementTransition.h"
#include "PlumoraCore/Stage/BrowserAwarenessSuppressionTrack.h"
#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/NotchPeekGeometry.h"
#include "PlumoraCore/Stage/NotchShoulderMotionPolicy.h"
#include "PlumoraCore/Stage/PlumoraNotchLayoutMetrics.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// The notch ambient retreat running at a moment: the presence it plays backwards, its shoulder,
// and the seconds it has left.
struct NotchAmbientRetreatSnapshot
{
    NotchPresenceState presenceState = NotchPresenceState::peek;
    NotchShoulder shoulder = NotchShoulder::left;
    double remainingSeconds = 0;

    bool operator==(const NotchAmbientRetreatSnapshot&) const = default;
};

// What the notch dashboard reads at one moment.
struct NotchDashboardInput
{
    QDateTime at;
    double overlayWidth = 0;
    PlumoraNotchLayoutMetrics layout;
    // The desktop-notch move now running, if any.
    std::optional<CompanionPlacementTransition> portalTransition;
    std::optional<BrowserAwarenessSuppressionTrackState> suppressionTrack;
    std::optional<CompanionPlacementTransition> suppressionPortalTransition;
    // The figure frozen as the companion left the notch (used only while it leaves).
    std::optional<NotchPortalSnapshot> portalSnapshot;
    // The retreat into the notch, if one runs (ignored during a move).
    std::optional<NotchAmbientRetreatSnapshot> ambientRetreat;
    // The live notch presence.
    NotchPresenceState presenceState = NotchPresenceState::crown;
    NotchShoulder shoulder = NotchShoulder::left;
    QDateTime presenceTransitionStartedAt;
    std::optional<QString> animationName;
    // Every track the model plays (in the notch at the pack's notch time scale).
    std::optional<NativeSpinePlayback> playback;
    std::optional<QString> message;
    std::vector<NotchConversationBubble> conversationBubbles;
    // A reminder's rest is queued: the figure sleeps in the notch.
    bool sleeping = false;
    NotchCompanionFraming framing;
    CompanionPlacement activePlacement = CompanionPlacement::notch;
    bool nookSurfaceActive = false;
};

// Everything the dashboard draws at that moment.
struct NotchDashboardFrame
{
    // Which chrome shows: the suppression's substitute figure, the nook in its place, or the
    // companion's band.
    enum class Chrome { suppressionFigure, nook, companion };
    // Under the band: nothing, one caption, or the previous and the current line.
    enum class Caption { none, presence, stack };

    Chrome chrome = Chrome::companion;
    NotchPortalTransitionStyle style;
    NotchPresenceState presenceState = NotchPresenceState::crown;
    NotchShoulderMotion motion;
    double mascotCenterX = 0;
    double floatOffset = 0;
    bool sleeping = false;
    NotchCompanionFraming framing;
    std::optional<QString> animationName;
    // The playback of that clip; none for the substitute figure.
    std::optional<NativeSpinePlayback> playback;
    std::optional<QString> message;
    Caption caption = Caption::none;
    std::vector<NotchConversationCaptionEntry> captionMessages;
    double maximumBubbleWidth = 0;
    double captionTop = 0;
    // The band takes clicks only while the companion lives in the notch and nothing moves it.
    bool chromeTakesHits = false;
    bool showsSleepZ = false;
    // The live desktop scene may stand in for a missing notch scene (not during a move).
    bool desktopSceneFallback = true;
};

namespace NotchOverlayDashboard {
NotchDashboardFrame resolve(const NotchDashboardInput& input);
// Seconds since 2001-01-01 00:00:00 UTC, the phase origin of the figure's slow drift and bob.
double referenceSeconds(const QDateTime& at);
} // namespace NotchOverlayDashboard

} // namespace plumora

#pragma once

#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiReceiveDelivery.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include <QPointF>
#include <QSizeF>

namespace plumora {

// Where each piece of an incoming emoji stands on one frame, for each of the five ways a
// sender's companion presents it. Pure arithmetic over the delivery's times and the stage, so
// every frame can be recomputed from the frame's date alone. Stage coordinates: origin at the
// top-left, y downwards, in points.
namespace FriendEmojiReceiveStages {

// The peek styles' slide or rise in, and their slide or sink back out.
inline constexpr double peekEntrySeconds = 0.42;
inline constexpr double peekExitSeconds = 0.36;

// The delivery's timing on one frame.
struct Timing
{
    PlumoraFriendEmojiReceivePhase phase = PlumoraFriendEmojiReceivePhase::presenting;
    // Seconds since the phase started; negative when the frame is earlier.
    double elapsed = 0;
    // The current phase's duration, and the presentation's (the stationary and peek styles run
    // one presentation only).
    double phaseDuration = 0;
    double presentationDuration = 0;
    // Every stage shows its end state.
    bool reduceMotion = false;
};

// The figure's scene metrics at the companion's size (0 without a scene).
struct SceneMetrics
{
    double footMargin = 0;
    double footAxisOffset = 0;
    double mirroredLeadingMargin = 0;
};

// 0...1 through the current phase; a duration of 0.01 s or less counts as 0.01 s. 1 with
// reduce motion.
double phaseProgress(const Timing& timing);
// The notification card of the stationary and peek styles: in over the first 1/2.4 of the
// presentation, out over its last 15 %; 1 with reduce motion.
double presentationCardOpacity(const Timing& timing);

struct Courier
{
    // The figure's frame (facing right, corrected for the pack's turn).
    QPointF figureOrigin;
    QSizeF figureSize;
    bool shadowShown = false;
    QPointF shadowCenter;
    QSizeF shadowSize;
    // The emoji carried in, top-left corner.
    bool badgeShown = false;
    QPointF badgeOrigin;
    // The burst's centre is at (W / 2, burstY); the card hangs at cardTop.
    bool burstAndCardShown = false;
    double burstY = 0;
    double cardTop = 0;
    double cardOpacity = 0;
    double burstOpacity = 0;
    double burstScale = 1;
};
// The companion walks in from the left edge with the emoji, presents it and walks off right.
// `placement` has the courier role and the scene's foot margin.
Courier screenEdgeCourier(QSizeF stage, const CourierFigurePlacement& placement, const Timing& timing);
// The courier's stop: 40 points in from the left edge even on a narrow stage.
double courierRestX(double stageWidth, double figureWidth);

struct Notch
{
    QPointF figureOrigin;
    QSizeF figureSize;
    QPointF badgeOrigin;
};
// The companion hangs from the top edge, centred, with the emoji's badge beside it. Timeless.
Notch stationaryNotch(QSizeF stage, QSizeF companionSize);

struct Dock
{
    QPointF figureOrigin;
    QSizeF figureSize;
    // The card is centred across the stage.
    double cardTop = 0;
    double cardOpacity = 0;
};
// `placement` has the stationary Dock role.
Dock stationaryDock(QSizeF stage, const CourierFigurePlacement& placement, const Timing& timing);

struct Peek
{
    QPointF figureOrigin;
    QSizeF figureSize;
    // Degrees, negative counter-clockwise, about `rotationAnchor` in the figure's unit square.
    double tilt = 0;
    QPointF rotationAnchor;
    // Nothing right of x = clipRight is drawn.
    double clipRight = 0;
    // The card's right edge sits 12 points in from the stage's.
    double cardTop = 0;
    double cardOpacity = 0;
};
// The companion, facing left, slides in from beyond the right edge leaning, holds and slides
// back. `placement` has the courier role and the scene's foot margin.
Peek screenEdgePeek(QSizeF stage, QSizeF companionSize, const CourierFigurePlacement& placement,
                    const SceneMetrics& metrics, const Timing& timing);

struct Drop
{
    double y = 0;
    double opacity = 0;
};
// The emoji falling from the risen figure (whose top is at `figureY`) onto the Dock line.
Drop dockPeekEmojiDrop(const Timing& timing, const CourierFigurePlacement& placement, double figureY);

struct DockPeek
{
    QPointF figureOrigin;
    QSizeF figureSize;
    // Nothing below y = clipBottom (the Dock line) is drawn.
    double clipBottom = 0;
    QPointF badgeOrigin;
    double badgeOpacity = 0;
    // The card is centred across the stage.
    double cardTop = 0;
    double cardOpacity = 0;
};
// The companion rises from behind the Dock, drops the emoji onto it and sinks back.
// `placement` has the Dock-underside role.
DockPeek dockUndersidePeek(QSizeF stage, const CourierFigurePlacement& placement, const Timing& timing);

// The figure's clip time on the absolute scale: the frame's own, except that the Dock peek holds
// its clip still while the figure rises.
double figureTimelineSeconds(PlumoraFriendEmojiReceivePresentationStyle style, double frameSeconds,
                             double phaseStartSeconds, const Timing& timing);

} // namespace FriendEmojiReceiveStages

} // namespace plumora

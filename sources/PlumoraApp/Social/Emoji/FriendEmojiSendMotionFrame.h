#pragma once

#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiSendModels.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include <QPointF>
#include <QSizeF>

namespace plumora {

// One frame of the user's own companion carrying a sent emoji off the stage and walking back:
// where the figure, its shadow and the emoji's badge stand at an instant. Pure arithmetic over
// the motion's phase times and the stage's geometry; nothing is kept between frames. Stage
// coordinates, y downwards, in points.
namespace FriendEmojiSendMotionFrame {

// What the stage knows of the resting companion and of a courier of its pack.
struct Geometry
{
    // The resting figure's frame and shadow.
    QPointF homeOrigin;
    QPointF homeShadowCenter;
    double footCenterCorrection = 0;
    double shadowScale = 1;
    QSizeF avatarSize;
    QSizeF shadowSize;
    QSizeF stageSize;
    // Where a walking courier of the pack stands: its bottom edge is the walk line.
    CourierFigurePlacement placement;
};

struct Frame
{
    // Nothing is drawn while the companion is away.
    bool drawn = false;
    double progress = 0;
    double displacement = 0;
    DesktopCompanionFacing facing = DesktopCompanionFacing::right;
    // The figure's frame, the facing correction and the walk-line drop included.
    QPointF figureOrigin;
    double travelYOffset = 0;
    double turnFacingCorrection = 0;
    QPointF shadowCenter;
    QSizeF shadowSize;
    // Only while the emoji is picked up and carried off.
    bool badgeShown = false;
    QPointF badgeOrigin;
    double emojiLift = 0;
};

// Constant speed, then braking evenly to rest over the last 32 %.
double braking(double x);
double phaseDuration(const PlumoraFriendEmojiSendMotionState& motion);
// 0...1 through the current phase, 1 for a phase of no duration.
double phaseProgress(const PlumoraFriendEmojiSendMotionState& motion, double elapsed);
// The eased travel fraction: the departure starts from rest, the return comes to rest.
double displacement(const PlumoraFriendEmojiSendMotionState& motion, double elapsed);
// The left edge of the figure once it is off the stage on its exit side.
double exitX(const PlumoraFriendEmojiSendMotionState& motion, double stageWidth, double avatarWidth);
DesktopCompanionFacing facing(const PlumoraFriendEmojiSendMotionState& motion);

// `elapsed` is the frame's seconds since the phase started (negative counts as its start).
Frame frame(const PlumoraFriendEmojiSendMotionState& motion, const Geometry& geometry, double elapsed);

// The clip time on the absolute scale: the frame's own while turning and picking up; while
// walking it advances with the eased displacement, so the steps slow and quicken with the figure.
double figureTimelineSeconds(const PlumoraFriendEmojiSendMotionState& motion, double frameSeconds,
                             double phaseStartSeconds, double elapsed);

} // namespace FriendEmojiSendMotionFrame

} // namespace plumora

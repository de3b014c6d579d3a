#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionFrame.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::FriendEmojiSendMotionFrame {

namespace {

using Phase = PlumoraFriendEmojiSendPhase;

constexpr double brakingShare = 0.32;
constexpr double cruiseSpeed = 1 / 0.84;

double fraction(const PlumoraFriendEmojiSendMotionState& motion, double elapsed)
{
    return elapsed / phaseDuration(motion);
}

// How far the figure has settled onto the courier's walk line, 0...1.
double walkLineShare(const PlumoraFriendEmojiSendMotionState& motion, double elapsed)
{
    const double duration = phaseDuration(motion);
    switch (motion.phase) {
    case Phase::turning:
    case Phase::pickup:
        return 0;
    case Phase::away:
        return 1;
    case Phase::departing: {
        if (duration <= 0)
            return 1;
        const double t = elapsed / duration;
        if (t <= 0)
            return 0;
        if (t > 1)
            return 1;
        return std::min(1.0, t / 0.3);
    }
    case Phase::returning: {
        if (duration <= 0)
            return 0;
        const double t = elapsed / duration;
        if (t <= 0.7)
            return 1;
        return 1 - (phaseProgress(motion, elapsed) - 0.7) / 0.3;
    }
    }
    return 0;
}

} // namespace

double braking(double x)
{
    if (x <= 1 - brakingShare)
        return x * cruiseSpeed;
    const double rest = 1 - x;
    return 1 - rest * rest * cruiseSpeed / (2 * brakingShare);
}

double phaseDuration(const PlumoraFriendEmojiSendMotionState& motion)
{
    switch (motion.phase) {
    case Phase::turning:
        return motion.turnDuration;
    case Phase::pickup:
        return motion.pickupDuration;
    case Phase::departing:
        return motion.departureDuration;
    case Phase::away:
        return motion.awayDuration;
    case Phase::returning:
        return motion.returnDuration;
    }
    return 0;
}

double phaseProgress(const PlumoraFriendEmojiSendMotionState& motion, double elapsed)
{
    if (phaseDuration(motion) <= 0)
        return 1;
    return std::clamp(fraction(motion, elapsed), 0.0, 1.0);
}

double displacement(const PlumoraFriendEmojiSendMotionState& motion, double elapsed)
{
    if (motion.phase != Phase::departing && motion.phase != Phase::returning)
        return phaseProgress(motion, elapsed);
    if (phaseDuration(motion) <= 0)
        return 1;
    const double t = fraction(motion, elapsed);
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return motion.phase == Phase::departing ? 1 - braking(1 - t) : braking(t);
}

double exitX(const PlumoraFriendEmojiSendMotionState& motion, double stageWidth, double avatarWidth)
{
    return motion.exitFacing == DesktopCompanionFacing::right ? stageWidth + 0.6 * avatarWidth
                                                              : -1.1 * avatarWidth;
}

DesktopCompanionFacing facing(const PlumoraFriendEmojiSendMotionState& motion)
{
    switch (motion.phase) {
    case Phase::turning:
        return motion.initialFacing;
    case Phase::returning:
        return motion.exitFacing == DesktopCompanionFacing::right ? DesktopCompanionFacing::left
                                                                  : DesktopCompanionFacing::right;
    default:
        return motion.exitFacing;
    }
}

Frame frame(const PlumoraFriendEmojiSendMotionState& motion, const Geometry& g, double elapsed)
{
    Frame f;
    f.progress = phaseProgress(motion, elapsed);
    f.displacement = displacement(motion, elapsed);
    f.facing = facing(motion);
    if (motion.phase == Phase::away)
        return f;
    f.drawn = true;

    const double exit = exitX(motion, g.stageSize.width(), g.avatarSize.width());
    double x = g.homeOrigin.x();
    if (motion.phase == Phase::departing)
        x = g.homeOrigin.x() + (exit - g.homeOrigin.x()) * f.displacement;
    else if (motion.phase == Phase::returning)
        x = exit + (g.homeOrigin.x() - exit) * f.displacement;
    const double y = g.homeOrigin.y();

    const double drop = (g.placement.figureOriginY + g.placement.figureSize.height()) -
                        (g.homeOrigin.y() + g.avatarSize.height());
    f.travelYOffset = drop * walkLineShare(motion, elapsed);
    f.emojiLift = motion.phase == Phase::pickup ? 8 * std::sin(std::numbers::pi * f.progress) : 0.0;
    f.turnFacingCorrection = DesktopStageMath::turnFacingHorizontalCorrection(
        g.placement.packID, f.facing == DesktopCompanionFacing::right);

    f.figureOrigin = QPointF(x + f.turnFacingCorrection, y + f.travelYOffset);
    f.shadowCenter = QPointF(g.homeShadowCenter.x() + (x - g.homeOrigin.x()) + g.footCenterCorrection +
                                 f.turnFacingCorrection,
                             g.homeShadowCenter.y() + f.travelYOffset);
    f.shadowSize = QSizeF(g.shadowSize.width() * g.shadowScale, g.shadowSize.height() * g.shadowScale);
    f.badgeShown = motion.phase == Phase::pickup || motion.phase == Phase::departing;
    f.badgeOrigin = QPointF(f.figureOrigin.x() + 0.54 * g.avatarSize.width(),
                            f.figureOrigin.y() + 0.14 * g.avatarSize.height() - f.emojiLift);
    return f;
}

double figureTimelineSeconds(const PlumoraFriendEmojiSendMotionState& motion, double frameSeconds,
                             double phaseStartSeconds, double elapsed)
{
    if (motion.phase == Phase::departing)
        return phaseStartSeconds + displacement(motion, elapsed) * motion.departureDuration;
    if (motion.phase == Phase::returning)
        return phaseStartSeconds + displacement(motion, elapsed) * motion.returnDuration;
    return frameSeconds;
}

} // namespace plumora::FriendEmojiSendMotionFrame

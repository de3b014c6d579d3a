#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveStages.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::FriendEmojiReceiveStages {

namespace {

using Phase = PlumoraFriendEmojiReceivePhase;

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double atLeastTick(double duration)
{
    return duration <= 0.01 ? 0.01 : duration;
}

double sinceStart(const Timing& timing)
{
    return std::max(0.0, timing.elapsed);
}

// The peeks' exit starts here, never before the entry ends.
double holdEnd(const Timing& timing)
{
    return std::max(timing.presentationDuration - peekExitSeconds, peekEntrySeconds);
}

// 0 before the exit, 1 once it is over, a quadratic ease-in between.
double exitEase(double elapsed, double end)
{
    const double s = (elapsed - end) / peekExitSeconds;
    if (s <= 0)
        return 0;
    if (s > 1)
        return 1;
    return clamp01(s * s);
}

} // namespace

double phaseProgress(const Timing& timing)
{
    if (timing.reduceMotion)
        return 1;
    const double quotient = timing.elapsed / atLeastTick(timing.phaseDuration);
    return quotient <= 0 ? 0 : std::min(quotient, 1.0);
}

double presentationCardOpacity(const Timing& timing)
{
    if (timing.reduceMotion)
        return 1;
    const double q = timing.elapsed / atLeastTick(timing.presentationDuration);
    if (q <= 0 || q > 1)
        return 0;
    const double fadeIn = std::min(1.0, 2.4 * q);
    return q <= 0.85 ? fadeIn : fadeIn * std::max(0.0, 1 - (q - 0.85) / 0.15);
}

double courierRestX(double stageWidth, double figureWidth)
{
    return std::max(40.0, std::min(stageWidth / 2 - 0.62 * figureWidth, stageWidth - figureWidth - 40));
}

Courier screenEdgeCourier(QSizeF stage, const CourierFigurePlacement& placement, const Timing& timing)
{
    const double W = stage.width();
    const double fw = placement.figureSize.width();
    const double oy = placement.figureOriginY;
    const double restX = courierRestX(W, fw);
    const double p = phaseProgress(timing);

    double x = restX;
    if (timing.phase == Phase::arriving)
        x = -0.8 * fw + (restX + 0.8 * fw) * p;
    else if (timing.phase == Phase::departing)
        x = restX + (W + 0.52 * fw - restX) * p;
    x += DesktopStageMath::turnFacingHorizontalCorrection(placement.packID, true);

    Courier c;
    c.figureOrigin = QPointF(x, oy);
    c.figureSize = placement.figureSize;
    c.shadowShown = timing.phase != Phase::presenting;
    c.shadowCenter = QPointF(x + fw / 2, placement.shadowCenterY);
    c.shadowSize = placement.shadowSize;
    c.badgeShown = timing.phase == Phase::arriving;
    c.badgeOrigin = QPointF(x + 0.56 * fw, oy + 14);
    c.burstAndCardShown = timing.phase != Phase::arriving;
    c.burstY = std::max(oy - 26, 70.0);
    c.cardTop = std::max(26.0, c.burstY - 92);
    if (timing.phase == Phase::presenting) {
        c.cardOpacity = 1;
        c.burstOpacity = 0.94;
    } else if (timing.phase == Phase::departing) {
        c.cardOpacity = std::max(0.0, 1 - 1.35 * p);
        c.burstOpacity = std::max(0.0, 0.84 - 1.2 * p);
    }
    c.burstScale = timing.reduceMotion ? 1.0 : 0.88 + 0.18 * std::sin(std::numbers::pi * p);
    return c;
}

Notch stationaryNotch(QSizeF stage, QSizeF companionSize)
{
    const double W = stage.width();
    const double cw = companionSize.width();
    return {.figureOrigin = QPointF(W / 2 - cw / 2, -72),
            .figureSize = companionSize,
            .badgeOrigin = QPointF(W / 2 + 0.18 * cw, 0)};
}

Dock stationaryDock(QSizeF stage, const CourierFigurePlacement& placement, const Timing& timing)
{
    const double oy = placement.figureOriginY;
    return {.figureOrigin = QPointF((stage.width() - placement.figureSize.width()) / 2, oy),
            .figureSize = placement.figureSize,
            .cardTop = std::max(oy - 64, 26.0),
            .cardOpacity = presentationCardOpacity(timing)};
}

Peek screenEdgePeek(QSizeF stage, QSizeF companionSize, const CourierFigurePlacement& placement,
                    const SceneMetrics& metrics, const Timing& timing)
{
    const double W = stage.width();
    const double fw = placement.figureSize.width();
    const double a = fw / std::max(1.0, companionSize.width());
    const double axis = metrics.footAxisOffset * a;
    const double lead = metrics.mirroredLeadingMargin * a;
    const double restX = W - 34 - fw / 2 - axis;
    const double hiddenX = W - lead;
    const double e = sinceStart(timing);
    const double end = holdEnd(timing);

    double x = restX;
    double tilt = -7;
    if (timing.reduceMotion) {
    } else if (e < peekEntrySeconds) {
        const double t = e / peekEntrySeconds;
        const double u = t <= 0 ? -1.0 : std::min(1.0, t) - 1;
        // A back ease-out: past the rest by up to 10 %, then settling.
        const double ease = 1 + 2.70158 * u * u * u + 1.70158 * u * u;
        x = hiddenX + (restX - hiddenX) * ease;
        tilt = -7 * ease;
    } else if (e >= end) {
        const double k = exitEase(e, end);
        x = restX + (hiddenX - restX) * k;
        tilt = -7 * (1 - k);
    }
    x += DesktopStageMath::turnFacingHorizontalCorrection(placement.packID, false);

    const double figureY = std::max(0.0, stage.height() - companionSize.height() - 24);
    return {.figureOrigin = QPointF(x, figureY),
            .figureSize = placement.figureSize,
            .tilt = tilt,
            .rotationAnchor = QPointF(clamp01(0.5 + axis / std::max(1.0, fw)), 1),
            .clipRight = std::max(0.0, W),
            .cardTop = std::max(figureY - 8, 16.0),
            .cardOpacity = presentationCardOpacity(timing)};
}

Drop dockPeekEmojiDrop(const Timing& timing, const CourierFigurePlacement& placement, double figureY)
{
    const double dy = placement.dockLineY;
    if (timing.reduceMotion)
        return {dy - 46, 1};
    const double e = sinceStart(timing);
    const double y0 = figureY + 0.24 * placement.figureSize.height();
    if (e < peekEntrySeconds)
        return {y0, 0};
    const double f = clamp01(2 * (e - peekEntrySeconds));
    const double g = clamp01(f * f);
    const double end = holdEnd(timing);
    const double fade = e >= end ? std::max(0.0, 1 - (e - end) / peekExitSeconds) : 1.0;
    return {y0 + (dy - 46 - y0) * g, std::min(1.0, 3 * f) * fade};
}

DockPeek dockUndersidePeek(QSizeF stage, const CourierFigurePlacement& placement, const Timing& timing)
{
    const double oy = placement.figureOriginY;
    const double dy = placement.dockLineY;
    const double e = sinceStart(timing);
    const double end = holdEnd(timing);

    double figureY = oy;
    if (timing.reduceMotion) {
    } else if (e < peekEntrySeconds) {
        const double t = e / peekEntrySeconds;
        const double rest = 1 - std::min(1.0, t);
        const double ease = t <= 0 ? 0.0 : clamp01(1 - rest * rest * rest);
        figureY = dy + (oy - dy) * ease;
    } else if (e >= end) {
        figureY = oy + (dy - oy) * exitEase(e, end);
    }
    const double fw = placement.figureSize.width();
    const double x =
        (stage.width() - fw) / 2 + DesktopStageMath::turnFacingHorizontalCorrection(placement.packID, true);
    const Drop drop = dockPeekEmojiDrop(timing, placement, figureY);
    return {.figureOrigin = QPointF(x, figureY),
            .figureSize = placement.figureSize,
            .clipBottom = std::max(0.0, dy),
            .badgeOrigin = QPointF(x + 0.52 * fw, drop.y),
            .badgeOpacity = drop.opacity,
            .cardTop = std::max(dy - 132, 26.0),
            .cardOpacity = presentationCardOpacity(timing)};
}

double figureTimelineSeconds(PlumoraFriendEmojiReceivePresentationStyle style, double frameSeconds,
                             double phaseStartSeconds, const Timing& timing)
{
    if (style != PlumoraFriendEmojiReceivePresentationStyle::dockUndersidePeek || timing.reduceMotion)
        return frameSeconds;
    // The clip waits until the figure has risen.
    return phaseStartSeconds + std::max(0.0, timing.elapsed - peekEntrySeconds);
}

} // namespace plumora::FriendEmojiReceiveStages

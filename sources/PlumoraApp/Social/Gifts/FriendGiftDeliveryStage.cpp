#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryStage.h"

#include <algorithm>
#include <cmath>

namespace plumora::FriendGiftDeliveryStage {

namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;
using Facing = DesktopCompanionFacing;

const std::optional<QString>& firstNamed(const std::optional<QString>& a, const std::optional<QString>& b,
                                         const std::optional<QString>& c)
{
    if (a)
        return a;
    return b ? b : c;
}

Facing opposite(Facing facing)
{
    return facing == Facing::left ? Facing::right : Facing::left;
}

// The receiver's greeting while the courier walks in: a wave once, then idle; without a wave,
// no clip at all.
void greet(FriendGiftFigurePose& receiver, const PlumoraFriendGiftDeliveryState& d, double t, double e)
{
    const double wave = std::min(e, d.receiverWaveDuration);
    if (d.receiverWaveAnimationName && wave > 0) {
        if (t < wave) {
            receiver.animationName = d.receiverWaveAnimationName;
            receiver.animationLoops = false;
            receiver.timelineTime = t;
        } else {
            receiver.animationName = d.receiverIdleAnimationName;
            receiver.animationLoops = true;
            receiver.timelineTime = t - wave;
        }
        return;
    }
    receiver.animationName = std::nullopt;
    receiver.animationLoops = true;
    receiver.timelineTime = t;
}

void delivering(FriendGiftStageFrame& out, const PlumoraFriendGiftDeliveryState& d,
                const FriendGiftDeliveryRouteMetrics& r, double t, double sincePhaseStart)
{
    const double e = std::max(0.1, d.enterDuration);
    const double drop = std::max(0.01, d.dropDuration);
    const double x = std::max(0.01, d.exitDuration);
    const double dropEnd = e + drop;
    const double p = std::clamp(t / e, 0.0, 1.0);
    const double eased = easedWalkIn(p);
    const double uRaw = (t - dropEnd) / x;
    const double u = std::clamp(uRaw, 0.0, 1.0);

    FriendGiftFigurePose& courier = out.courier;
    courier.position.setX(t < dropEnd ? r.courierStartX + eased * (r.courierHandoffX - r.courierStartX)
                                      : r.courierHandoffX + u * (r.courierExitX - r.courierHandoffX));
    courier.opacity = uRaw >= 1 ? 0 : 1;

    const double q = std::clamp(receiverRiseFactor * p, 0.0, 1.0);
    out.receiver.position = r.receiverStartOrigin + q * (r.receiverEndOrigin - r.receiverStartOrigin);

    if (t < e) {
        courier.animationName = firstNamed(d.carryingAnimationName, d.exitAnimationName, std::nullopt);
        courier.animationLoops = true;
        courier.timelineTime = e * eased;
        courier.facing = r.courierEntryFacing;
        greet(out.receiver, d, t, e);
    } else if (t < dropEnd) {
        courier.animationName = firstNamed(d.dropAnimationName, d.carryingAnimationName, d.exitAnimationName);
        courier.animationLoops = !d.dropAnimationName;
        courier.timelineTime = t - e;
        courier.facing = r.courierEntryFacing;
        out.receiver.animationName = d.receiverReceivingAnimationName;
        out.receiver.animationLoops = !d.receiverReceivingAnimationName;
        out.receiver.timelineTime = t - e;
    } else {
        courier.animationName = firstNamed(d.exitAnimationName, d.carryingAnimationName, d.dropAnimationName);
        courier.animationLoops = true;
        courier.timelineTime = t - dropEnd;
        courier.facing = r.courierExitFacing;
        out.receiver.animationName = std::nullopt;
        out.receiver.animationLoops = false;
        out.receiver.timelineTime = std::max(0.0, sincePhaseStart);
    }
}

void afterDelivery(FriendGiftStageFrame& out, const PlumoraFriendGiftDeliveryState& d,
                   const FriendGiftDeliveryRouteMetrics& r, double sincePhaseStart,
                   std::optional<double> sinceSenderExit)
{
    const double s = std::max(0.0, sincePhaseStart);
    FriendGiftFigurePose& receiver = out.receiver;
    receiver.position = r.receiverEndOrigin;
    if (d.receiverCelebrationAnimationName && d.receiverCelebrationDuration > s) {
        receiver.animationName = d.receiverCelebrationAnimationName;
        receiver.animationLoops = false;
        receiver.timelineTime = s;
    } else {
        receiver.animationName = d.receiverIdleAnimationName;
        receiver.animationLoops = true;
        receiver.timelineTime = std::max(0.0, s - d.receiverCelebrationDuration);
    }

    const double sinceExit = sinceSenderExit ? std::max(0.0, *sinceSenderExit) : 0.0;
    const double v = sinceExit / std::max(0.01, d.senderExitDuration);
    FriendGiftFigurePose& courier = out.courier;
    courier.drawn = d.senderExitDuration > 0 && v < 1;
    courier.position.setX(r.courierHandoffX + std::clamp(v, 0.0, 1.0) * (r.courierExitX - r.courierHandoffX));
    courier.facing = r.courierExitFacing;
    courier.animationName = firstNamed(d.exitAnimationName, d.carryingAnimationName, d.dropAnimationName);
    courier.animationLoops = true;
    courier.timelineTime = sinceSenderExit ? sinceExit : 0.0;
    courier.opacity = 1;
}

} // namespace

double secondsPerStageWidth(DesktopTravelPace pace)
{
    switch (pace) {
    case DesktopTravelPace::walk:
        return 6.6;
    case DesktopTravelPace::trot:
        return 5.0;
    case DesktopTravelPace::run:
        return 3.4;
    }
    return 6.6;
}

FriendGiftDeliveryRouteMetrics route(double stageWidth, QPointF receiverOrigin, QSizeF receiverSize,
                                     double courierWidth, double receiverEndOriginY)
{
    const double w = stageWidth;
    const double cw = courierWidth;
    const double receiverCenter = receiverOrigin.x() + receiverSize.width() / 2;
    const double gap = handoffOverlapFactor * (receiverSize.width() / 2 + cw / 2);
    const double minX = cw / 2 + courierEdgeMargin;
    const double maxX = std::max(minX, w - cw / 2 - courierEdgeMargin);

    const bool stopsRight =
        receiverCenter < w / 2 ? receiverCenter - gap < minX : receiverCenter + gap <= maxX;
    FriendGiftDeliveryRouteMetrics r;
    if (stopsRight) {
        r.courierHandoffX = std::min(receiverCenter + gap, maxX);
        r.courierStartX = w + handoffOverlapFactor * cw;
        r.courierEntryFacing = Facing::left;
    } else {
        r.courierHandoffX = std::max(receiverCenter - gap, minX);
        r.courierStartX = -handoffOverlapFactor * cw;
        r.courierEntryFacing = Facing::right;
    }
    // The nearer edge; a hand-off exactly in the middle leaves to the right.
    if (w - r.courierHandoffX > r.courierHandoffX) {
        r.courierExitX = -handoffOverlapFactor * cw;
        r.courierExitFacing = Facing::left;
    } else {
        r.courierExitX = w + handoffOverlapFactor * cw;
        r.courierExitFacing = Facing::right;
    }
    r.receiverStartOrigin = receiverOrigin;
    r.receiverEndOrigin = QPointF(receiverOrigin.x(), receiverEndOriginY);
    return r;
}

FriendGiftRouteTiming routeTiming(const FriendGiftDeliveryRouteMetrics& route, double stageWidth,
                                  DesktopTravelPace pace, std::optional<double> authoredSpeed,
                                  double dropDuration)
{
    const double width = std::max(1.0, stageWidth);
    const double entry = std::max(1.0, std::abs(route.courierHandoffX - route.courierStartX)) / width;
    const double exit = std::max(1.0, std::abs(route.courierExitX - route.courierHandoffX)) / width;
    const double divisor = authoredSpeed ? std::max(0.18, *authoredSpeed) : 1.0;
    const double seconds = secondsPerStageWidth(pace);
    FriendGiftRouteTiming timing;
    timing.enterDuration = std::max(1.2, seconds * entry / divisor);
    timing.exitDuration = std::max(0.7, seconds * exit / divisor);
    timing.deliveryDuration = timing.enterDuration + dropDuration + timing.exitDuration;
    return timing;
}

PlumoraFriendGiftDeliveryState timed(PlumoraFriendGiftDeliveryState delivery,
                                     const FriendGiftRouteTiming& timing)
{
    delivery.enterDuration = timing.enterDuration;
    delivery.exitDuration = timing.exitDuration;
    delivery.deliveryDuration = timing.deliveryDuration;
    return delivery;
}

bool needsTimingWriteBack(const PlumoraFriendGiftDeliveryState& stored, const FriendGiftRouteTiming& timing)
{
    if (stored.phase != Phase::delivering)
        return false;
    return std::abs(timing.enterDuration - stored.enterDuration) > writeBackThreshold ||
           std::abs(timing.exitDuration - stored.exitDuration) > writeBackThreshold;
}

double easedWalkIn(double p)
{
    if (p <= 0.68)
        return p / 0.84;
    return 1 - (1 - p) * (1 - p) / (0.84 * 0.64);
}

FriendGiftStageFrame frame(const PlumoraFriendGiftDeliveryState& timed,
                           const FriendGiftDeliveryRouteMetrics& route, double elapsed,
                           double sincePhaseStart, std::optional<double> sinceSenderExit)
{
    FriendGiftStageFrame out;
    if (timed.phase == Phase::delivering)
        delivering(out, timed, route, std::max(0.0, elapsed), sincePhaseStart);
    else
        afterDelivery(out, timed, route, sincePhaseStart, sinceSenderExit);
    // The receiver always faces the courier.
    out.receiver.facing = opposite(route.courierEntryFacing);
    return out;
}

} // namespace plumora::FriendGiftDeliveryStage

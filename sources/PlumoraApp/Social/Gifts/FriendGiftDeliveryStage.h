#pragma once

#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

// The courier's road across the stage (stage points, x to the right, y down from the top).
struct FriendGiftDeliveryRouteMetrics
{
    double courierStartX = 0;
    double courierHandoffX = 0;
    double courierExitX = 0;
    DesktopCompanionFacing courierEntryFacing = DesktopCompanionFacing::left;
    DesktopCompanionFacing courierExitFacing = DesktopCompanionFacing::left;
    // Where the user's companion stands now, and where it stands for the hand-off: the same x on
    // the receiver's ground line.
    QPointF receiverStartOrigin;
    QPointF receiverEndOrigin;

    bool operator==(const FriendGiftDeliveryRouteMetrics&) const = default;
};

// The courier's walk-in, walk-off and whole visit timed from the route.
struct FriendGiftRouteTiming
{
    double enterDuration = 0;
    double exitDuration = 0;
    double deliveryDuration = 0;
};

// One figure on one frame: where its centre is, what it plays and how.
struct FriendGiftFigurePose
{
    // False: the figure and its shadow are left out of this frame.
    bool drawn = true;
    // The courier's centre x (its y is its placement's), or the receiver's top-left.
    QPointF position;
    std::optional<QString> animationName;
    bool animationLoops = true;
    double timelineTime = 0;
    DesktopCompanionFacing facing = DesktopCompanionFacing::left;
    double opacity = 1;
};

struct FriendGiftStageFrame
{
    FriendGiftFigurePose courier;
    FriendGiftFigurePose receiver;
};

// The gift delivery's stage as pure geometry over the frame's time: the overlay calls it once
// per frame and only binds to the answers.
namespace FriendGiftDeliveryStage {

inline constexpr double handoffOverlapFactor = 0.58;
inline constexpr double courierEdgeMargin = 24;
inline constexpr double receiverRiseFactor = 1.45;
inline constexpr double writeBackThreshold = 0.05;

// Seconds a walk across the whole stage width takes at `pace`.
double secondsPerStageWidth(DesktopTravelPace pace);

// `receiverOrigin` is the user's companion's top-left now; `receiverEndOriginY` its ground line
// for the hand-off.
FriendGiftDeliveryRouteMetrics route(double stageWidth, QPointF receiverOrigin, QSizeF receiverSize,
                                     double courierWidth, double receiverEndOriginY);

FriendGiftRouteTiming routeTiming(const FriendGiftDeliveryRouteMetrics& route, double stageWidth,
                                  DesktopTravelPace pace, std::optional<double> authoredSpeed,
                                  double dropDuration);

// `delivery` with the route's timing in place of its own.
PlumoraFriendGiftDeliveryState timed(PlumoraFriendGiftDeliveryState delivery,
                                     const FriendGiftRouteTiming& timing);

// The measured timing is written back only while delivering and only when a leg moved by more
// than the threshold, so the controller's timers follow what is drawn without a write a frame.
bool needsTimingWriteBack(const PlumoraFriendGiftDeliveryState& stored, const FriendGiftRouteTiming& timing);

// The courier walks at constant speed and slows to a stop over the last 32 % of its walk-in.
double easedWalkIn(double progress);

// The courier's centre x and the receiver's top-left for the frame. `elapsed` counts from the
// phase start (the whole visit with reduce motion); `sincePhaseStart` and `sinceSenderExit` come
// from the frame's date (none: no exit started yet).
FriendGiftStageFrame frame(const PlumoraFriendGiftDeliveryState& timed,
                           const FriendGiftDeliveryRouteMetrics& route, double elapsed,
                           double sincePhaseStart, std::optional<double> sinceSenderExit);

} // namespace FriendGiftDeliveryStage

} // namespace plumora

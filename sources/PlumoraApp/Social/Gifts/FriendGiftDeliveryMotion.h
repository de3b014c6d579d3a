#pragma once

#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace plumora {

struct CompanionAnimationSetManifest;
struct CompanionExpressionManifest;
class RandomSource;

// A clip's length in seconds as a parsed skeleton reads it; none when no skeleton is at hand.
using FriendGiftClipLength = std::function<std::optional<double>(const QString& animationName)>;

// The courier's trip: its clips, gait and the three legs' durations.
struct FriendGiftDeliveryMotionPlan
{
    std::optional<QString> carryingAnimationName;
    std::optional<QString> dropAnimationName;
    std::optional<QString> exitAnimationName;
    DesktopTravelPace travelPace = DesktopTravelPace::walk;
    std::optional<double> travelAuthoredSpeed;
    double duration = 0;
    double enterDuration = 0;
    double dropDuration = 0;
    double exitDuration = 0;
};

// The receiving companion's clips.
struct FriendGiftReceiverAnimationNames
{
    std::optional<QString> receiving;
    std::optional<QString> celebration;
    std::optional<QString> idle;
};

namespace FriendGiftDeliveryMotion {

// The plan for a courier of `animations` (none: the sender's pack is not installed). A positive
// `overrideDuration` stretches the three legs to add up to it. `clipLength` may be empty.
FriendGiftDeliveryMotionPlan plan(const CompanionAnimationSetManifest* animations,
                                  std::optional<double> overrideDuration,
                                  const FriendGiftClipLength& clipLength);

// The receiver's clips from its own pack's animations and expressions; the happy pick chooses
// among `sceneAnimationNames` through `random`.
FriendGiftReceiverAnimationNames receiverAnimationNames(const CompanionAnimationSetManifest* animations,
                                                        const CompanionExpressionManifest* expressions,
                                                        const QStringList& sceneAnimationNames,
                                                        RandomSource& random);
// A happy clip of the pack's own namespace, preferring the "_happy_a"/"_happy_b" takes.
std::optional<QString> happyCelebrationAnimationName(const CompanionAnimationSetManifest* animations,
                                                     const CompanionExpressionManifest* expressions,
                                                     const QStringList& sceneAnimationNames,
                                                     RandomSource& random);

// The receiving clip's length with the hand-over allowance (at least 0.2 s); 0 when unknown.
double receivingDuration(const std::optional<QString>& name, const FriendGiftClipLength& clipLength);
// The clip's own length; 0 when unknown.
double celebrationDuration(const std::optional<QString>& name, const FriendGiftClipLength& clipLength);

} // namespace FriendGiftDeliveryMotion

} // namespace plumora

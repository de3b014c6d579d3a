#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryMotion.h"

#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationSetManifest.h"
#include "PlumoraCompanionKit/Models/CompanionMixingManifest.h"

#include <algorithm>
#include <cmath>

namespace plumora::FriendGiftDeliveryMotion {

namespace {

constexpr double kDropWithoutAnimation = 0.55;
constexpr double kDropFallback = 2.25;
constexpr double kAnimationAllowance = 0.12;
constexpr double kAnimationFloor = 0.2;
constexpr double kMinimumAuthoredSpeed = 0.18;
constexpr double kEnterFloor = 1.2;
constexpr double kExitFloor = 0.7;
constexpr double kEnterWithoutVariant = 3.8;
constexpr double kExitWithoutVariant = 1.8;
constexpr double kOverrideDivisorFloor = 0.01;

struct Variant
{
    const CompanionMovementVariantManifest* manifest;
    DesktopTravelPace pace;
};

double enterNumerator(DesktopTravelPace pace)
{
    switch (pace) {
    case DesktopTravelPace::walk:
        return 3.168;
    case DesktopTravelPace::trot:
        return 2.4;
    case DesktopTravelPace::run:
        return 1.632;
    }
    return 3.168;
}

double exitNumerator(DesktopTravelPace pace)
{
    switch (pace) {
    case DesktopTravelPace::walk:
        return 6.072;
    case DesktopTravelPace::trot:
        return 4.6;
    case DesktopTravelPace::run:
        return 3.128;
    }
    return 6.072;
}

std::optional<Variant> first(const std::vector<CompanionMovementVariantManifest>& list,
                             DesktopTravelPace pace)
{
    if (list.empty())
        return std::nullopt;
    return Variant{&list.front(), pace};
}

std::optional<Variant> chosenVariant(const CompanionAnimationSetManifest* animations)
{
    if (!animations)
        return std::nullopt;
    const CompanionMovementAnimationsManifest& movement = animations->movement;
    std::optional<Variant> fallback = first(movement.walk, DesktopTravelPace::walk);
    if (!fallback)
        fallback = first(movement.run, DesktopTravelPace::run);
    if (!fallback)
        fallback = first(movement.trot, DesktopTravelPace::trot);
    const auto* record = animations->social ? &animations->social->friendGiftDelivery : nullptr;
    if (!record || !*record)
        return fallback;
    const QString& carrying = (*record)->carryingAnimation;
    std::optional<Variant> chosen;
    if (carrying.contains(QLatin1String("_running_")))
        chosen = first(movement.run, DesktopTravelPace::run);
    else if (carrying.contains(QLatin1String("_trotting_")))
        chosen = first(movement.trot, DesktopTravelPace::trot);
    else
        chosen = first(movement.walk, DesktopTravelPace::walk);
    return chosen ? chosen : fallback;
}

std::optional<double> usableLength(const std::optional<QString>& name, const FriendGiftClipLength& clipLength)
{
    if (!name || !clipLength)
        return std::nullopt;
    const std::optional<double> length = clipLength(*name);
    if (!length || !std::isfinite(*length) || *length <= 0)
        return std::nullopt;
    return length;
}

bool blank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

std::optional<QString> firstIdleAnimation(const CompanionAnimationSetManifest* animations)
{
    if (!animations || animations->idle.empty() || animations->idle.front().animation.trimmed().isEmpty())
        return std::nullopt;
    return animations->idle.front().animation;
}

} // namespace

FriendGiftDeliveryMotionPlan plan(const CompanionAnimationSetManifest* animations,
                                  std::optional<double> overrideDuration,
                                  const FriendGiftClipLength& clipLength)
{
    FriendGiftDeliveryMotionPlan result;
    const std::optional<Variant> variant = chosenVariant(animations);
    const auto* record = animations && animations->social && animations->social->friendGiftDelivery
                             ? &*animations->social->friendGiftDelivery
                             : nullptr;
    if (record)
        result.carryingAnimationName = record->carryingAnimation;
    else if (variant)
        result.carryingAnimationName = variant->manifest->animation;
    if (record)
        result.dropAnimationName = record->dropAnimation;
    if (record && record->exitAnimation)
        result.exitAnimationName = record->exitAnimation;
    else if (variant)
        result.exitAnimationName = variant->manifest->animation;

    if (!result.dropAnimationName)
        result.dropDuration = kDropWithoutAnimation;
    else if (const auto length = usableLength(result.dropAnimationName, clipLength))
        result.dropDuration = std::max(*length + kAnimationAllowance, kAnimationFloor);
    else
        result.dropDuration = kDropFallback;

    if (variant) {
        const double speed = std::max(variant->manifest->speed, kMinimumAuthoredSpeed);
        result.enterDuration = std::max(enterNumerator(variant->pace) / speed, kEnterFloor);
        result.exitDuration = std::max(exitNumerator(variant->pace) / speed, kExitFloor);
        result.travelPace = variant->pace;
        result.travelAuthoredSpeed = variant->manifest->speed;
    } else {
        result.enterDuration = kEnterWithoutVariant;
        result.exitDuration = kExitWithoutVariant;
    }
    if (overrideDuration && *overrideDuration > 0) {
        const double total = result.enterDuration + result.dropDuration + result.exitDuration;
        const double k = *overrideDuration / std::max(total, kOverrideDivisorFloor);
        result.enterDuration *= k;
        result.dropDuration *= k;
        result.exitDuration *= k;
    }
    result.duration = result.enterDuration + result.dropDuration + result.exitDuration;
    return result;
}

std::optional<QString> happyCelebrationAnimationName(const CompanionAnimationSetManifest* animations,
                                                     const CompanionExpressionManifest* expressions,
                                                     const QStringList& sceneAnimationNames,
                                                     RandomSource& random)
{
    std::optional<QString> source = animations && !animations->idle.empty()
                                        ? std::optional<QString>(animations->idle.front().animation)
                                        : std::nullopt;
    if (!source && expressions && !expressions->happy.isEmpty())
        source = expressions->happy;
    if (!source)
        return std::nullopt;
    const qsizetype underscore = source->indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return std::nullopt;
    const QString prefix = source->left(underscore + 1).toLower();
    QStringList firsts;
    for (const QString& name : sceneAnimationNames) {
        const QString lower = name.toLower();
        if (lower.startsWith(prefix) && lower.contains(QLatin1String("_happy_")) &&
            !lower.contains(QLatin1String("_body_happy")) && !lower.contains(QLatin1String("waving_happy")) &&
            !lower.contains(QLatin1String("backup")))
            firsts.append(name);
    }
    QStringList preferred;
    for (const QString& name : firsts) {
        const QString lower = name.toLower();
        if (lower.endsWith(QLatin1String("_happy_a")) || lower.endsWith(QLatin1String("_happy_b")))
            preferred.append(name);
    }
    const QStringList& pool = preferred.isEmpty() ? firsts : preferred;
    if (pool.isEmpty())
        return std::nullopt;
    return pool.at(qsizetype(random.uniformInt(0, pool.size() - 1)));
}

FriendGiftReceiverAnimationNames receiverAnimationNames(const CompanionAnimationSetManifest* animations,
                                                        const CompanionExpressionManifest* expressions,
                                                        const QStringList& sceneAnimationNames,
                                                        RandomSource& random)
{
    FriendGiftReceiverAnimationNames names;
    const auto* record = animations && animations->social && animations->social->friendGiftDelivery
                             ? &*animations->social->friendGiftDelivery
                             : nullptr;
    if (record) {
        // A record that names a receiving clip decides, even when the name is blank.
        if (record->receivingAnimation) {
            if (!blank(record->receivingAnimation))
                names.receiving = record->receivingAnimation;
        } else if (record->carryingAnimation.contains(QLatin1String("_gift_walking_A_loop"))) {
            QString replaced = record->carryingAnimation;
            replaced.replace(QLatin1String("_gift_walking_A_loop"), QLatin1String("_gift_receiving_A"));
            if (!replaced.trimmed().isEmpty())
                names.receiving = replaced;
        }
        if (!blank(record->celebrationAnimation))
            names.celebration = record->celebrationAnimation;
    }
    if (!names.celebration)
        names.celebration =
            happyCelebrationAnimationName(animations, expressions, sceneAnimationNames, random);
    if (!names.celebration && expressions && !expressions->happy.trimmed().isEmpty())
        names.celebration = expressions->happy;
    names.idle = firstIdleAnimation(animations).value_or(QStringLiteral("idle"));
    return names;
}

double receivingDuration(const std::optional<QString>& name, const FriendGiftClipLength& clipLength)
{
    const std::optional<double> length = usableLength(name, clipLength);
    return length ? std::max(*length + kAnimationAllowance, kAnimationFloor) : 0;
}

double celebrationDuration(const std::optional<QString>& name, const FriendGiftClipLength& clipLength)
{
    return usableLength(name, clipLength).value_or(0);
}

} // namespace plumora::FriendGiftDeliveryMotion

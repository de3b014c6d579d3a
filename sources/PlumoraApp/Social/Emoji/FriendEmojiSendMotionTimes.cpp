#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionTimes.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>
#include <cmath>

namespace plumora::FriendEmojiSendMotionTimes {

namespace {
constexpr double kLeftEdge = -0.18;
constexpr double kRightEdge = 1.18;
constexpr double kLeastTravelSpeed = 0.18;
constexpr double kShortestDeparture = 0.82;
constexpr double kDepartureWithoutVariant = 1.05;
constexpr double kUnmeasuredTurn = 0.48;
constexpr double kShortestTurn = 0.34;
constexpr double kLongestTurn = 1.6;
constexpr double kShortestPickup = 0.55;

// Seconds to cross the whole stage at a pace.
double crossingTime(DesktopTravelPace pace)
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
} // namespace

DesktopCompanionFacing exitFacing(double homeProgress)
{
    return homeProgress >= 0.5 ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
}

std::optional<PlumoraFriendEmojiPackRouting::TravelVariant>
travelVariant(const CompanionPack* pack, const std::optional<QString>& departingClipName)
{
    using Variant = PlumoraFriendEmojiPackRouting::TravelVariant;
    if (!pack || !pack->animations())
        return std::nullopt;
    const CompanionMovementAnimationsManifest& movement = pack->animations()->movement;
    const QString name = departingClipName.value_or(QString());
    if (name.contains(QLatin1String("_running")) && !movement.run.empty())
        return Variant{DesktopTravelPace::run, movement.run.front()};
    if (name.contains(QLatin1String("_trotting")) && !movement.trot.empty())
        return Variant{DesktopTravelPace::trot, movement.trot.front()};
    if (!movement.walk.empty())
        return Variant{DesktopTravelPace::walk, movement.walk.front()};
    return std::nullopt;
}

double departureDuration(const std::optional<PlumoraFriendEmojiPackRouting::TravelVariant>& variant,
                         double homeProgress)
{
    if (!variant)
        return kDepartureWithoutVariant;
    const double edge = homeProgress >= 0.5 ? kRightEdge : kLeftEdge;
    return std::max(kShortestDeparture, std::abs(edge - homeProgress) * crossingTime(variant->first) /
                                            std::max(kLeastTravelSpeed, variant->second.speed));
}

double turnDuration(bool hasClip, std::optional<double> measuredLength)
{
    if (!hasClip)
        return 0;
    if (!measuredLength)
        return kUnmeasuredTurn;
    return std::clamp(*measuredLength, kShortestTurn, kLongestTurn);
}

double pickupDuration(std::optional<double> longestTrackLength)
{
    if (!longestTrackLength || !std::isfinite(*longestTrackLength) || *longestTrackLength <= 0)
        return kShortestPickup;
    return std::max(*longestTrackLength, kShortestPickup);
}

double holdSeconds(double turn, double pickup, double departure)
{
    return pickup + turn + departure + awayDuration + departure + holdMargin;
}

} // namespace plumora::FriendEmojiSendMotionTimes

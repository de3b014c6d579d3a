#pragma once

#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiPackRouting.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <optional>

namespace plumora {

// The pure arithmetic of a send motion: which side the companion leaves by, how long it takes
// to turn, pick the emoji up and walk off, and how long the desktop is held for it.
namespace FriendEmojiSendMotionTimes {

inline constexpr double awayDuration = 3.0;
inline constexpr double holdMargin = 0.25;
inline constexpr double holdReleaseMargin = 0.5;

// Right from the middle on, else left.
DesktopCompanionFacing exitFacing(double homeProgress);
// The travel variant a departing clip's name asks for ("_running", "_trotting"), else the walk;
// always a list's first entry.
std::optional<PlumoraFriendEmojiPackRouting::TravelVariant>
travelVariant(const CompanionPack* pack, const std::optional<QString>& departingClipName);
// From home to just beyond the exit side at the variant's pace; 1.05 s without a variant.
double departureDuration(const std::optional<PlumoraFriendEmojiPackRouting::TravelVariant>& variant,
                         double homeProgress);
// 0 without a clip; 0.48 when it cannot be measured; else the length held to 0.34 … 1.6 s.
double turnDuration(bool hasClip, std::optional<double> measuredLength);
// 0.55 when it cannot be measured; else the longest track's clip, at least 0.55 s.
double pickupDuration(std::optional<double> longestTrackLength);
// Every phase and the margin.
double holdSeconds(double turn, double pickup, double departure);

} // namespace FriendEmojiSendMotionTimes

} // namespace plumora

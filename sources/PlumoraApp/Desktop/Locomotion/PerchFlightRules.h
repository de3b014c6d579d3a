#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// The numbers of a perch: how the flight onto a window is shaped, which window a platform id
// names, how long a perch holds and where the hop down lands. Pure.
namespace PerchFlightRules {

struct FlightShape
{
    double duration = 0;
    double peakAdditionalLift = 0;
    bool operator==(const FlightShape&) const = default;
};

// A jump from where the figure stands: `rise` and `horizontal` in points, `stageHeight`,
// `avatarHeight` and `targetLift` in points; an emphasis above 1 stretches it.
FlightShape takeoffFlight(double rise, double horizontal, double stageHeight, double avatarHeight,
                          double targetLift, double arcEmphasis);
// The short hop of a figure the user dropped onto the platform.
FlightShape dropFlight(double stageHeight, double avatarHeight, double targetLift);

// The window number of a window platform id "win:<number>:…" (empty pieces dropped, at least
// three pieces, the number a decimal that fits 32 bits); none for anything else.
std::optional<std::uint32_t> windowNumber(const QString& platformID);

// Where the hop down from a perch at `progress` lands: 0.04 toward the nearer side, within
// 0.18...0.82.
double exitLandingProgress(double progress);
// How high the hop down rises.
double exitHopPeak(double stageHeight, double avatarHeight);

} // namespace PerchFlightRules

} // namespace plumora

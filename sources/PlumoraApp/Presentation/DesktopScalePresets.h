#pragma once

#include <QString>

#include <vector>

namespace plumora::DesktopScalePresets {

// The scales offered for the desktop companion, smallest first: 1.5, then 1.74 rising by 0.24
// (rounded to two decimals) while below 4.8, then 4.8.
std::vector<double> desktopScalePresets();

struct ScaleRange
{
    double lower = 1;
    double upper = 1;
    bool operator==(const ScaleRange&) const = default;
};
// From the first preset to the last.
ScaleRange desktopScaleRange();
// A requested scale brought inside the range.
double clampedDesktopScale(double scale);

// The scale as a percentage of the smallest preset ("100%" for 1.5, "320%" for 4.8).
QString scaleDisplayString(double scale);

} // namespace plumora::DesktopScalePresets

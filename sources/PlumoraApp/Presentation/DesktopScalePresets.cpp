#include "PlumoraApp/Presentation/DesktopScalePresets.h"

#include <algorithm>
#include <cmath>

namespace plumora::DesktopScalePresets {

namespace {
constexpr double kSmallestPreset = 1.5;
constexpr double kLargestPreset = 4.8;
constexpr double kFirstStep = 1.74;
constexpr double kStep = 0.24;
} // namespace

std::vector<double> desktopScalePresets()
{
    std::vector<double> presets{kSmallestPreset};
    // The running value stays unrounded so rounding errors do not add up over the steps.
    double running = kFirstStep;
    do {
        presets.push_back(std::round(running * 100) / 100);
        running += kStep;
    } while (running < kLargestPreset);
    presets.push_back(kLargestPreset);
    return presets;
}

ScaleRange desktopScaleRange()
{
    const auto presets = desktopScalePresets();
    if (presets.empty())
        return {};
    return {presets.front(), presets.back()};
}

double clampedDesktopScale(double scale)
{
    const ScaleRange range = desktopScaleRange();
    return std::clamp(scale, range.lower, range.upper);
}

QString scaleDisplayString(double scale)
{
    return QString::number(std::llround(scale / kSmallestPreset * 100)) + QLatin1Char('%');
}

} // namespace plumora::DesktopScalePresets

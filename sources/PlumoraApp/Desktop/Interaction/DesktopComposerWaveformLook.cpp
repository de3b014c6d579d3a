#include "PlumoraApp/Desktop/Interaction/DesktopComposerWaveformLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::DesktopComposerWaveformLook {

double motionTime(const Inputs& inputs, double secondsSinceReference)
{
    return inputs.inputLevel > 0.01 || !inputs.requiresInputForMotion ? secondsSinceReference : 0;
}

double amplitudeFactor(const Inputs& inputs)
{
    if (inputs.isActive)
        return std::clamp(inputs.inputLevel, 0.0, 1.0) * 1.55 + (inputs.requiresInputForMotion ? 0 : 0.22);
    return inputs.requiresInputForMotion ? 0 : 0.3;
}

double layerOpacity(const Inputs& inputs, int layer)
{
    if (inputs.isActive)
        return 0.22 * inputs.inputLevel + 0.18 + 0.055 * layer;
    return 0.08 + 0.03 * layer;
}

double lineWidth(int layer)
{
    return layer == 2 ? 1.9 : 1.5;
}

double layerPhase(int layer, double t)
{
    return layer * 0.38 + t;
}

QPolygonF waveformPath(const Inputs& inputs, QSizeF size, double phase, int layer)
{
    const double w = size.width();
    const double h = size.height();
    const double baseline = (0.72 + 0.015 * layer) * h;
    const double amplitude = (0.08 + 0.024 * layer) * h * amplitudeFactor(inputs);
    const double cycles = 1.15 + 0.24 * layer + 0.38 * inputs.inputLevel;
    const double offset = phase * 1.7 + layer * 0.55;
    QPolygonF points;
    points.reserve(segmentCount + 1);
    points << QPointF(0, baseline + amplitude * std::sin(offset));
    for (int k = 1; k <= segmentCount; ++k) {
        const double x = double(k) / segmentCount;
        points << QPointF(x * w, baseline + amplitude * std::sin(2 * std::numbers::pi * cycles * x + offset));
    }
    return points;
}

} // namespace plumora::DesktopComposerWaveformLook

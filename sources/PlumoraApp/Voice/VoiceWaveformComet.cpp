#include "PlumoraApp/Voice/VoiceWaveformComet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::VoiceWaveformComet {

namespace {

constexpr double lapsPerSecond = 0.625;
constexpr double tailLength = 0.16;
constexpr double headLead = 0.11;
constexpr double headLength = 0.05;
// The polyline's step along the outline, in points.
constexpr double step = 1.5;

// The fractional part, as a truncating remainder: negative phases stay negative, as they do in
// the arithmetic the comet is drawn from.
double fraction(double value)
{
    return std::fmod(value, 1.0);
}

// The point at arc length `s` of a capsule outline starting at the top edge's middle, clockwise.
QPointF pointAt(const QRectF& rect, double s)
{
    const double r = std::min(rect.width(), rect.height()) / 2;
    const double straight = std::max(rect.width() - 2 * r, 0.0);
    const double arc = std::numbers::pi * r;
    const QPointF rightCentre(rect.right() - r, rect.center().y());
    const QPointF leftCentre(rect.left() + r, rect.center().y());
    // Top middle to the right end of the top edge.
    if (s <= straight / 2)
        return {rect.center().x() + s, rect.top()};
    s -= straight / 2;
    if (s <= arc) {
        const double angle = -std::numbers::pi / 2 + s / r;
        return rightCentre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    s -= arc;
    if (s <= straight)
        return {rect.right() - r - s, rect.bottom()};
    s -= straight;
    if (s <= arc) {
        const double angle = std::numbers::pi / 2 + s / r;
        return leftCentre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    s -= arc;
    return {rect.left() + r + std::min(s, straight / 2), rect.top()};
}

} // namespace

double phaseAt(double seconds)
{
    return fraction(seconds * lapsPerSecond);
}

std::vector<Segment> strokeSegments(double phase, double length)
{
    double start = fraction(phase);
    if (start < 0)
        start += 1;
    const double end = start + length;
    if (end <= 1)
        return {{start, end}};
    return {{start, 1}, {0, end - 1}};
}

std::vector<Segment> tailSegments(double phase)
{
    return strokeSegments(phase, tailLength);
}

std::vector<Segment> headSegments(double phase)
{
    return strokeSegments(phase + headLead, headLength);
}

QList<QPointF> outlinePoints(const QRectF& rect, const Segment& segment)
{
    if (rect.isEmpty() || segment.to <= segment.from)
        return {};
    const double r = std::min(rect.width(), rect.height()) / 2;
    const double perimeter = 2 * std::max(rect.width() - 2 * r, 0.0) + 2 * std::numbers::pi * r;
    const double from = segment.from * perimeter;
    const double to = segment.to * perimeter;
    QList<QPointF> points;
    points.reserve(int((to - from) / step) + 2);
    for (double s = from; s < to; s += step)
        points.append(pointAt(rect, s));
    points.append(pointAt(rect, to));
    return points;
}

} // namespace plumora::VoiceWaveformComet

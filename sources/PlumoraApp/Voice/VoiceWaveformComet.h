#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <vector>

namespace plumora::VoiceWaveformComet {

// A stretch of the capsule's outline, as fractions of its length from its starting point (the
// middle of the top edge, running clockwise).
struct Segment
{
    double from = 0;
    double to = 0;

    bool operator==(const Segment&) const = default;
};

// The comet laps the outline every 1.6 s.
double phaseAt(double seconds);
// One stroke of the comet: a segment from the phase, or two when it passes the outline's start.
std::vector<Segment> strokeSegments(double phase, double length);
// The tail and, drawn over it, the bright head at a phase.
std::vector<Segment> tailSegments(double phase);
std::vector<Segment> headSegments(double phase);

// The points of the capsule outline of `rect` between two fractions, close enough together to
// draw as a polyline.
QList<QPointF> outlinePoints(const QRectF& rect, const Segment& segment);

} // namespace plumora::VoiceWaveformComet

#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

namespace plumora {

// One frame of the party lights over the dancing companion, a pure function of the time since
// the music started: washes of colour from three corners, a pulsing glow on the companion and,
// unless motion is reduced, two beams swinging from above. Every colour is a lamp colour (a hue
// at saturation 0.85, full brightness) that the element draws at its own opacity.
struct PartyLightsFrame
{
    static constexpr double longestShow = 8;
    static constexpr double fadeIn = 0.8;
    static constexpr double huePeriod = 6;
    static constexpr double reducedHuePeriod = 14;

    struct Beam
    {
        // The apex's horizontal place and the frame's size; the beam turns about its apex.
        double centerX = 0;
        double centerY = 0;
        double width = 0;
        double height = 0;
        // Degrees, clockwise on screen.
        double angle = 0;
        QColor color;
    };

    // The whole layer's opacity: 0 before the start and from the end of the show on.
    double opacity = 0;
    // The plain wash over everything, then the corner washes (top left, top right, bottom middle).
    QColor wash;
    QColor topLeft;
    QColor topRight;
    QColor bottomMiddle;
    // The radius the corner washes reach.
    double washRadius = 0;
    QColor glow;
    QPointF glowCenter;
    double glowDiameter = 0;
    bool beams = false;
    Beam leftBeam;
    Beam rightBeam;

    // How long the lights stay for a performance of `duration` seconds.
    static double visibleSeconds(double duration);
    // The frame `elapsed` seconds after the start on a stage of `stage`, the glow on `spotlight`.
    static PartyLightsFrame at(double elapsed, double duration, QSizeF stage, QPointF spotlight,
                               bool reduceMotion);
    // The layer's opacity alone.
    static double envelope(double elapsed, double duration);
    static double leftBeamAngle(double elapsed);
    static double rightBeamAngle(double elapsed);
};

} // namespace plumora

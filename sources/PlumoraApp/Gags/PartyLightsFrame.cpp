#include "PlumoraApp/Gags/PartyLightsFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

QColor lamp(double elapsed, double period, double offset, double alpha)
{
    const double hue = std::fmod(elapsed / period + offset, 1.0);
    // A frame before the start leaves a negative remainder; the colour wheel goes round.
    QColor color = QColor::fromHsvF(float(hue < 0 ? hue + 1 : hue), 0.85f, 1.0f);
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

double PartyLightsFrame::visibleSeconds(double duration)
{
    return std::min(duration, longestShow);
}

double PartyLightsFrame::envelope(double elapsed, double duration)
{
    return std::min(clamp01(elapsed / fadeIn), clamp01(visibleSeconds(duration) - elapsed));
}

double PartyLightsFrame::leftBeamAngle(double elapsed)
{
    return 10 + 22 * std::sin(kTwoPi * elapsed / 3.2);
}

double PartyLightsFrame::rightBeamAngle(double elapsed)
{
    return -10 + 22 * std::sin(std::numbers::pi / 2 + kTwoPi * elapsed / 3.776);
}

PartyLightsFrame PartyLightsFrame::at(double elapsed, double duration, QSizeF stage, QPointF spotlight,
                                      bool reduceMotion)
{
    const double period = reduceMotion ? reducedHuePeriod : huePeriod;
    PartyLightsFrame f;
    f.opacity = envelope(elapsed, duration);
    f.wash = lamp(elapsed, period, 0, 0.08);
    f.topLeft = lamp(elapsed, period, 0.15, 0.28);
    f.topRight = lamp(elapsed, period, 0.5, 0.28);
    f.bottomMiddle = lamp(elapsed, period, 0.8, 0.22);
    f.washRadius = 0.75 * std::max(stage.width(), stage.height());
    const double pulse = reduceMotion ? 1 : 1 + 0.06 * std::sin(kTwoPi * elapsed / 1.2);
    f.glow = lamp(elapsed, period, 0.35, 0.32);
    f.glowCenter = spotlight;
    f.glowDiameter = 0.6 * stage.height() * pulse;
    f.beams = !reduceMotion;
    if (f.beams) {
        const double width = 0.35 * stage.width();
        const double height = 1.15 * stage.height();
        const double centerY = 0.5 * stage.height() - 10;
        f.leftBeam = {0.15 * stage.width(),
                      centerY,
                      width,
                      height,
                      leftBeamAngle(elapsed),
                      lamp(elapsed, period, 0.62, 0.3)};
        f.rightBeam = {0.85 * stage.width(),
                       centerY,
                       width,
                       height,
                       rightBeamAngle(elapsed),
                       lamp(elapsed, period, 0.28, 0.3)};
    }
    return f;
}

} // namespace plumora

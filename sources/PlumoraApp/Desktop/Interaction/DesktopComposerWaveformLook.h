#pragma once

#include <QPolygonF>
#include <QSizeF>

namespace plumora {

// The band of four sine waves behind the chat composer and in the listening capsule: while the
// microphone is live the waves swell with the input level and drift; at rest they lie almost flat
// and faint. Pure; the painted item draws what these give.
namespace DesktopComposerWaveformLook {

inline constexpr int layerCount = 4;
inline constexpr int segmentCount = 60;
inline constexpr double bandHeight = 14;
inline constexpr double framesPerSecond = 24;

struct Inputs
{
    bool isActive = false;
    // Nominally 0 to 1; more is clamped for the amplitude only.
    double inputLevel = 0;
    // The waves move only while there is input.
    bool requiresInputForMotion = false;
};

// The time the waves are drawn at: the clock's seconds, or 0 (standing still) while motion
// needs input and there is none.
double motionTime(const Inputs& inputs, double secondsSinceReference);
double amplitudeFactor(const Inputs& inputs);
double layerOpacity(const Inputs& inputs, int layer);
double lineWidth(int layer);
// The layer's polyline of 61 points across a band of `size`, at `phase`.
QPolygonF waveformPath(const Inputs& inputs, QSizeF size, double phase, int layer);
// The phase of each layer at time `t`.
double layerPhase(int layer, double t);

} // namespace DesktopComposerWaveformLook

} // namespace plumora

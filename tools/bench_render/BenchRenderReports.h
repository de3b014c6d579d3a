#pragma once

#include "PackRenderFrames.h"

#include <QSize>
#include <QString>

#include <memory>
#include <vector>

// What bench_render prints or writes rather than times: the pixels and kept pictures of the
// default pack's clips, so that two builds can be compared.
namespace plumora::benchrender {

// A breathing figure on screen: the idle clip's frames at the figure's pace, at its size.
constexpr QSize kBreathingSize(300, 330);
constexpr double kBreathingFrameInterval = 1.0 / 12.0;

// The default pack's figure; the program ends, saying why, when the build has none.
renderfixtures::PackFigure defaultFigure();
// The default figure's breathing idle, 48 frames at the figure's pace, each fitted.
std::vector<std::shared_ptr<const NativeSpineRenderFrame>>
breathingFrames(renderfixtures::PackFigure& figure);

// Writes the breathing frames' kept pictures and a snapshot of each as PNG files into `folder`.
int writeFrames(const QString& folder);
// Prints a digest of the pixels of every clip of the default pack.
int printPoseDigests();
// Prints what the kept pictures hold for each looping idle played three times round.
int printLoopMemory(QSize size, double rate);

} // namespace plumora::benchrender

#pragma once

namespace plumora {

class DesktopRadialControlsStageLayerModel;
class OverlayLayerRegistry;

namespace DesktopRadialControlsStageLayerRows {

// The radial action menu round the figure is a layer of the stage, drawn from `model`. It is
// always there: it decides for itself which buttons show and takes its own presses, above the
// chat's nook and below the open chat's control.
void add(OverlayLayerRegistry& layers, DesktopRadialControlsStageLayerModel& model);

} // namespace DesktopRadialControlsStageLayerRows

} // namespace plumora

#pragma once

namespace plumora {

class DesktopChatModel;
class DesktopChatStageLayerModel;
class OverlayLayerRegistry;

namespace DesktopChatStageLayerRows {

// The docked chat nook and the composer's control are layers of the stage, drawn from `model`.
// The nook is always there: it decides for itself what shows and takes its own presses, under the
// radial controls. The control is there while `chat` is open, above the figure and those controls.
void add(OverlayLayerRegistry& layers, DesktopChatStageLayerModel& model, DesktopChatModel& chat);

} // namespace DesktopChatStageLayerRows

} // namespace plumora

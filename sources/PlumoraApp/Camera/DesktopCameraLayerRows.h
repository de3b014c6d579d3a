#pragma once

namespace plumora {

class DesktopCameraController;
class DesktopCameraFramingModel;
class DesktopCameraPhoto;
class DesktopCameraReviewModel;
class OverlayLayerRegistry;

namespace DesktopCameraLayerRows {

// The camera's layers of the stage: the framing overlay, the review sheet and the photo's flash,
// each mounted while `camera` shows it.
void add(OverlayLayerRegistry& layers, DesktopCameraController& camera, DesktopCameraFramingModel& framing,
         DesktopCameraReviewModel& review, DesktopCameraPhoto& photo);

} // namespace DesktopCameraLayerRows

} // namespace plumora

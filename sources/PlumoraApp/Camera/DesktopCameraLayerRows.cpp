#include "PlumoraApp/Camera/DesktopCameraLayerRows.h"

#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Camera/DesktopCameraFramingModel.h"
#include "PlumoraApp/Camera/DesktopCameraPhoto.h"
#include "PlumoraApp/Camera/DesktopCameraReviewModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DesktopCameraLayerRows {

void add(OverlayLayerRegistry& layers, DesktopCameraController& camera, DesktopCameraFramingModel& framing,
         DesktopCameraReviewModel& review, DesktopCameraPhoto& photo)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("cameraCapture"),
                .listNumber = QStringLiteral("15"),
                .zIndex = 9,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("camera"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Camera/DesktopCameraCaptureOverlay.qml"),
                .model = &framing},
               camera, &DesktopCameraController::shownChanged, &DesktopCameraController::framingShown);
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("cameraReview"),
                .listNumber = QStringLiteral("16"),
                .zIndex = 10,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("camera"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Camera/DesktopCameraReviewSheet.qml"),
                .model = &review},
               camera, &DesktopCameraController::shownChanged, &DesktopCameraController::reviewShown);
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("cameraFlash"),
                .listNumber = QStringLiteral("22"),
                .zIndex = 12,
                .hits = OverlayLayerHits::off,
                .owner = QStringLiteral("camera"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Camera/DesktopCameraFlashLayer.qml"),
                .model = &photo},
               camera, &DesktopCameraController::shownChanged, &DesktopCameraController::flashShown);
}

} // namespace plumora::DesktopCameraLayerRows

#include "PlumoraApp/Desktop/Interaction/DesktopRadialControlsStageLayerModel.h"

#include "PlumoraApp/Desktop/Interaction/DesktopRadialCamera.h"

namespace plumora {

DesktopRadialControlsStageLayerModel::DesktopRadialControlsStageLayerModel(const Parts& parts,
                                                                           QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

bool DesktopRadialControlsStageLayerModel::cameraAvailable() const
{
    return m_parts.camera.available();
}

void DesktopRadialControlsStageLayerModel::openCamera()
{
    m_parts.camera.openFromRadialMenu();
}

} // namespace plumora

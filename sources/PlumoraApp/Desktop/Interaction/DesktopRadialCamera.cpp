#include "PlumoraApp/Desktop/Interaction/DesktopRadialCamera.h"

namespace plumora {

void DesktopRadialCameraRelay::openFromRadialMenu()
{
    if (DesktopRadialCamera* camera = target())
        camera->openFromRadialMenu();
}

} // namespace plumora

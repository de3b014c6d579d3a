#pragma once

namespace plumora::NativeSpineSceneGraphBackend {

// Picks Qt Quick's software scene graph when nothing asked for a backend (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) and the machine cannot make an OpenGL context, so windows open and figures
// are drawn on the processor instead of the program stopping. Call once the application object
// exists and before the first Qt Quick window. Returns whether the software scene graph is used.
bool chooseBeforeFirstWindow();

} // namespace plumora::NativeSpineSceneGraphBackend

#pragma once

class QByteArray;

namespace plumora::NativeSpineSceneGraphBackend {

// Picks Qt Quick's software scene graph when nothing asked for a backend (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) and the machine cannot make an OpenGL context, or its OpenGL is itself drawn
// on the processor, so windows open and figures are drawn on the processor instead of the
// program stopping or redrawing whole windows in emulated OpenGL. Call once the application object
// exists and before the first Qt Quick window. Returns whether the software scene graph is used.
bool chooseBeforeFirstWindow();

// Whether an OpenGL renderer string (GL_RENDERER) names one of Mesa's processor renderers.
bool isSoftwareOpenGLRenderer(const QByteArray& rendererName);

} // namespace plumora::NativeSpineSceneGraphBackend

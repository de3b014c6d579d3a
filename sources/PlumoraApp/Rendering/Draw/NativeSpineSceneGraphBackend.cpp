#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace plumora::NativeSpineSceneGraphBackend {

namespace {
Q_LOGGING_CATEGORY(lcSceneGraphBackend, "com.plumora.app.rendering")
}

bool chooseBeforeFirstWindow()
{
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::Software)
        return true;
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return false;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (surface.isValid() && context.create() && context.makeCurrent(&surface)) {
        context.doneCurrent();
        return false;
    }
    qCWarning(lcSceneGraphBackend) << "No OpenGL context could be made; Qt Quick draws on the processor";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

} // namespace plumora::NativeSpineSceneGraphBackend

#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace plumora::NativeSpineSceneGraphBackend {

namespace {
Q_LOGGING_CATEGORY(lcSceneGraphBackend, "com.plumora.app.rendering")
}

bool isSoftwareOpenGLRenderer(const QByteArray& rendererName)
{
    const QByteArray name = rendererName.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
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
        const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        const QByteArray rendererName = renderer ? QByteArray(renderer) : QByteArray();
        context.doneCurrent();
        // Mesa's software OpenGL redraws the whole window on the processor every frame; the
        // software scene graph redraws only what changed, at a fraction of the cost.
        if (!isSoftwareOpenGLRenderer(rendererName))
            return false;
        qCInfo(lcSceneGraphBackend) << "OpenGL is drawn on the processor (" << rendererName
                                    << "); Qt Quick draws with its software scene graph";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }
    qCWarning(lcSceneGraphBackend) << "No OpenGL context could be made; Qt Quick draws on the processor";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

} // namespace plumora::NativeSpineSceneGraphBackend

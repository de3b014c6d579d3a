#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>

namespace plumora::NativeSpineSceneGraphBackend {

namespace {
Q_LOGGING_CATEGORY(lcSceneGraphBackend, "com.plumora.app.rendering")

bool backendAskedFor()
{
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
           !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}

} // namespace

bool isSoftwareRenderer(const QString& glRenderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<QString> probeOpenGLRenderer()
{
    // Mesa's llvmpipe starts a pool of rasteriser threads with its first context, and they stay
    // for the life of the process, waking every so often. A probe that finds llvmpipe is the
    // last use of OpenGL here, so it asks for none (hardware drivers ignore the variable).
    const bool threadsChosen = qEnvironmentVariableIsSet("LP_NUM_THREADS");
    if (!threadsChosen)
        qputenv("LP_NUM_THREADS", "0");
    const auto restoreThreads = qScopeGuard([threadsChosen] {
        if (!threadsChosen)
            qunsetenv("LP_NUM_THREADS");
    });
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = text ? QString::fromLatin1(text) : QString();
    context.doneCurrent();
    return renderer;
}

bool hasGpuDeviceNode(const QString& root)
{
    const QDir dev(QDir(root).filePath(QStringLiteral("dev")));
    if (QFileInfo::exists(dev.filePath(QStringLiteral("nvidia0"))) ||
        QFileInfo::exists(dev.filePath(QStringLiteral("dxg"))))
        return true;
    const QDir dri(dev.filePath(QStringLiteral("dri")));
    return !dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, QDir::System | QDir::Files)
                .isEmpty();
}

bool drawsOnProcessor(bool backendAskedFor, const GpuDeviceCheck& hasGpuDevice, const RendererProbe& probe)
{
    if (backendAskedFor)
        return false;
    if (!hasGpuDevice()) {
        qCInfo(lcSceneGraphBackend) << "No GPU device; Qt Quick draws on the processor";
        return true;
    }
    const std::optional<QString> renderer = probe();
    if (renderer && !isSoftwareRenderer(*renderer))
        return false;
    if (renderer)
        qCInfo(lcSceneGraphBackend) << "OpenGL draws in software (" << *renderer
                                    << "); Qt Quick draws on the processor";
    else
        qCWarning(lcSceneGraphBackend) << "No OpenGL context could be made; Qt Quick draws on the processor";
    return true;
}

bool chooseBeforeFirstWindow(const GpuDeviceCheck& hasGpuDevice, const RendererProbe& probe)
{
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::Software)
        return true;
    // The variable is read only when the first window makes its scene graph.
    const QString askedBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (askedBackend == QLatin1String("software") || askedBackend == QLatin1String("softwarecontext"))
        return true;
    if (!drawsOnProcessor(backendAskedFor(), hasGpuDevice, probe))
        return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

void prepareBeforeApplication(const GpuDeviceCheck& hasGpuDevice)
{
    if (!backendAskedFor() && !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION") && !hasGpuDevice())
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt holds every requested window update on a 5 ms timer before it draws: a sleep and a
    // wake-up of its own for each frame. Drawing at the end of the event loop's current pass
    // still gathers every update asked for in that pass.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

} // namespace plumora::NativeSpineSceneGraphBackend

#include "PlumoraApp/Browser/BrowserWebModule.h"

#include "PlumoraApp/Browser/BrowserWebEngine.h"

#include <QCoreApplication>
#include <QQuickWindow>

namespace plumora {

void BrowserWebModule::prepareBeforeApplication()
{
    // What WebEngine's own start-up does before the application exists; a WebEngine loaded
    // later finds the contexts shared and starts as one started at launch.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    switch (QQuickWindow::graphicsApi()) {
    case QSGRendererInterface::OpenGL:
    case QSGRendererInterface::Vulkan:
    case QSGRendererInterface::Metal:
    case QSGRendererInterface::Direct3D11:
        break;
    default:
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        break;
    }
}

BrowserWebModule::BrowserWebModule(QString path, const BrowserSandboxFacts& sandbox)
    : m_module(std::move(path), QStringLiteral("The browser's web module")),
      m_startRefusal(sandbox.startRefusal())
{
}

BrowserWebEngine* BrowserWebModule::engine()
{
    if (m_startRefusal)
        return nullptr;
    return m_module.load<BrowserWebEngine>();
}

} // namespace plumora

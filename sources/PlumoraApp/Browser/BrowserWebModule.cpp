#include "PlumoraApp/Browser/BrowserWebModule.h"

#include "PlumoraApp/Browser/BrowserLogging.h"
#include "PlumoraApp/Browser/BrowserWebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QQuickWindow>

namespace plumora {

QString BrowserWebModule::defaultPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(relativePath));
}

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

BrowserWebModule::BrowserWebModule(QString path) : m_path(std::move(path)) {}

// The loader's object and library stay: WebEngine cannot be unloaded from a running process.
BrowserWebModule::~BrowserWebModule() = default;

BrowserWebEngine* BrowserWebModule::engine()
{
    if (m_tried)
        return m_engine;
    m_tried = true;
    if (!QFileInfo(m_path).isFile()) {
        m_error = QStringLiteral("The browser's web module is missing (%1).").arg(m_path);
    } else {
        m_loader = std::make_unique<QPluginLoader>(m_path);
        QObject* instance = m_loader->instance();
        m_engine = qobject_cast<BrowserWebEngine*>(instance);
        if (!instance)
            m_error = QStringLiteral("The browser's web module could not be loaded: %1")
                          .arg(m_loader->errorString());
        else if (!m_engine)
            m_error = QStringLiteral("The browser's web module (%1) is not the one this program needs.")
                          .arg(m_path);
    }
    if (!m_engine)
        qCWarning(lcBrowser) << m_error;
    return m_engine;
}

} // namespace plumora

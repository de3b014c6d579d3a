#include "PlumoraAppSupport/OnDemandModule.h"

#include "PlumoraAppSupport/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace plumora {

QString OnDemandModule::besideProgram(const char* relativePath)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QString::fromUtf8(relativePath));
}

OnDemandModule::OnDemandModule(QString path, QString name) : m_path(std::move(path)), m_name(std::move(name))
{
}

// The loader's object and library stay: a module's libraries (WebEngine's among them) cannot be
// unloaded from a running process, and a worker thread may still be inside one at the end.
OnDemandModule::~OnDemandModule() = default;

QObject* OnDemandModule::open()
{
    m_tried = true;
    if (!QFileInfo(m_path).isFile()) {
        m_error = QStringLiteral("%1 is missing (%2).").arg(m_name, m_path);
        qCWarning(lcApp) << m_error;
        return nullptr;
    }
    m_loader = std::make_unique<QPluginLoader>(m_path);
    QObject* instance = m_loader->instance();
    if (!instance) {
        m_error = QStringLiteral("%1 could not be loaded: %2").arg(m_name, m_loader->errorString());
        qCWarning(lcApp) << m_error;
    }
    return instance;
}

void OnDemandModule::refuse()
{
    m_error = QStringLiteral("%1 (%2) is not the one this program needs.").arg(m_name, m_path);
    qCWarning(lcApp) << m_error;
}

} // namespace plumora

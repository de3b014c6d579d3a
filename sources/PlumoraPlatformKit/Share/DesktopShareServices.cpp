#include "PlumoraPlatformKit/Share/DesktopShareServices.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace plumora {

DesktopShareServices::DesktopShareServices(Options options, QObject* parent)
    : ShareServices(parent), m_options(std::move(options))
{
    if (!m_options.openUrl)
        m_options.openUrl = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
    if (!m_options.startProgram)
        m_options.startProgram = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    if (m_options.applicationFolders.isEmpty()) {
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            m_options.applicationFolders << data + QStringLiteral("/applications");
    }
}

bool DesktopShareServices::hasMailtoHandler(const QStringList& applicationFolders)
{
    static const QByteArray key = "x-scheme-handler/mailto=";
    for (const QString& folder : applicationFolders) {
        for (const QString& name : {QStringLiteral("mimeapps.list"), QStringLiteral("mimeinfo.cache")}) {
            QFile file(folder + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            while (!file.atEnd()) {
                const QByteArray line = file.readLine().trimmed();
                if (line.startsWith(key) && line.size() > key.size())
                    return true;
            }
        }
    }
    return false;
}

QString DesktopShareServices::mailProgram() const
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"), m_options.programFolders);
}

bool DesktopShareServices::canPerform(ShareService service, const QList<QUrl>& items) const
{
    if (service != ShareService::composeEmail || items.isEmpty())
        return false;
    for (const QUrl& item : items) {
        if (!item.isLocalFile() || !QFileInfo(item.toLocalFile()).isFile())
            return false;
    }
    return !mailProgram().isEmpty() && hasMailtoHandler(m_options.applicationFolders);
}

bool DesktopShareServices::perform(ShareService service, const QList<QUrl>& items)
{
    if (!canPerform(service, items))
        return false;
    QStringList arguments;
    for (const QUrl& item : items)
        arguments << QStringLiteral("--attach") << QFileInfo(item.toLocalFile()).absoluteFilePath();
    return m_options.startProgram(mailProgram(), arguments);
}

bool DesktopShareServices::openWithDefaultApplication(const QUrl& item)
{
    if (!item.isLocalFile() || !QFileInfo(item.toLocalFile()).isFile())
        return false;
    return m_options.openUrl(item);
}

} // namespace plumora

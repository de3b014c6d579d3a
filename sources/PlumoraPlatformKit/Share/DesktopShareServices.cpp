#include "PlumoraPlatformKit/Share/DesktopShareServices.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>

#include <fcntl.h>
#include <unistd.h>

namespace plumora {

DesktopShareServices::DesktopShareServices(QDBusConnection sessionBus, Options options, QObject* parent)
    : ShareServices(parent), m_bus(std::move(sessionBus)), m_options(std::move(options))
{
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

QCoro::Task<bool> DesktopShareServices::presentPicker(QUrl item)
{
    if (!item.isLocalFile() || !m_bus.isConnected())
        co_return false;
    const QByteArray path = QFile::encodeName(item.toLocalFile());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        co_return false;
    QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
    call << QString() << QVariant::fromValue(descriptor) << QVariantMap{{QStringLiteral("ask"), true}};
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call, m_options.portalTimeoutMilliseconds));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    if (watcher.isError()) {
        qCWarning(lcPlatform) << "The desktop portal did not offer programs for the file:"
                              << watcher.error().name();
        co_return false;
    }
    co_return true;
}

} // namespace plumora

#include "PlumoraPlatformKit/FileManager/DesktopFileManagerReveal.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

namespace plumora {

DesktopFileManagerReveal::DesktopFileManagerReveal(QDBusConnection bus, OpenUrl openUrl, QObject* parent)
    : FileManagerReveal(parent), m_bus(std::move(bus)), m_openUrl(std::move(openUrl))
{
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QUrl DesktopFileManagerReveal::fallbackFolder(const QString& path)
{
    const QFileInfo info(path);
    return QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

void DesktopFileManagerReveal::revealItems(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QUrl fallback = fallbackFolder(paths.first());
    if (!m_bus.isConnected()) {
        m_openUrl(fallback);
        return;
    }
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    QPointer<DesktopFileManagerReveal> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self, watcher, fallback] {
        watcher->deleteLater();
        if (!self || !watcher->isError())
            return;
        qCWarning(lcPlatform) << "No file manager showed the items:" << watcher->error().name();
        self->m_openUrl(fallback);
    });
}

} // namespace plumora

#include "PlumoraLocalBackend/Server/LocalInstallPort.h"

#include "PlumoraLocalBackend/Server/LocalBackendServer.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include <optional>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcLocalInstallPort, "com.plumora.localbackend.port")

const QString installPortFile = QStringLiteral("local-backend-port");

// The stored port; none when there is no file or it holds no port (it is then written anew:
// a port is no data of the person's).
std::optional<quint16> storedInstallPort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const uint port = file.read(16).trimmed().toUInt(&ok);
    if (!ok || port < 1024 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

bool storeInstallPort(const QString& folder, quint16 port)
{
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(QDir(folder).filePath(installPortFile));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(port) + '\n');
    return file.commit();
}

} // namespace

bool listenOnInstallPort(LocalBackendServer& server, const QString& folder)
{
    const std::optional<quint16> stored = storedInstallPort(QDir(folder).filePath(installPortFile));
    if (stored && server.start(*stored))
        return true;
    if (!server.start(0))
        return false;
    if (!storeInstallPort(folder, server.port()))
        qCWarning(lcLocalInstallPort) << "the local backend's port could not be kept for the next launch";
    return true;
}

} // namespace plumora

#include "PlumoraPlatformKit/SecretStore/SecretProfile.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace plumora {

namespace {

QString cleanAbsolute(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

SecretProfile SecretProfile::of(const QString& dataFolder, const QString& ownDataFolder)
{
    const QString folder = cleanAbsolute(dataFolder);
    const QString own = cleanAbsolute(ownDataFolder);
    return {.dataFolder = folder, .adoptsUnkeyedEntries = !folder.isEmpty() && folder == own};
}

SecretProfile SecretProfile::forThisLogin(const QString& dataFolder)
{
    // HOME may name another folder (that is how a second person gets a home of their own): the
    // login's own home is the one the user database gives.
    const passwd* login = ::getpwuid(::getuid());
    if (!login || !login->pw_dir)
        return of(dataFolder, QString());
    const QString own = QDir(QString::fromLocal8Bit(login->pw_dir))
                            .filePath(QStringLiteral(".local/share/") + QFileInfo(dataFolder).fileName());
    return of(dataFolder, own);
}

QString SecretProfile::keyringService(const QString& service) const
{
    return dataFolder.isEmpty() ? service : service + QLatin1Char('@') + dataFolder;
}

} // namespace plumora

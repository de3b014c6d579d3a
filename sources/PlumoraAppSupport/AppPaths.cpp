#include "PlumoraAppSupport/AppPaths.h"

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QStandardPaths>

namespace plumora {

namespace {
const QString kAppFolder = QStringLiteral("Fablewisp");

QString under(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QLatin1Char('/') + kAppFolder;
}
} // namespace

AppPaths AppPaths::fromEnvironment()
{
    return AppPaths(Folders{
        .applicationSupport = under(QStandardPaths::GenericDataLocation),
        .caches = under(QStandardPaths::GenericCacheLocation),
        .config = under(QStandardPaths::GenericConfigLocation),
        .resources = std::nullopt,
        .pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
    });
}

AppPaths AppPaths::underRoot(const QString& root)
{
    return AppPaths(Folders{
        .applicationSupport = root + QStringLiteral("/data/") + kAppFolder,
        .caches = root + QStringLiteral("/cache/") + kAppFolder,
        .config = root + QStringLiteral("/config/") + kAppFolder,
        .resources = std::nullopt,
        .pictures = root + QStringLiteral("/Pictures"),
    });
}

const QString& AppPaths::resources() const
{
    return m_folders.resources ? *m_folders.resources : PlumoraAppResourceBundle::bundle().folder();
}

QStringList AppPaths::resourceFallbacks() const
{
    if (m_folders.resources)
        return {*m_folders.resources};
    const QString located = PlumoraAppResourceBundle::bundle().folder();
    const QStringList candidates = PlumoraAppResourceBundle::candidateFolders();
    const qsizetype at = candidates.indexOf(located);
    return QStringList{located} + (at < 0 ? QStringList() : candidates.mid(at + 1));
}

} // namespace plumora

#include "PlumoraAppSupport/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
        .resources = bundledResourcesFolder(),
        .pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
    });
}

AppPaths AppPaths::underRoot(const QString& root)
{
    return AppPaths(Folders{
        .applicationSupport = root + QStringLiteral("/data/") + kAppFolder,
        .caches = root + QStringLiteral("/cache/") + kAppFolder,
        .config = root + QStringLiteral("/config/") + kAppFolder,
        .resources = bundledResourcesFolder(),
        .pictures = root + QStringLiteral("/Pictures"),
    });
}

QStringList AppPaths::bundledResourceCandidates()
{
    const QString overridden = qEnvironmentVariable("PLUMORA_RESOURCES_DIR");
    if (!overridden.isEmpty())
        return {QDir(overridden).absolutePath()};
    const QString executableDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return {QDir::cleanPath(executableDir + QStringLiteral("/../share/fablewisp/resources")),
            QDir::cleanPath(executableDir + QStringLiteral("/../resources"))};
}

QString AppPaths::bundledResourcesFolder()
{
    const QStringList candidates = bundledResourceCandidates();
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isDir())
            return candidate;
    return candidates.last();
}

} // namespace plumora

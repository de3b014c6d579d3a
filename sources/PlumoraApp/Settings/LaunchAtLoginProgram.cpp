#include "PlumoraApp/Settings/LaunchAtLoginProgram.h"

#include "PlumoraServices/Updater/UpdateInstallation.h"

#include <QDir>
#include <QFileInfo>

namespace plumora {

bool isInsideCMakeBuildTree(const QString& path)
{
    QDir folder = QFileInfo(path).dir();
    while (true) {
        if (QFileInfo::exists(folder.filePath(QStringLiteral("CMakeCache.txt"))))
            return true;
        if (!folder.cdUp())
            return false;
    }
}

std::optional<QString> launchAtLoginProgram(const UpdateInstallation& installation, const QString& program)
{
    // A build tree can sit anywhere, even under /usr or in a folder the user cannot write, where
    // it would pass for an installed program.
    if (program.isEmpty() || isInsideCMakeBuildTree(program))
        return std::nullopt;
    switch (installation.kind()) {
    case UpdateInstallKind::userInstall:
        return installation.launcherPath();
    case UpdateInstallKind::packageManaged:
        return program;
    case UpdateInstallKind::developmentBuild:
        break;
    }
    return std::nullopt;
}

std::optional<QString> launchAtLoginProgram(const QString& executablePath)
{
    const QString program = QFileInfo(executablePath).canonicalFilePath();
    return launchAtLoginProgram(UpdateInstallation::detect(executablePath), program);
}

} // namespace plumora

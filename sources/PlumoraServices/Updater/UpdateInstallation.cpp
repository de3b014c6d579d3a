#include "PlumoraServices/Updater/UpdateInstallation.h"

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Updater/UpdateFeed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plumora {

namespace {

constexpr auto installCurrentLinkName = "current";
constexpr auto installNewLinkPrefix = "current.new-";

bool isWritableInstallFolder(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool isUnderUsr(const QString& path)
{
    return path == QLatin1String("/usr") || path.startsWith(QLatin1String("/usr/"));
}

[[noreturn]] void failInstall(const QString& what)
{
    throw UpdateFailure(UpdateErrorCode::installFailed,
                        QStringLiteral("The update could not be installed: %1 (%2)")
                            .arg(what, QString::fromLocal8Bit(std::strerror(errno))));
}

// Makes a folder's entries themselves durable, not only the files in it.
void syncInstallFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failInstall(QStringLiteral("cannot open a folder"));
    const int status = ::fsync(fd);
    ::close(fd);
    if (status != 0)
        failInstall(QStringLiteral("cannot flush a folder"));
}

void syncInstallTree(const QString& root)
{
    QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        syncInstallFolder(folders.next());
    syncInstallFolder(root);
}

std::optional<std::int64_t> installBuildFromName(const QString& name)
{
    bool ok = false;
    const qlonglong build = name.toLongLong(&ok);
    if (!ok || build <= 0 || QString::number(build) != name)
        return std::nullopt;
    return build;
}

} // namespace

UpdateInstallation UpdateInstallation::detect(const QString& executablePath)
{
    const QString program = QFileInfo(executablePath).canonicalFilePath();
    if (program.isEmpty())
        return announceOnly(UpdateInstallKind::developmentBuild);
    const QDir binFolder = QFileInfo(program).dir();
    QDir versionFolder = binFolder;
    QDir versionsFolder = binFolder;
    const bool inVersionLayout = binFolder.dirName() == QLatin1String("bin") && versionFolder.cdUp() &&
                                 installBuildFromName(versionFolder.dirName()) &&
                                 (versionsFolder = versionFolder).cdUp() &&
                                 versionsFolder.dirName() == QLatin1String("versions");
    if (inVersionLayout) {
        QDir root = versionsFolder;
        root.cdUp();
        const QString rootPath = root.absolutePath();
        const QFileInfo current(rootPath + QLatin1Char('/') + QLatin1String(installCurrentLinkName));
        if (current.isSymLink()) {
            if (isUnderUsr(rootPath) || !isWritableInstallFolder(rootPath) ||
                !isWritableInstallFolder(versionsFolder.absolutePath()))
                return announceOnly(UpdateInstallKind::packageManaged);
            return userInstall(rootPath);
        }
    }
    if (isUnderUsr(program) || !isWritableInstallFolder(binFolder.absolutePath()))
        return announceOnly(UpdateInstallKind::packageManaged);
    return announceOnly(UpdateInstallKind::developmentBuild);
}

QString UpdateInstallation::versionsFolder() const
{
    return m_root + QStringLiteral("/versions");
}

QString UpdateInstallation::stagingFolder() const
{
    return m_root + QStringLiteral("/staging");
}

QString UpdateInstallation::currentLink() const
{
    return m_root + QLatin1Char('/') + QLatin1String(installCurrentLinkName);
}

QString UpdateInstallation::versionFolder(std::int64_t build) const
{
    return versionsFolder() + QLatin1Char('/') + QString::number(build);
}

QString UpdateInstallation::launcherPath() const
{
    return currentLink() + QLatin1Char('/') + QLatin1String(updateProgramPath);
}

std::optional<std::int64_t> UpdateInstallation::currentBuild() const
{
    const QString target = QFile::symLinkTarget(currentLink());
    if (target.isEmpty())
        return std::nullopt;
    const QFileInfo folder(target);
    if (!folder.isDir() || QFileInfo(folder.absolutePath()).canonicalFilePath() !=
                               QFileInfo(versionsFolder()).canonicalFilePath())
        return std::nullopt;
    return installBuildFromName(folder.fileName());
}

void UpdateInstallation::prepare() const
{
    QDir root(m_root);
    for (const QString& folder : {versionsFolder(), stagingFolder()}) {
        if (!QDir().mkpath(folder))
            throw IoError(folder, QStringLiteral("cannot create the folder"));
    }
    QDir staging(stagingFolder());
    for (const QFileInfo& entry :
         staging.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed)
            throw IoError(entry.filePath(), QStringLiteral("cannot remove what an earlier update left"));
    }
    // A switch interrupted between making the new link and renaming it leaves the link behind.
    const QStringList strayLinks = root.entryList({QLatin1String(installNewLinkPrefix) + QLatin1Char('*')},
                                                  QDir::System | QDir::AllEntries);
    for (const QString& stray : strayLinks)
        QFile::remove(root.filePath(stray));
}

QString UpdateInstallation::stagingPath(const QString& stem) const
{
    static std::atomic<int> counter{0};
    return stagingFolder() + QLatin1Char('/') +
           QStringLiteral("%1-%2-%3").arg(stem).arg(::getpid()).arg(counter.fetch_add(1));
}

void UpdateInstallation::checkVersionFolder(const QString& folder, std::int64_t build)
{
    const QFileInfo program(folder + QLatin1Char('/') + QLatin1String(updateProgramPath));
    if (!program.isFile() || !program.isExecutable())
        throw UpdateFailure(UpdateErrorCode::unsafeArchive,
                            QStringLiteral("The update holds no program to start."));
    QFile facts(folder + QLatin1Char('/') + QLatin1String(updateBuildInfoFileName));
    if (!facts.open(QIODevice::ReadOnly) || facts.size() > 64 * 1024)
        throw UpdateFailure(UpdateErrorCode::unsafeArchive,
                            QStringLiteral("The update does not name its build."));
    std::int64_t named = 0;
    try {
        named = parseJson(facts.readAll()).at("build").get<std::int64_t>();
    } catch (const std::exception&) {
        throw UpdateFailure(UpdateErrorCode::unsafeArchive,
                            QStringLiteral("The update does not name its build."));
    }
    // The signature covers the archive, not the feed: a feed that offers an old signed archive as
    // a new build is caught here.
    if (named != build)
        throw UpdateFailure(UpdateErrorCode::notNewer,
                            QStringLiteral("The update is not the release the feed announced."));
}

void UpdateInstallation::installVersion(const QString& unpackedFolder, std::int64_t build) const
{
    const QString destination = versionFolder(build);
    if (QFileInfo::exists(destination)) {
        if (currentBuild() == build)
            failInstall(QStringLiteral("that version is already the current one"));
        if (!QDir(destination).removeRecursively())
            failInstall(QStringLiteral("cannot replace an earlier copy"));
    }
    syncInstallTree(unpackedFolder);
    if (::rename(QFile::encodeName(unpackedFolder).constData(), QFile::encodeName(destination).constData()) !=
        0)
        failInstall(QStringLiteral("cannot move the version into place"));
    syncInstallFolder(versionsFolder());
}

void UpdateInstallation::switchCurrent(std::int64_t build) const
{
    if (!QFileInfo(versionFolder(build)).isDir()) {
        errno = ENOENT;
        failInstall(QStringLiteral("the version is missing"));
    }
    static std::atomic<int> counter{0};
    const QString fresh = m_root + QLatin1Char('/') + QLatin1String(installNewLinkPrefix) +
                          QStringLiteral("%1-%2").arg(::getpid()).arg(counter.fetch_add(1));
    const QByteArray target = QStringLiteral("versions/%1").arg(build).toUtf8();
    const QByteArray freshPath = QFile::encodeName(fresh);
    if (::symlink(target.constData(), freshPath.constData()) != 0)
        failInstall(QStringLiteral("cannot make the new link"));
    // rename(2) replaces the old link in one step: a reader sees the old or the new version.
    if (::rename(freshPath.constData(), QFile::encodeName(currentLink()).constData()) != 0) {
        const int error = errno;
        ::unlink(freshPath.constData());
        errno = error;
        failInstall(QStringLiteral("cannot switch to the new version"));
    }
    syncInstallFolder(m_root);
}

void UpdateInstallation::pruneVersions(std::optional<std::int64_t> keepBuild) const
{
    const std::optional<std::int64_t> current = currentBuild();
    const QDir versions(versionsFolder());
    for (const QString& name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const std::optional<std::int64_t> build = installBuildFromName(name);
        if (!current || (build && (build == current || build == keepBuild)))
            continue;
        QDir(versions.filePath(name)).removeRecursively();
    }
}

} // namespace plumora

#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraServices/Backend/BackendLogging.h"
#include "PlumoraServices/Backend/BackendSessionKeychainStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plumora {

namespace PlumoraSupabaseSessionStorage {

PlumoraSupabaseSessionStorageMode resolvedMode(const QProcessEnvironment& environment)
{
    const QString requested = environment.value(QString::fromLatin1(overrideEnvKey)).trimmed().toLower();
    if (requested == QLatin1String("keychain"))
        return PlumoraSupabaseSessionStorageMode::keychain;
    if (requested == QLatin1String("file"))
        return PlumoraSupabaseSessionStorageMode::file;
    for (const char* key : automationScenarioEnvKeys)
        if (!environment.value(QString::fromLatin1(key)).isEmpty())
            return PlumoraSupabaseSessionStorageMode::file;
    return PlumoraSupabaseSessionStorageMode::keychain;
}

QString keychainServiceName()
{
    return QString::fromLatin1(DesktopSecretStore::defaultServiceName) + QStringLiteral(".auth");
}

QString fileSessionStorageDirectory(const QString& applicationSupport)
{
    return QDir(applicationSupport).filePath(QStringLiteral("supabase-session-dev/") + keychainServiceName());
}

QString earlierFileSessionStorageDirectory(const QString& applicationSupport)
{
    return fileSessionStorageDirectory(QDir(applicationSupport).filePath(QStringLiteral("Fablewisp")));
}

std::unique_ptr<BackendSessionStorage> make(PlumoraSupabaseSessionStorageMode mode,
                                            const QString& applicationSupport,
                                            std::unique_ptr<PlumoraSecretStore> keychain, Clock& clock)
{
    if (mode == PlumoraSupabaseSessionStorageMode::keychain)
        return std::make_unique<BackendSessionKeychainStorage>(std::move(keychain), clock);
    moveSessionFolderFromEarlierPlace(applicationSupport);
    return std::make_unique<PlumoraSupabaseFileLocalStorage>(fileSessionStorageDirectory(applicationSupport));
}

} // namespace PlumoraSupabaseSessionStorage

namespace {

// Creates `path` and its missing parents, each new folder owner-only.
void makeOwnerOnlyFolders(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    QString current = absolute;
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& folder : missing) {
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            throw IoError(folder, QStringLiteral("cannot create the folder"));
        if (!QFile::setPermissions(folder,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            throw IoError(folder, QStringLiteral("cannot restrict the folder to its owner"));
    }
}

} // namespace

bool PlumoraSupabaseSessionStorage::moveSessionFolderFromEarlierPlace(const QString& applicationSupport)
{
    const QString earlier = earlierFileSessionStorageDirectory(applicationSupport);
    const QString current = fileSessionStorageDirectory(applicationSupport);
    if (!QFileInfo(earlier).isDir() || QFileInfo::exists(current))
        return false;
    try {
        makeOwnerOnlyFolders(QFileInfo(current).path());
    } catch (const IoError& error) {
        qCWarning(lcBackend) << "session folder not moved:" << error.what();
        return false;
    }
    // One rename within the same folder tree: the files arrive together or stay where they were.
    if (!QDir().rename(earlier, current)) {
        qCWarning(lcBackend) << "session folder not moved from its earlier place";
        return false;
    }
    // Only empty folders go; anything else kept there stays.
    const QString earlierParent = QFileInfo(earlier).path();
    if (QDir().rmdir(earlierParent))
        QDir().rmdir(QFileInfo(earlierParent).path());
    return true;
}

QString PlumoraSupabaseFileLocalStorage::filePath(const QString& key) const
{
    return QDir(m_rootDirectory).filePath(key + QStringLiteral(".json"));
}

void PlumoraSupabaseFileLocalStorage::store(const QString& key, const QByteArray& value)
{
    makeOwnerOnlyFolders(m_rootDirectory);
    const QString path = filePath(key);
    // Restricted before the file takes its name, so the session is never readable by others.
    if (std::optional<IoError> failure =
            writeFileAtomically(path, value, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::move(*failure);
}

std::optional<QByteArray> PlumoraSupabaseFileLocalStorage::retrieve(const QString& key)
{
    const QString path = filePath(key);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(path, file.errorString());
    return file.readAll();
}

void PlumoraSupabaseFileLocalStorage::remove(const QString& key)
{
    const QString path = filePath(key);
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw IoError(path, QStringLiteral("cannot delete the file"));
}

} // namespace plumora

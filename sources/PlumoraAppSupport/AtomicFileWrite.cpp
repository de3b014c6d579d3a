#include "PlumoraAppSupport/AtomicFileWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plumora {

namespace {

QString atomicWriteSystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The rename itself is durable only once its folder is synced. The new file is already in
// place and whole by then, so a folder that cannot be synced fails nothing.
void syncFolderAfterRename(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

std::optional<IoError> writeFileAtomically(const QString& path, QByteArrayView bytes,
                                           std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    // The temporary file is removed when `file` goes without a commit.
    const auto failed = [&file, &path](const QString& step, const QString& reason) {
        file.cancelWriting();
        return std::optional<IoError>(std::in_place, path, step + QStringLiteral(": ") + reason);
    };
    if (!file.open(QIODevice::WriteOnly))
        return IoError(path, QStringLiteral("cannot create a temporary file: ") + file.errorString());
    if (permissions && !file.setPermissions(*permissions))
        return failed(QStringLiteral("cannot restrict the file to its owner"), file.errorString());
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return failed(QStringLiteral("cannot write"), file.errorString());
    // Written bytes may still sit in Qt's buffer; a failure to hand them over shows only here.
    if (!file.flush())
        return failed(QStringLiteral("cannot write"), file.errorString());
    if (::fsync(file.handle()) != 0)
        return failed(QStringLiteral("cannot sync to the disk"), atomicWriteSystemError(errno));
    if (!file.commit())
        return IoError(path, QStringLiteral("cannot replace the file: ") + file.errorString());
    syncFolderAfterRename(path);
    return std::nullopt;
}

} // namespace plumora

#include "PlumoraAppSupport/Diagnostics/DiagnosticsFiles.h"

#include "PlumoraAppSupport/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plumora::DiagnosticsFiles {

namespace {
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

IoError diagnosticsIoError(const QString& path, const QString& what, int error)
{
    return IoError(path, QStringLiteral("%1 %2: %3").arg(what, path, errnoText(error)));
}

// Writes all of `bytes`, retrying short writes and interruptions.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}
} // namespace

void makePrivateFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray native = QFile::encodeName(absolute);
    struct stat existing
    {
    };
    // The common case, on every state file written: the folder is there already.
    if (::stat(native.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        if ((existing.st_mode & 07777) != kPrivateFolderMode &&
            ::chmod(native.constData(), kPrivateFolderMode) != 0)
            throw diagnosticsIoError(absolute, QStringLiteral("cannot make private the folder"), errno);
        return;
    }
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray partNative = QFile::encodeName(current);
        struct stat info
        {
        };
        if (::stat(partNative.constData(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            throw diagnosticsIoError(current, QStringLiteral("cannot create the folder"), ENOTDIR);
        }
        // Another process may have made it meanwhile.
        if (::mkdir(partNative.constData(), kPrivateFolderMode) != 0 && errno != EEXIST)
            throw diagnosticsIoError(current, QStringLiteral("cannot create the folder"), errno);
    }
    if (::chmod(native.constData(), kPrivateFolderMode) != 0)
        throw diagnosticsIoError(absolute, QStringLiteral("cannot make private the folder"), errno);
}

bool isTemporaryOf(const QString& entryName, const QString& targetName)
{
    const QString prefix = QLatin1Char('.') + targetName + QLatin1Char('.');
    return entryName.startsWith(prefix) && entryName.size() == prefix.size() + 6;
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    QByteArray temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                             target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp creates the file 0600.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw diagnosticsIoError(path, QStringLiteral("cannot write"), errno);
    // Synced before the rename, so the name never points at bytes still only in memory.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        throw diagnosticsIoError(path, QStringLiteral("cannot write"), error);
    }
    if (::close(fd) != 0 || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        throw diagnosticsIoError(path, QStringLiteral("cannot replace"), error);
    }
}

AppendOutcome appendLine(const QString& path, const QByteArray& line)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          kPrivateFileMode);
    if (fd < 0)
        return AppendOutcome::notOpened;
    const bool written = writeAll(fd, line);
    const bool closed = ::close(fd) == 0;
    return written && closed ? AppendOutcome::appended : AppendOutcome::failed;
}

void copyPrivately(const QString& source, const QString& destination)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw diagnosticsIoError(source, QStringLiteral("cannot read"), errno);
    const int out = ::open(QFile::encodeName(destination).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        throw diagnosticsIoError(destination, QStringLiteral("cannot create"), error);
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || !writeAll(out, QByteArray::fromRawData(buffer, got))) {
            const int error = errno;
            ::close(in);
            ::close(out);
            ::unlink(QFile::encodeName(destination).constData());
            throw diagnosticsIoError(source, QStringLiteral("cannot copy"), error);
        }
    }
    ::close(in);
    if (::close(out) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(destination).constData());
        throw diagnosticsIoError(destination, QStringLiteral("cannot write"), error);
    }
}

} // namespace plumora::DiagnosticsFiles

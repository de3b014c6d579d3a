#include "PlumoraServices/Updater/UpdateArchiveExtractor.h"

#include "PlumoraServices/Updater/UpdateFeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plumora {

namespace {

[[noreturn]] void refuseArchive(const QString& why)
{
    throw UpdateFailure(UpdateErrorCode::unsafeArchive,
                        QStringLiteral("The update archive is unsafe: ") + why);
}

[[noreturn]] void failExtraction(const QString& what)
{
    throw UpdateFailure(UpdateErrorCode::installFailed,
                        QStringLiteral("The update could not be unpacked: %1 (%2)")
                            .arg(what, QString::fromLocal8Bit(std::strerror(errno))));
}

struct ArchiveReaderFree
{
    void operator()(archive* reader) const { archive_read_free(reader); }
};

struct ExtractFd
{
    int fd = -1;
    ~ExtractFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The entry's path as components below the root; refuses absolute paths and "..".
QStringList extractComponents(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        refuseArchive(QStringLiteral("absolute path \"%1\"").arg(path));
    QStringList components;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            refuseArchive(QStringLiteral("path \"%1\" leaves the folder").arg(path));
        components << part;
    }
    return components;
}

// Makes the folders above an entry, refusing to pass through anything that is not a real
// folder: a link made by an earlier entry must never redirect a later write.
void makeExtractParents(const QString& root, const QStringList& components)
{
    QString path = root;
    for (qsizetype i = 0; i + 1 < components.size(); ++i) {
        path += QLatin1Char('/') + components[i];
        const QByteArray native = QFile::encodeName(path);
        struct stat status
        {
        };
        if (::lstat(native.constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                refuseArchive(
                    QStringLiteral("\"%1\" is written through a link or file").arg(components.join('/')));
            continue;
        }
        if (::mkdir(native.constData(), 0755) != 0)
            failExtraction(QStringLiteral("cannot make a folder"));
    }
}

void writeExtractFile(archive* reader, archive_entry* entry, const QString& path, mode_t permissions,
                      std::int64_t& total, std::int64_t maxTotal)
{
    ExtractFd file;
    file.fd = ::open(QFile::encodeName(path).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (file.fd < 0) {
        if (errno == EEXIST)
            refuseArchive(QStringLiteral("an entry appears twice"));
        failExtraction(QStringLiteral("cannot create a file"));
    }
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            refuseArchive(
                QStringLiteral("damaged data (%1)").arg(QString::fromUtf8(archive_error_string(reader))));
        total += std::int64_t(size);
        if (total > maxTotal || offset < 0 || offset > maxTotal)
            refuseArchive(QStringLiteral("it unpacks to more than allowed"));
        const char* bytes = static_cast<const char*>(block);
        size_t written = 0;
        while (written < size) {
            const ssize_t count =
                ::pwrite(file.fd, bytes + written, size - written, off_t(offset) + off_t(written));
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                failExtraction(QStringLiteral("cannot write a file"));
            }
            written += size_t(count);
        }
    }
    // A sparse entry may end in a hole that no write reached.
    if (archive_entry_size_is_set(entry)) {
        const la_int64_t declared = archive_entry_size(entry);
        if (declared < 0 || declared > maxTotal)
            refuseArchive(QStringLiteral("it unpacks to more than allowed"));
        if (::ftruncate(file.fd, off_t(declared)) != 0)
            failExtraction(QStringLiteral("cannot size a file"));
    }
    if (::fsync(file.fd) != 0)
        failExtraction(QStringLiteral("cannot flush a file"));
}

} // namespace

bool UpdateArchiveExtractor::isContainedLinkTarget(const QString& linkFolder, const QString& target)
{
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')))
        return false;
    QStringList resolved = linkFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (resolved.isEmpty())
                return false;
            resolved.removeLast();
            continue;
        }
        resolved << part;
    }
    return true;
}

void UpdateArchiveExtractor::extract(QByteArrayView archiveBytes, const QString& target, const Limits& limits,
                                     const std::function<void()>& onEntry)
{
    const std::unique_ptr<archive, ArchiveReaderFree> reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_memory(reader.get(), archiveBytes.data(), size_t(archiveBytes.size())) !=
        ARCHIVE_OK)
        refuseArchive(QStringLiteral("not a readable archive (%1)")
                          .arg(QString::fromUtf8(archive_error_string(reader.get()))));
    if (::mkdir(QFile::encodeName(target).constData(), 0755) != 0)
        failExtraction(QStringLiteral("cannot make the version folder"));

    const QString root = QFileInfo(target).absoluteFilePath();
    std::vector<QString> links;
    std::int64_t total = 0;
    int entries = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            refuseArchive(QStringLiteral("damaged header (%1)")
                              .arg(QString::fromUtf8(archive_error_string(reader.get()))));
        if (++entries > limits.maxEntries)
            refuseArchive(QStringLiteral("too many entries"));

        const char* rawPath = archive_entry_pathname(entry);
        const QString path = rawPath ? QString::fromUtf8(rawPath) : QString();
        const QStringList components = extractComponents(path);
        if (components.isEmpty()) {
            if (archive_entry_filetype(entry) == AE_IFDIR)
                continue; // the root itself, "./"
            refuseArchive(QStringLiteral("an entry without a name"));
        }
        const QString relative = components.join(QLatin1Char('/'));
        const QString full = root + QLatin1Char('/') + relative;
        const QByteArray native = QFile::encodeName(full);
        makeExtractParents(root, components);

        if (const char* hardlink = archive_entry_hardlink(entry)) {
            const QStringList source = extractComponents(QString::fromUtf8(hardlink));
            if (source.isEmpty())
                refuseArchive(QStringLiteral("a link without a target"));
            makeExtractParents(root, source);
            const QByteArray sourcePath =
                QFile::encodeName(root + QLatin1Char('/') + source.join(QLatin1Char('/')));
            struct stat sourceStatus
            {
            };
            if (::lstat(sourcePath.constData(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode))
                refuseArchive(
                    QStringLiteral("hard link \"%1\" does not name a file of the archive").arg(relative));
            if (::link(sourcePath.constData(), native.constData()) != 0) {
                if (errno == EEXIST)
                    refuseArchive(QStringLiteral("an entry appears twice"));
                failExtraction(QStringLiteral("cannot make a link"));
            }
        } else {
            const mode_t permissions = (archive_entry_perm(entry) & 0755) | 0600;
            switch (archive_entry_filetype(entry)) {
            case AE_IFREG:
                writeExtractFile(reader.get(), entry, full, permissions, total, limits.maxTotalBytes);
                break;
            case AE_IFDIR: {
                struct stat status
                {
                };
                if (::lstat(native.constData(), &status) == 0) {
                    if (!S_ISDIR(status.st_mode))
                        refuseArchive(QStringLiteral("an entry appears twice"));
                } else if (::mkdir(native.constData(), permissions | 0700) != 0) {
                    failExtraction(QStringLiteral("cannot make a folder"));
                }
                break;
            }
            case AE_IFLNK: {
                const char* rawTarget = archive_entry_symlink(entry);
                const QString linkTarget = rawTarget ? QString::fromUtf8(rawTarget) : QString();
                const QString folder =
                    QStringList(components.mid(0, components.size() - 1)).join(QLatin1Char('/'));
                if (!isContainedLinkTarget(folder, linkTarget))
                    refuseArchive(QStringLiteral("link \"%1\" points outside the folder").arg(relative));
                if (::symlink(QFile::encodeName(linkTarget).constData(), native.constData()) != 0) {
                    if (errno == EEXIST)
                        refuseArchive(QStringLiteral("an entry appears twice"));
                    failExtraction(QStringLiteral("cannot make a link"));
                }
                links.push_back(full);
                break;
            }
            default:
                refuseArchive(QStringLiteral("\"%1\" is a device, fifo or socket").arg(relative));
            }
        }
        if (onEntry)
            onEntry();
    }

    // Each link was checked on its own; a chain of links can still lead out, so resolve them all.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    for (const QString& link : links) {
        const QString resolved = QFileInfo(link).canonicalFilePath();
        if (!resolved.isEmpty() && resolved != canonicalRoot &&
            !resolved.startsWith(canonicalRoot + QLatin1Char('/')))
            refuseArchive(QStringLiteral("a chain of links points outside the folder"));
    }
}

} // namespace plumora

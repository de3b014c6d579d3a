#include "PlumoraAppSupport/Diagnostics/DiagnosticsArchive.h"

#include "PlumoraAppSupport/Json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace plumora {

namespace {
const QString kExportFolderName = QStringLiteral("Fablewisp-Diagnostics");
const QString kArchiveFailureText = QStringLiteral("Fablewisp couldn't create the diagnostics archive.");

struct ArchiveWriterDeleter
{
    void operator()(archive* writer) const { archive_write_free(writer); }
};
struct ArchiveEntryDeleter
{
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// One zip archive written into an open file; every failure throws DiagnosticsArchiveError.
class ZipWriter
{
public:
    ZipWriter(const QString& path, int fd) : m_path(path), m_writer(archive_write_new())
    {
        if (!m_writer)
            throw DiagnosticsArchiveError(m_path, -1, kArchiveFailureText);
        check(archive_write_set_format_zip(m_writer.get()));
        check(archive_write_open_fd(m_writer.get(), fd));
    }

    void addFolder(const QString& name, const QFileInfo& info)
    {
        auto entry = newEntry(name + QLatin1Char('/'), info);
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0700);
        check(archive_write_header(m_writer.get(), entry.get()));
    }

    void addFile(const QString& name, const QString& source)
    {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            throw DiagnosticsArchiveError(
                source, -1, QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
        const qint64 size = file.size();
        auto entry = newEntry(name, QFileInfo(source));
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0600);
        archive_entry_set_size(entry.get(), size);
        check(archive_write_header(m_writer.get(), entry.get()));
        char buffer[64 * 1024];
        for (qint64 left = size; left > 0;) {
            const qint64 got = file.read(buffer, std::min<qint64>(left, qint64(sizeof buffer)));
            if (got <= 0)
                throw DiagnosticsArchiveError(
                    source, -1, QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
            if (archive_write_data(m_writer.get(), buffer, size_t(got)) < 0)
                fail();
            left -= got;
        }
    }

    void addBytes(const QString& name, const QByteArray& bytes, const QDateTime& modified)
    {
        std::unique_ptr<archive_entry, ArchiveEntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0600);
        archive_entry_set_size(entry.get(), bytes.size());
        archive_entry_set_mtime(entry.get(), modified.toSecsSinceEpoch(), 0);
        check(archive_write_header(m_writer.get(), entry.get()));
        if (archive_write_data(m_writer.get(), bytes.constData(), size_t(bytes.size())) < 0)
            fail();
    }

    void finish() { check(archive_write_close(m_writer.get())); }

private:
    std::unique_ptr<archive_entry, ArchiveEntryDeleter> newEntry(const QString& name, const QFileInfo& info)
    {
        std::unique_ptr<archive_entry, ArchiveEntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
        return entry;
    }

    void check(int status)
    {
        if (status < ARCHIVE_WARN)
            fail();
    }

    [[noreturn]] void fail()
    {
        const char* text = archive_error_string(m_writer.get());
        const QString message = text ? QString::fromUtf8(text).trimmed() : QString();
        throw DiagnosticsArchiveError(m_path, archive_errno(m_writer.get()),
                                      message.isEmpty() ? kArchiveFailureText : message);
    }

    QString m_path;
    std::unique_ptr<archive, ArchiveWriterDeleter> m_writer;
};

QString archiveLocation(const QString& destination)
{
    return QFileInfo(destination).suffix().toLower() == QStringLiteral("zip")
               ? destination
               : destination + QStringLiteral(".zip");
}
} // namespace

DiagnosticsArchiveError::DiagnosticsArchiveError(const QString& path, int status, const QString& message)
    : IoError(path, message), m_status(status)
{
}

QString DiagnosticsArchive::write(const QString& root, const QString& destination,
                                  const DiagnosticsExportManifest& manifest)
{
    const QString archivePath = archiveLocation(destination);

    // Listed before the archive file exists, so an archive saved inside the journal's own folder
    // never tries to pack itself. Links are left out: they could lead anywhere.
    std::vector<QFileInfo> entries;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        if (!entry.isSymLink() && (entry.isDir() || entry.isFile()))
            entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.filePath() < b.filePath(); });

    QTemporaryFile partial(QFileInfo(archivePath).absolutePath() + QStringLiteral("/.") +
                           QFileInfo(archivePath).fileName() + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        throw IoError(archivePath,
                      QStringLiteral("cannot write %1: %2").arg(archivePath, partial.errorString()));
    {
        ZipWriter zip(archivePath, partial.handle());
        const QString top = kExportFolderName;
        const QString copy = top + QStringLiteral("/Diagnostics");
        zip.addFolder(top, QFileInfo(root));
        zip.addFolder(copy, QFileInfo(root));
        const QDir rootDir(root);
        for (const QFileInfo& entry : entries) {
            const QString name = copy + QLatin1Char('/') + rootDir.relativeFilePath(entry.filePath());
            if (entry.isDir())
                zip.addFolder(name, entry);
            else
                zip.addFile(name, entry.filePath());
        }
        zip.addBytes(top + QStringLiteral("/export-manifest.json"), DiagnosticsJson::pretty(Json(manifest)),
                     manifest.exportedAt);
        zip.finish();
    }
    if (!partial.flush())
        throw IoError(archivePath,
                      QStringLiteral("cannot write %1: %2").arg(archivePath, partial.errorString()));
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(archivePath).constData()) != 0)
        throw IoError(archivePath, QStringLiteral("cannot replace %1: %2")
                                       .arg(archivePath, QString::fromLocal8Bit(std::strerror(errno))));
    partial.setAutoRemove(false);
    return archivePath;
}

} // namespace plumora

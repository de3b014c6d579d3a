#include "TestSupport/ZipEntries.h"

#include "PlumoraAppSupport/Errors.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

namespace plumora::testing {

std::map<std::string, QByteArray> readZipEntries(const QString& path)
{
    std::map<std::string, QByteArray> entries;
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, QFile::encodeName(path).constData(), 16384) != ARCHIVE_OK) {
        archive_read_free(reader);
        throw IoError(path, "not a readable zip archive");
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        QByteArray data;
        char buffer[4096];
        for (la_ssize_t got; (got = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
            data.append(buffer, got);
        entries[archive_entry_pathname(entry)] = data;
    }
    archive_read_free(reader);
    return entries;
}

} // namespace plumora::testing

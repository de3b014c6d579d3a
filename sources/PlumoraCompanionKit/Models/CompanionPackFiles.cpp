#include "PlumoraCompanionKit/Models/CompanionPackFiles.h"

#include "PlumoraCompanionKit/Models/CompanionPackError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>

namespace plumora::CompanionPackFiles {

namespace fs = std::filesystem;

namespace {
fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

bool isWithin(const fs::path& candidate, const fs::path& folder)
{
    const auto [folderEnd, candidateEnd] =
        std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return folderEnd == folder.end();
}

bool lexicallySafe(const QString& relativePath)
{
    if (relativePath.contains(QChar(0)) || relativePath.startsWith(QLatin1Char('/')))
        return false;
    const auto parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part == QLatin1String(".."); });
}
} // namespace

std::optional<QString> resolveInside(const QString& folder, const QString& relativePath)
{
    if (!lexicallySafe(relativePath))
        return std::nullopt;
    std::error_code error;
    // A folder that does not exist yet holds nothing a link could lead out of.
    const fs::path root = fs::weakly_canonical(toPath(folder), error);
    if (error)
        return std::nullopt;

    // Walk the existing part of the path one component at a time, following links, so a link
    // anywhere along it is judged by where it really points.
    fs::path current = root;
    const auto parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        const fs::path next = current / toPath(part);
        const fs::file_status status = fs::symlink_status(next, error);
        if (error || status.type() == fs::file_type::not_found)
            break; // nothing below a missing entry exists either
        if (fs::is_symlink(status)) {
            const fs::path target = fs::canonical(next, error);
            if (error || !isWithin(target, root))
                return std::nullopt;
            current = target;
        } else {
            current = next;
        }
    }
    return QDir::cleanPath(folder + QLatin1Char('/') + relativePath);
}

bool entryExists(const QString& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(toPath(path), error);
    return !error && status.type() != fs::file_type::not_found;
}

QByteArray readDocument(const QString& folder, const QString& relativePath)
{
    using Kind = CompanionPackError::Kind;
    const QString named = QDir::cleanPath(folder + QLatin1Char('/') + relativePath);
    const auto path = resolveInside(folder, relativePath);
    if (!path)
        throw CompanionPackError(Kind::outsidePack, named, {}, "the file lies outside the pack folder");

    std::error_code error;
    const fs::file_status status = fs::status(toPath(*path), error);
    if (error)
        throw CompanionPackError(Kind::unreadable, named, {}, error.message());
    // Only regular files: reading a pipe or a device would block or never end.
    if (!fs::is_regular_file(status))
        throw CompanionPackError(Kind::notAFile, named, {}, "not a regular file");

    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw CompanionPackError(Kind::unreadable, named, {}, file.errorString().toStdString());
    if (file.size() > maxDocumentBytes)
        throw CompanionPackError(Kind::tooLarge, named, {}, "larger than " + std::to_string(maxDocumentBytes) + " bytes");
    QByteArray bytes = file.read(maxDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw CompanionPackError(Kind::unreadable, named, {}, file.errorString().toStdString());
    if (bytes.size() > maxDocumentBytes)
        throw CompanionPackError(Kind::tooLarge, named, {}, "larger than " + std::to_string(maxDocumentBytes) + " bytes");
    return bytes;
}

} // namespace plumora::CompanionPackFiles


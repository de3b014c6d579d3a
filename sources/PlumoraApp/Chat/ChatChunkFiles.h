#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// File-level rules of the encrypted chat history: chunk file names, the associated data each
// chunk is sealed with, atomic writes and moving a chunk aside. Safe on any thread.
namespace ChatChunkFiles {

// "<n>.json.enc".
QString fileName(qint64 chunkSequence);
// The number of a chunk file: the last extension must be "enc"; after taking off the last two
// extensions the rest must be a signed decimal (optional sign, digits, no overflow).
std::optional<qint64> chunkNumber(const QString& fileName);
// The number a quarantined file keeps: the text before its first "-" (none for negatives).
std::optional<qint64> quarantinedNumber(const QString& fileName);
// "<version>:<safeID>:<companionID>:<chunkSequence>": moving, renaming or resealing a chunk under
// another user, companion or number makes it fail to open.
QByteArray associatedData(qint64 version, const QString& safeID, const QString& companionID,
                          qint64 chunkSequence);
// A companion ID is used as one path component: empty, ".", "..", or one with a separator or a
// NUL would reach outside the history folder.
bool isSafePathComponent(const QString& component);

struct NumberedFile
{
    QString path;
    qint64 number = 0;
};
// The chunk files of a folder by number, ascending and stable; hidden files, files of other
// extensions and names that are not numbers are left out (and left in place). A missing or
// unlistable folder has none.
std::vector<NumberedFile> listChunkFiles(const QString& folder);
// Every number in a folder of quarantined files.
std::vector<qint64> listQuarantinedNumbers(const QString& folder);

// Replaces `path` with `bytes` through a temporary file; on failure the old file stays and the
// reason is returned.
std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes);
// Copies the chunk to "<n>-<seconds>.json.enc" in `quarantineFolder` (with "-<k>" added when
// that name is taken), checks the copy, then removes the original. On failure the original
// stays where it is and the reason is returned.
std::optional<QString> quarantine(const QString& chunkPath, const QString& quarantineFolder,
                                  qint64 chunkSequence, qint64 nowSeconds);

} // namespace ChatChunkFiles

} // namespace plumora

#pragma once

// File operations of the diagnostics journal. The journal holds what the program and its user
// did, so its folders are private to the user (0700) and its files too (0600).

#include <QByteArray>
#include <QString>

namespace plumora::DiagnosticsFiles {

// Creates `path` and any missing folder above it, each 0700, and makes `path` itself 0700
// when it already exists. Throws IoError.
void makePrivateFolder(const QString& path);

// Replaces `path` with `bytes` (mode 0600) through a temporary file beside it, so a reader
// (or the next launch after a kill) finds the old content or the new, never a mix. Throws
// IoError; the temporary file is removed on failure.
void writeAtomically(const QString& path, const QByteArray& bytes);

// The names writeAtomically gives its temporary files in `folder`'s listing: hidden, after the
// target's name. A process killed between creating and renaming one leaves it behind.
bool isTemporaryOf(const QString& entryName, const QString& targetName);

enum class AppendOutcome {
    appended,
    notOpened, // the file could not be created or opened: nothing was written
    failed,    // opened, but the write failed: part of the line may be there
};
// Appends `line` to `path` (created 0600) with one write, so a kill leaves at most this line
// cut short.
AppendOutcome appendLine(const QString& path, const QByteArray& line);

// Copies a regular file, the copy 0600; `destination` must not exist. Throws IoError.
void copyPrivately(const QString& source, const QString& destination);

} // namespace plumora::DiagnosticsFiles

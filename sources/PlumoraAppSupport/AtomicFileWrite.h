#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace plumora {

// Replaces the file at `path` with `bytes`, all or nothing: the bytes go to a temporary file
// beside it, which is flushed and checked, synced to the disk and only then renamed over the
// old one. On any failure (a full disk, a read-only folder) the old file stays exactly as it
// was, the temporary file is removed, and the answer says what failed. `permissions`, when
// given, are set on the temporary file before a byte is written, so the file never carries
// others' access under its real name. The folder must exist.
//
// Every file the program writes goes through here: QSaveFile::commit() alone reports success
// after a buffered write failed for want of space, and renames the short file into place.
std::optional<IoError> writeFileAtomically(const QString& path, QByteArrayView bytes,
                                           std::optional<QFileDevice::Permissions> permissions = {});

} // namespace plumora

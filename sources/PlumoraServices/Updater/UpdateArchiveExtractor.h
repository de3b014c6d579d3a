#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>

namespace plumora {

// Unpacks a release archive (tar, compressed or not) into a new folder, refusing anything that
// could reach outside it: absolute paths, "..", links whose target leaves the folder, device
// files, fifos and sockets, duplicate entries and writes through links. Only regular files,
// folders, symbolic links and hard links within the archive are made; permissions keep their
// read and execute bits, never set-id bits. Files are flushed to disk before it returns.
namespace UpdateArchiveExtractor {

struct Limits
{
    std::int64_t maxTotalBytes = std::int64_t(4) << 30;
    int maxEntries = 200000;
};

// Unpacks the archive held in `archiveBytes` (the very bytes whose signature was checked).
// `target` must not exist yet; it is created. Throws UpdateFailure (unsafeArchive for a refused
// archive, installFailed for a file system failure); what was written stays for the caller to
// remove. `onEntry` runs after each entry is written.
void extract(QByteArrayView archiveBytes, const QString& target, const Limits& limits = {},
             const std::function<void()>& onEntry = {});

// A link target seen from the folder `linkFolder` (relative to the root, "" for the root):
// whether it stays inside the root, reading it lexically.
bool isContainedLinkTarget(const QString& linkFolder, const QString& target);

} // namespace UpdateArchiveExtractor

} // namespace plumora

#pragma once

#include "PlumoraServices/Speech/ElevenLabsSpeechTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// What the speech cache's folder may hold before the least recently used files go.
struct SpeechReplyCacheBounds
{
    qsizetype fileCount = 512;
    std::int64_t totalBytes = 268'435'456;
};

// The on-disk cache of synthesis replies: one file per request, named by its cache key, "json"
// for timed replies (as received) and "bin" for audio. A file's modification date is its last
// use; beyond the bounds (by default 512 files or 268,435,456 bytes) the least recently used go
// first. The folder holds spoken text, so it is made owner-only (0700) and its files 0600.
//
// Plain synchronous file work: the service runs every call on its one serial worker, so calls
// never overlap. Every file-system failure is absorbed: it only changes what is cached.
class SpeechReplyCache
{
public:
    using Bounds = SpeechReplyCacheBounds;

    // `folder` is created, with its parents, at the first use.
    explicit SpeechReplyCache(QString folder, Bounds bounds = {});

    const Bounds& bounds() const { return m_bounds; }

    // The folder once it exists; none when it cannot be made (the next use tries again).
    std::optional<QString> resolvedDirectory();
    std::optional<QString> cacheFilePath(const QString& key, ElevenLabsSpeechRequestKind kind);

    // The whole file; empty when it is missing, unreadable or empty. A non-empty entry is
    // touched with `now`, so it counts as used.
    QByteArray readAndTouch(const QString& key, ElevenLabsSpeechRequestKind kind, const QDateTime& now);
    // Writes the bytes atomically over any earlier entry, touches it and evicts beyond the
    // bounds. Empty bytes write nothing.
    void store(const QByteArray& bytes, const QString& key, ElevenLabsSpeechRequestKind kind,
               const QDateTime& now);
    void remove(const QString& key, ElevenLabsSpeechRequestKind kind);
    void touch(const QString& path, const QDateTime& now);
    // Deletes the oldest regular files (equal dates: by name) until the bounds hold. Hidden files
    // and folders are neither counted nor deleted.
    void enforceBounds();

private:
    QString m_folder;
    Bounds m_bounds;
    std::optional<QString> m_resolved;
};

} // namespace plumora

#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace plumora {

// The sealed record, one per history folder, of the highest revision each chunk was written at.
// A chunk carries its revision inside its sealed payload and this record carries the highest,
// sealed under the same key; a chunk that opens at a lower revision is an older copy put back
// in its place. Safe on any thread.
namespace ChatChunkRevisions {

// Chunk number to its highest revision.
using Revisions = std::map<qint64, qint64>;

// "revisions.enc", beside the folder's "chunks".
inline constexpr auto fileName = "revisions.enc";

struct Read
{
    // absent: no record yet (a new folder, or one from before revisions); unreadable: the file
    // is there but does not open under the key or does not decode.
    enum class State { absent, opened, unreadable };
    State state = State::absent;
    Revisions revisions;
};

Read read(const QString& path, const QByteArray& key, const QString& safeID, const QString& companionID);
// Seals and replaces the record atomically; the reason when it could not.
std::optional<QString> write(const QString& path, const Revisions& revisions, const QByteArray& key,
                             const QString& safeID, const QString& companionID);

} // namespace ChatChunkRevisions

} // namespace plumora

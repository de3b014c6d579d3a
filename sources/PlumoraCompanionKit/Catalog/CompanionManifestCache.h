#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>
#include <QString>

namespace plumora {

// Keeps each pack manifest's parsed document between launches in `folder`, in MessagePack,
// which reads back several times faster than the text. An entry belongs to one manifest file
// and is used only when it names that file's exact bytes (their length and hash), its magic and
// its own hash match and it reads back completely; anything else parses the text and writes the
// entry over. The manifest is decoded from the same document either way. A cache without a
// folder keeps nothing. Any thread, one load at a time per folder.
class CompanionManifestCache
{
public:
    CompanionManifestCache() = default;
    explicit CompanionManifestCache(QString folder) : m_folder(std::move(folder)) {}

    // The document of the manifest at `manifestFile` whose bytes are `text`; throws the parse's
    // JsonDecodeError for malformed text, and keeps nothing then.
    Json document(const QString& manifestFile, const QByteArray& text) const;

    // The entry file kept for `manifestFile`.
    QString entryFile(const QString& manifestFile) const;

    // What an entry is refused above, unread.
    static constexpr qint64 maxEntryBytes = 16 * 1024 * 1024;

private:
    QString m_folder;
};

} // namespace plumora

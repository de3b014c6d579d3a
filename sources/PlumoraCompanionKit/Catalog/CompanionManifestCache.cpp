#include "PlumoraCompanionKit/Catalog/CompanionManifestCache.h"

#include "PlumoraAppSupport/CacheEntryHash.h"
#include "PlumoraCompanionKit/CompanionKitLogging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdint>
#include <cstring>
#include <optional>

namespace plumora {

namespace {

// Raised whenever the layout changes, so an older entry reads as foreign.
constexpr char kMagic[8] = {'F', 'W', 'M', 'A', 'N', '0', '0', '1'};
// The magic, the manifest's length and hash; the document follows, then the entry's hash.
constexpr qsizetype kHeadBytes = 8 + 8 + 8;
constexpr qsizetype kTailBytes = 8;

void appendWord(QByteArray& bytes, std::uint64_t value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::uint64_t wordAt(const QByteArray& bytes, qsizetype at)
{
    std::uint64_t value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

QByteArray entryFor(const QByteArray& text, const Json& document)
{
    QByteArray entry(kMagic, sizeof kMagic);
    appendWord(entry, std::uint64_t(text.size()));
    appendWord(entry, cacheEntry::hashBytes(text));
    entry.append(toMessagePack(document));
    appendWord(entry, cacheEntry::hashBytes(entry));
    return entry;
}

// The kept document, when the entry is sound and names exactly `text`.
std::optional<Json> keptDocument(const QString& file, const QByteArray& text)
{
    QFile entryFile(file);
    if (!entryFile.open(QIODevice::ReadOnly) || entryFile.size() > CompanionManifestCache::maxEntryBytes)
        return std::nullopt;
    const QByteArray entry = entryFile.readAll();
    if (entry.size() < kHeadBytes + kTailBytes || std::memcmp(entry.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (wordAt(entry, 8) != std::uint64_t(text.size()) || wordAt(entry, 16) != cacheEntry::hashBytes(text))
        return std::nullopt;
    const qsizetype hashedBytes = entry.size() - kTailBytes;
    if (wordAt(entry, hashedBytes) != cacheEntry::hashBytes(entry.constData(), std::size_t(hashedBytes)))
        return std::nullopt;
    try {
        return parseMessagePack(
            std::string_view(entry.constData() + kHeadBytes, std::size_t(hashedBytes - kHeadBytes)));
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

} // namespace

QString CompanionManifestCache::entryFile(const QString& manifestFile) const
{
    const std::uint64_t name = cacheEntry::hashBytes(manifestFile.toUtf8());
    return m_folder + QLatin1Char('/') + QString::number(name, 16).rightJustified(16, QLatin1Char('0')) +
           QStringLiteral(".msgpack");
}

Json CompanionManifestCache::document(const QString& manifestFile, const QByteArray& text) const
{
    if (m_folder.isEmpty())
        return parseJson(text);
    const QString file = entryFile(manifestFile);
    if (std::optional<Json> kept = keptDocument(file, text))
        return std::move(*kept);
    Json parsed = parseJson(text);
    QSaveFile save(file);
    if (!QDir().mkpath(m_folder) || !save.open(QIODevice::WriteOnly) ||
        save.write(entryFor(text, parsed)) < 0 || !save.commit())
        qCDebug(lcPacks).noquote() << "could not keep the parsed manifest of" << manifestFile << "in" << file;
    return parsed;
}

} // namespace plumora

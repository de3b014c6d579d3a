#include "PlumoraApp/Rendering/Scene/SemanticCatalogCache.h"

#include "PlumoraAppSupport/CacheEntryHash.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cstdint>
#include <cstring>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcSemanticCatalogCache, "com.plumora.app.rendering.catalogcache")

constexpr char kCatalogMagic[8] = {'F', 'W', 'C', 'A', 'T', '0', '0', '1'};
constexpr qsizetype kHeaderSize = sizeof kCatalogMagic + sizeof(std::uint64_t);
constexpr qsizetype kTrailerSize = sizeof(std::uint64_t);
// Far above any pack's catalog; a larger file is not read at all.
constexpr qint64 kLargestEntry = 16 * 1024 * 1024;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// Read back on the machine that wrote it, so native byte order is fine for the words.
std::uint64_t wordAt(const QByteArray& bytes, qsizetype at)
{
    std::uint64_t value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

void appendWord(QByteArray& bytes, std::uint64_t value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray encodedCatalog(const NativeSpineSemanticCatalog& catalog)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << quint32(catalog.entries.size());
    for (const NativeSpineSemanticEntry& entry : catalog.entries)
        out << entry.animationName << entry.roles << entry.sources;
    out << catalog.unmappedAnimationNames;
    return payload;
}

std::optional<NativeSpineSemanticCatalog> decodedCatalog(const QByteArray& payload)
{
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    quint32 count = 0;
    in >> count;
    NativeSpineSemanticCatalog catalog;
    // Each entry takes at least its three lengths, so a count the payload cannot hold is refused
    // before anything is made for it.
    if (in.status() != QDataStream::Ok || qsizetype(count) > payload.size() / 12)
        return std::nullopt;
    catalog.entries.reserve(count);
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        NativeSpineSemanticEntry entry;
        in >> entry.animationName >> entry.roles >> entry.sources;
        catalog.entries.push_back(std::move(entry));
    }
    in >> catalog.unmappedAnimationNames;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return catalog;
}

std::optional<NativeSpineSemanticCatalog> readCatalogEntry(const QString& entryPath, std::uint64_t inputsHash)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestEntry)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < kHeaderSize + kTrailerSize ||
        std::memcmp(bytes.constData(), kCatalogMagic, sizeof kCatalogMagic) != 0 ||
        wordAt(bytes, sizeof kCatalogMagic) != inputsHash)
        return std::nullopt;
    const qsizetype hashed = bytes.size() - kTrailerSize;
    if (wordAt(bytes, hashed) != cacheEntry::hashBytes(bytes.constData(), std::size_t(hashed)))
        return std::nullopt;
    return decodedCatalog(bytes.mid(kHeaderSize, hashed - kHeaderSize));
}

void writeCatalogEntry(const QString& folder, const QString& entryPath, std::uint64_t inputsHash,
                       const NativeSpineSemanticCatalog& catalog)
{
    if (!QDir().mkpath(folder)) {
        qCWarning(lcSemanticCatalogCache, "The cache folder cannot be made");
        return;
    }
    QByteArray bytes(kCatalogMagic, sizeof kCatalogMagic);
    appendWord(bytes, inputsHash);
    bytes.append(encodedCatalog(catalog));
    appendWord(bytes, cacheEntry::hashBytes(bytes));

    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qCWarning(lcSemanticCatalogCache, "The semantic catalog could not be kept: %s",
                  qUtf8Printable(file.errorString()));
}

} // namespace

SemanticCatalogCache::SemanticCatalogCache(QString folder) : m_folder(std::move(folder)) {}

QString SemanticCatalogCache::entryPath(const QString& packFolder) const
{
    const QByteArray name = QFileInfo(packFolder).absoluteFilePath().toUtf8();
    return m_folder + u'/' + QString::number(cacheEntry::hashBytes(name), 16) + QStringLiteral(".catalog");
}

NativeSpineSemanticCatalog SemanticCatalogCache::catalog(const QString& packFolder,
                                                         const QList<QByteArray>& inputs,
                                                         const Build& build) const
{
    const std::uint64_t inputsHash =
        cacheEntry::hashInputs(QFileInfo(packFolder).absoluteFilePath().toUtf8(), inputs);
    const QString entry = entryPath(packFolder);
    if (std::optional<NativeSpineSemanticCatalog> kept = readCatalogEntry(entry, inputsHash))
        return std::move(*kept);
    NativeSpineSemanticCatalog built = build();
    writeCatalogEntry(m_folder, entry, inputsHash, built);
    return built;
}

} // namespace plumora

#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"

#include "PlumoraAppSupport/CacheEntryHash.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cstdint>
#include <cstring>
#include <optional>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcDecodedImageCache, "com.plumora.app.rendering.imagecache")

constexpr char kMagic[8] = {'F', 'W', 'P', 'I', 'X', '0', '0', '2'};

// Fixed-size and read back on the machine that wrote it, so native byte order is fine.
struct EntryHeader
{
    char magic[8];
    std::uint64_t sourceSize;
    std::int64_t sourceModifiedMs;
    std::uint64_t sourceHash;
    std::uint64_t pathHash;
    std::int32_t width;
    std::int32_t height;
    std::int32_t format;
    std::int32_t bytesPerLine;
    std::int32_t srgb;
    std::int32_t reserved;
    std::uint64_t pixelsHash;
};

struct Source
{
    QByteArray bytes;
    std::uint64_t size = 0;
    std::int64_t modifiedMs = 0;
    std::uint64_t hash = 0;
    std::uint64_t pathHash = 0;
};

std::optional<Source> readSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Source source;
    source.bytes = file.readAll();
    source.size = std::uint64_t(source.bytes.size());
    source.modifiedMs = QFileInfo(file).lastModified().toMSecsSinceEpoch();
    source.hash = cacheEntry::hashBytes(source.bytes);
    source.pathHash = cacheEntry::hashBytes(QFileInfo(path).absoluteFilePath().toUtf8());
    return source;
}

bool isCachedColourSpace(const QImage& image)
{
    return !image.colorSpace().isValid() || image.colorSpace() == QColorSpace(QColorSpace::SRgb);
}

// A picture made from a file is named by the file and the variant, so the entry of one never
// passes for the entry of another, nor for the decoded picture.
QByteArray entryName(const QString& path, QStringView variant)
{
    QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
    if (!variant.isEmpty())
        name += '\n' + variant.toUtf8();
    return name;
}

std::optional<QImage> readEntry(const QString& entryPath, const Source& source)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    EntryHeader header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.sourceSize != source.size ||
        header.sourceModifiedMs != source.modifiedMs || header.sourceHash != source.hash ||
        header.pathHash != source.pathHash)
        return std::nullopt;
    if (header.width <= 0 || header.height <= 0 || header.format <= QImage::Format_Invalid ||
        header.format >= QImage::NImageFormats)
        return std::nullopt;
    QImage image(header.width, header.height, QImage::Format(header.format));
    if (image.isNull() || image.bytesPerLine() != header.bytesPerLine)
        return std::nullopt;
    const qint64 pixelBytes = qint64(image.sizeInBytes());
    if (file.size() != qint64(sizeof header) + pixelBytes)
        return std::nullopt;
    if (file.read(reinterpret_cast<char*>(image.bits()), pixelBytes) != pixelBytes)
        return std::nullopt;
    if (cacheEntry::hashBytes(reinterpret_cast<const char*>(image.constBits()), std::size_t(pixelBytes)) !=
        header.pixelsHash)
        return std::nullopt;
    if (header.srgb != 0)
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

void writeEntry(const QString& folder, const QString& entryPath, const Source& source, const QImage& image)
{
    if (!QDir().mkpath(folder)) {
        qCWarning(lcDecodedImageCache, "The cache folder cannot be made");
        return;
    }
    EntryHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.sourceSize = source.size;
    header.sourceModifiedMs = source.modifiedMs;
    header.sourceHash = source.hash;
    header.pathHash = source.pathHash;
    header.width = image.width();
    header.height = image.height();
    header.format = image.format();
    header.bytesPerLine = std::int32_t(image.bytesPerLine());
    header.srgb = image.colorSpace().isValid() ? 1 : 0;
    header.pixelsHash = cacheEntry::hashBytes(reinterpret_cast<const char*>(image.constBits()),
                                              std::size_t(image.sizeInBytes()));

    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(&header), sizeof header) != qint64(sizeof header) ||
        file.write(reinterpret_cast<const char*>(image.constBits()), qint64(image.sizeInBytes())) !=
            qint64(image.sizeInBytes()) ||
        !file.commit())
        qCWarning(lcDecodedImageCache, "A decoded picture could not be kept: %s",
                  qUtf8Printable(file.errorString()));
}

// The kept picture of `source` when its entry is sound, else the picture decoded from the very
// bytes the entry names, kept for the next time.
QImage decodedPicture(const QString& folder, const QString& entry, const Source& source)
{
    if (std::optional<QImage> cached = readEntry(entry, source))
        return std::move(*cached);
    QImage decoded = QImage::fromData(source.bytes);
    // A format the cache cannot hold exactly is decoded each time, as without a cache.
    if (decoded.isNull() || !isCachedColourSpace(decoded) || decoded.devicePixelRatio() != 1.0)
        return decoded;
    writeEntry(folder, entry, source, decoded);
    return decoded;
}

} // namespace

DecodedImageCache::DecodedImageCache(QString folder) : m_folder(std::move(folder)) {}

DecodedImageCache DecodedImageCache::inCaches(const QString& caches)
{
    return DecodedImageCache(caches + QStringLiteral("/decoded-images"));
}

QString DecodedImageCache::entryPath(const QString& path) const
{
    return entryPath(path, {});
}

QString DecodedImageCache::entryPath(const QString& path, QStringView variant) const
{
    const QByteArray name = entryName(path, variant);
    return m_folder + u'/' + QString::number(cacheEntry::hashBytes(name), 16) + QStringLiteral(".pixels");
}

QImage DecodedImageCache::loadMade(const QString& path, QStringView variant,
                                   const std::function<QImage(const QImage&)>& make) const
{
    const std::optional<Source> source = readSource(path);
    if (!source)
        return {};
    Source madeFrom = *source;
    madeFrom.pathHash = cacheEntry::hashBytes(entryName(path, variant));
    const QString entry = entryPath(path, variant);
    if (std::optional<QImage> cached = readEntry(entry, madeFrom))
        return std::move(*cached);

    // Made from the very bytes the entry will name; the decoded picture is kept as a load keeps
    // it, for the readers of the picture itself.
    const QImage decoded = decodedPicture(m_folder, entryPath(path), *source);
    if (decoded.isNull())
        return decoded;
    QImage made = make(decoded);
    if (!made.isNull() && isCachedColourSpace(made) && made.devicePixelRatio() == 1.0)
        writeEntry(m_folder, entry, madeFrom, made);
    return made;
}

QImage DecodedImageCache::load(const QString& path) const
{
    const std::optional<Source> source = readSource(path);
    if (!source)
        return {};
    return decodedPicture(m_folder, entryPath(path), *source);
}

} // namespace plumora

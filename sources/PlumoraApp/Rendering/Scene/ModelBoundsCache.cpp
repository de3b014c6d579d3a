#include "PlumoraApp/Rendering/Scene/ModelBoundsCache.h"

#include "PlumoraAppSupport/CacheEntryHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcModelBoundsCache, "com.plumora.app.rendering.boundscache")

constexpr char kBoundsMagic[8] = {'F', 'W', 'B', 'N', 'D', '0', '0', '2'};

// Fixed-size and read back on the machine that wrote it, so native byte order is fine.
struct BoundsEntry
{
    char magic[8];
    std::uint64_t inputsHash;
    double x;
    double y;
    double width;
    double height;
    std::uint64_t entryHash; // of every field above
};

std::uint64_t entryHashOf(const BoundsEntry& entry)
{
    return cacheEntry::hashBytes(reinterpret_cast<const char*>(&entry), offsetof(BoundsEntry, entryHash));
}

bool isSoundRect(double x, double y, double width, double height)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
           width >= 0 && height >= 0;
}

std::optional<QRectF> readBoundsEntry(const QString& entryPath, std::uint64_t inputsHash)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() != qint64(sizeof(BoundsEntry)))
        return std::nullopt;
    BoundsEntry entry;
    if (file.read(reinterpret_cast<char*>(&entry), sizeof entry) != qint64(sizeof entry))
        return std::nullopt;
    if (std::memcmp(entry.magic, kBoundsMagic, sizeof kBoundsMagic) != 0 || entry.inputsHash != inputsHash ||
        entry.entryHash != entryHashOf(entry) || !isSoundRect(entry.x, entry.y, entry.width, entry.height))
        return std::nullopt;
    return QRectF(entry.x, entry.y, entry.width, entry.height);
}

void writeBoundsEntry(const QString& folder, const QString& entryPath, std::uint64_t inputsHash,
                      const QRectF& bounds)
{
    if (!QDir().mkpath(folder)) {
        qCWarning(lcModelBoundsCache, "The cache folder cannot be made");
        return;
    }
    BoundsEntry entry{};
    std::memcpy(entry.magic, kBoundsMagic, sizeof kBoundsMagic);
    entry.inputsHash = inputsHash;
    entry.x = bounds.x();
    entry.y = bounds.y();
    entry.width = bounds.width();
    entry.height = bounds.height();
    entry.entryHash = entryHashOf(entry);

    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(&entry), sizeof entry) != qint64(sizeof entry) ||
        !file.commit())
        qCWarning(lcModelBoundsCache, "The model bounds could not be kept: %s",
                  qUtf8Printable(file.errorString()));
}

} // namespace

ModelBoundsCache::ModelBoundsCache(QString folder) : m_folder(std::move(folder)) {}

QString ModelBoundsCache::entryPath(const QString& atlasPath) const
{
    const QByteArray name = QFileInfo(atlasPath).absoluteFilePath().toUtf8();
    return m_folder + u'/' + QString::number(cacheEntry::hashBytes(name), 16) + QStringLiteral(".bounds");
}

std::optional<QRectF> ModelBoundsCache::bounds(const QString& atlasPath, const QList<QByteArray>& inputs,
                                               const Compute& compute) const
{
    const std::uint64_t inputsHash =
        cacheEntry::hashInputs(QFileInfo(atlasPath).absoluteFilePath().toUtf8(), inputs);
    const QString entry = entryPath(atlasPath);
    if (std::optional<QRectF> cached = readBoundsEntry(entry, inputsHash))
        return cached;
    const std::optional<QRectF> computed = compute();
    if (computed && isSoundRect(computed->x(), computed->y(), computed->width(), computed->height()))
        writeBoundsEntry(m_folder, entry, inputsHash, *computed);
    return computed;
}

} // namespace plumora

#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <optional>

namespace plumora {

class CompanionPack;

// The pictures of accessory colour variations, "accessory-icons/<accessory>--<variation>.png" in
// a pack's folder, found only through the pack's own file resolution: an ID that would name a
// file outside the icons folder (drop-in packs and friends' gifts write these IDs) finds
// nothing. One process-wide cache serves the inventory's tiles and cards and the gifts' reveal.
// Main thread.
class AccessoryThumbnailCache
{
public:
    static constexpr qsizetype sharedByteBudget = 32 * 1024 * 1024;

    // The process's cache, made at first use with the shared budget.
    static AccessoryThumbnailCache& shared();

    // Decoded pictures are kept within `byteBudget`.
    explicit AccessoryThumbnailCache(qsizetype byteBudget = sharedByteBudget);

    // The decoded picture; none for a missing or unreadable file. A miss is not remembered, so
    // it is looked for again next time; a cached picture is not reloaded when its file changes.
    std::optional<QImage> thumbnail(const CompanionPack& pack, const QString& accessoryID,
                                    const QString& variationID);
    // The file behind a thumbnail, on the same terms, looked for now.
    static std::optional<QString> thumbnailFile(const CompanionPack& pack, const QString& accessoryID,
                                                const QString& variationID);
    // The file behind a thumbnail for a view that decodes it itself and asks on every frame:
    // found files and misses are both kept for the life of the cache, so a missing icon touches
    // the disk once (one added later is found after a restart).
    std::optional<QString> rememberedFile(const CompanionPack& pack, const QString& accessoryID,
                                          const QString& variationID);

    qsizetype cachedBytes() const { return m_images.totalCost(); }
    // How many times rememberedFile asked the disk.
    int fileLookups() const { return m_fileLookups; }

private:
    QCache<QString, QImage> m_images;
    QHash<QString, QString> m_foundFiles;
    QSet<QString> m_missingFiles;
    int m_fileLookups = 0;
};

} // namespace plumora

#pragma once

#include <QCache>
#include <QImage>
#include <QString>

#include <optional>

namespace plumora {

class CompanionPack;

// The decoded thumbnails of accessory colour variations, "accessory-icons/<accessory>--<variation>.png"
// in a pack's folder, kept within a byte budget. A file that is missing or does not decode is not
// remembered, so it is looked for again next time; a cached picture is not reloaded when its
// file changes. Main thread.
class AccessoryThumbnailCache
{
public:
    static constexpr qsizetype defaultByteBudget = 16 * 1024 * 1024;

    explicit AccessoryThumbnailCache(qsizetype byteBudget = defaultByteBudget);

    // None for a missing or unreadable file, and for IDs that would name a file outside the
    // icons folder (drop-in packs write these IDs).
    std::optional<QImage> thumbnail(const CompanionPack& pack, const QString& accessoryID,
                                    const QString& variationID);
    // The file behind a thumbnail, on the same terms.
    static std::optional<QString> thumbnailFile(const CompanionPack& pack, const QString& accessoryID,
                                                const QString& variationID);

    qsizetype cachedBytes() const { return m_images.totalCost(); }

private:
    QCache<QString, QImage> m_images;
};

} // namespace plumora

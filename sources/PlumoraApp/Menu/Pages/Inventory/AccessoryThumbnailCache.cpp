#include "PlumoraApp/Menu/Pages/Inventory/AccessoryThumbnailCache.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QFileInfo>

#include <algorithm>

namespace plumora {

namespace {

bool isPlainName(const QString& id)
{
    return !id.isEmpty() && !id.contains(u'/') && !id.contains(u'\\') && !id.contains(QChar(0)) &&
           id != u".." && id != u".";
}

} // namespace

AccessoryThumbnailCache::AccessoryThumbnailCache(qsizetype byteBudget) : m_images(byteBudget) {}

std::optional<QString> AccessoryThumbnailCache::thumbnailFile(const CompanionPack& pack,
                                                              const QString& accessoryID,
                                                              const QString& variationID)
{
    if (!isPlainName(accessoryID) || !isPlainName(variationID))
        return std::nullopt;
    const auto file = pack.resolveFile(QStringLiteral("accessory-icons/") + accessoryID +
                                       QStringLiteral("--") + variationID + QStringLiteral(".png"));
    if (!file || !QFileInfo(*file).isFile())
        return std::nullopt;
    return file;
}

std::optional<QImage> AccessoryThumbnailCache::thumbnail(const CompanionPack& pack,
                                                         const QString& accessoryID,
                                                         const QString& variationID)
{
    // The pack's folder leads the key: two packs may share accessory and variation IDs.
    const QString key =
        pack.rootURL().toLocalFile() + u'/' + accessoryID + QStringLiteral("--") + variationID;
    if (const QImage* cached = m_images.object(key))
        return *cached;
    const auto file = thumbnailFile(pack, accessoryID, variationID);
    if (!file)
        return std::nullopt;
    QImage image(*file);
    if (image.isNull())
        return std::nullopt;
    const auto cost = std::max<qsizetype>(1, image.sizeInBytes());
    // A picture larger than the whole budget is shown but not kept (QCache drops it).
    m_images.insert(key, new QImage(image), cost);
    return image;
}

} // namespace plumora

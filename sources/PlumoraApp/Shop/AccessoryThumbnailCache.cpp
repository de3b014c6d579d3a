#include "PlumoraApp/Shop/AccessoryThumbnailCache.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QFileInfo>

#include <algorithm>

namespace plumora {

namespace {

bool isPlainName(const QString& id)
{
    return !id.isEmpty() && !id.contains(u'/') && !id.contains(u'\\') && !id.contains(QChar(0)) &&
           id != u"." && !id.contains(QStringLiteral(".."));
}

// The pack's folder leads the key: two packs may share accessory and variation IDs.
QString keyOf(const CompanionPack& pack, const QString& accessoryID, const QString& variationID)
{
    return pack.rootURL().toLocalFile() + u'/' + accessoryID + QStringLiteral("--") + variationID;
}

} // namespace

AccessoryThumbnailCache& AccessoryThumbnailCache::shared()
{
    static AccessoryThumbnailCache instance;
    return instance;
}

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
    const QString key = keyOf(pack, accessoryID, variationID);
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

std::optional<QString> AccessoryThumbnailCache::rememberedFile(const CompanionPack& pack,
                                                               const QString& accessoryID,
                                                               const QString& variationID)
{
    const QString key = keyOf(pack, accessoryID, variationID);
    if (const auto hit = m_foundFiles.constFind(key); hit != m_foundFiles.cend())
        return *hit;
    if (m_missingFiles.contains(key))
        return std::nullopt;
    if (!isPlainName(accessoryID) || !isPlainName(variationID)) {
        m_missingFiles.insert(key);
        return std::nullopt;
    }
    ++m_fileLookups;
    const std::optional<QString> file = thumbnailFile(pack, accessoryID, variationID);
    if (!file) {
        m_missingFiles.insert(key);
        return std::nullopt;
    }
    m_foundFiles.insert(key, *file);
    return file;
}

} // namespace plumora

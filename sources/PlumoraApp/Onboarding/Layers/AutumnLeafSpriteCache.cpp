#include "PlumoraApp/Onboarding/Layers/AutumnLeafSpriteCache.h"

#include "PlumoraApp/Onboarding/Values/OnboardingAutumnLeafGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>

namespace plumora::AutumnLeafSpriteCache {

std::optional<QUrl> image(const std::optional<QString>& packRoot)
{
    if (!packRoot || packRoot->isEmpty())
        return std::nullopt;
    static QHash<QString, QUrl> cache;
    const QString key = *packRoot + QStringLiteral("/autumn_leaf--orange");
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QString path = QDir(*packRoot).filePath(
        QString::fromLatin1(OnboardingAutumnLeafGeometry::spriteFolder) + QLatin1Char('/') +
        QString::fromLatin1(OnboardingAutumnLeafGeometry::spriteFileName));
    if (!QFileInfo(path).isFile() || QImage(path).isNull())
        return std::nullopt;
    const QUrl url = QUrl::fromLocalFile(path);
    cache.insert(key, url);
    return url;
}

} // namespace plumora::AutumnLeafSpriteCache

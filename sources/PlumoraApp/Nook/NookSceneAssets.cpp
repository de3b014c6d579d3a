#include "PlumoraApp/Nook/NookSceneAssets.h"

#include <QMutexLocker>
#include <QQmlEngine>

namespace plumora {

namespace {

// A nested folder of the bundle: every part a plain name, so a folder never leaves the bundle.
std::optional<ResourceBundle> subfolder(const ResourceBundle& bundle, const QString& subdirectory)
{
    const QStringList parts = subdirectory.split(u'/');
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'\\'))
            return std::nullopt;
    return ResourceBundle(bundle.folder() + u'/' + subdirectory);
}

} // namespace

NookSceneAssets::NookSceneAssets(ResourceBundle bundle) : m_bundle(std::move(bundle)) {}

QString NookSceneAssets::key(const QString& name, const QString& subdirectory)
{
    return subdirectory + u'/' + name;
}

std::optional<QImage> NookSceneAssets::image(const QString& name, const QString& subdirectory)
{
    const QString cacheKey = key(name, subdirectory);
    if (const auto cached = m_cache.constFind(cacheKey); cached != m_cache.constEnd())
        return *cached;
    if (m_misses.contains(cacheKey))
        return std::nullopt;
    std::optional<QString> path;
    if (const std::optional<ResourceBundle> folder = subfolder(m_bundle, subdirectory))
        path = folder->filePath(name, QStringLiteral("png"));
    if (!path)
        path = m_bundle.filePath(name, QStringLiteral("png"));
    if (path) {
        ++m_fileReads;
        QImage picture(*path, "PNG");
        if (!picture.isNull()) {
            m_cache.insert(cacheKey, picture);
            return picture;
        }
    }
    m_misses.insert(cacheKey);
    return std::nullopt;
}

NookSceneImageProvider::NookSceneImageProvider(ResourceBundle bundle)
    : QQuickImageProvider(QQuickImageProvider::Image), m_assets(std::move(bundle))
{
}

QImage NookSceneImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype slash = id.lastIndexOf(u'/');
    const QString subdirectory = slash < 0 ? QString() : id.left(slash);
    const QString name = id.mid(slash + 1);
    QImage picture;
    {
        QMutexLocker lock(&m_mutex);
        picture = m_assets.image(name, subdirectory).value_or(QImage());
    }
    if (size)
        *size = picture.size();
    // Nook art is pixel art: it is scaled without smoothing, keeping its aspect ratio.
    if (!picture.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        picture = picture.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    return picture;
}

NookSceneImageSource::NookSceneImageSource(QObject* parent) : QObject(parent) {}

NookSceneImageSource* NookSceneImageSource::create(QQmlEngine* engine, QJSEngine*)
{
    const QString provider = QString::fromLatin1(NookSceneImageProvider::providerName);
    if (!engine->imageProvider(provider))
        engine->addImageProvider(provider, new NookSceneImageProvider(PlumoraAppResourceBundle::bundle()));
    return new NookSceneImageSource(nullptr);
}

QUrl NookSceneImageSource::source(const QString& name, const QString& subdirectory)
{
    if (name.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QString::fromLatin1(NookSceneImageProvider::providerName));
    url.setPath(u'/' + NookSceneAssets::key(name, subdirectory));
    return url;
}

} // namespace plumora

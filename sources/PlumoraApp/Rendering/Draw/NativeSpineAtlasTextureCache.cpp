#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <QQuickWindow>
#include <QSGTexture>

namespace plumora {

NativeSpineAtlasTextureCache::NativeSpineAtlasTextureCache(QList<QImage> pageImages, bool premultipliedAlpha)
    : m_pageImages(std::move(pageImages)), m_premultipliedAlpha(premultipliedAlpha)
{
}

NativeSpineAtlasTextureCache::~NativeSpineAtlasTextureCache()
{
    // Textures belong to their window's render thread: let that thread delete them.
    for (auto& [window, textures] : m_texturesByWindow) {
        for (QSGTexture* texture : textures)
            texture->deleteLater();
    }
}

QList<QImage> NativeSpineAtlasTextureCache::premultipliedPages()
{
    std::lock_guard guard(m_lock);
    if (!m_premultipliedPages) {
        QList<QImage> pages;
        pages.reserve(m_pageImages.size());
        for (const QImage& image : m_pageImages)
            pages.append(nativeSpinePremultipliedPage(image, m_premultipliedAlpha));
        m_premultipliedPages = std::move(pages);
    }
    return *m_premultipliedPages;
}

std::optional<QList<QSGTexture*>> NativeSpineAtlasTextureCache::textures(QQuickWindow* window)
{
    if (!window)
        return std::nullopt;
    const QList<QImage> pages = premultipliedPages();
    std::lock_guard guard(m_lock);
    if (auto found = m_texturesByWindow.find(window); found != m_texturesByWindow.end())
        return found->second;

    QList<QSGTexture*> made;
    for (const QImage& page : pages) {
        QSGTexture* texture =
            page.isNull() ? nullptr
                          : window->createTextureFromImage(page, QQuickWindow::TextureHasAlphaChannel);
        if (!texture) {
            qDeleteAll(made);
            return std::nullopt;
        }
        texture->setFiltering(QSGTexture::Linear);
        texture->setHorizontalWrapMode(QSGTexture::ClampToEdge);
        texture->setVerticalWrapMode(QSGTexture::ClampToEdge);
        made.append(texture);
    }
    m_texturesByWindow.emplace(window, made);
    // Emitted on the render thread when the window's graphics resources go (the window closes
    // or loses its context); the textures die with them.
    QObject::connect(
        window, &QQuickWindow::sceneGraphInvalidated, &m_connections,
        [this, window] { dropTextures(window); }, Qt::DirectConnection);
    QObject::connect(
        window, &QObject::destroyed, &m_connections, [this, window] { dropTextures(window); },
        Qt::DirectConnection);
    return made;
}

void NativeSpineAtlasTextureCache::dropTextures(QQuickWindow* window)
{
    std::lock_guard guard(m_lock);
    auto found = m_texturesByWindow.find(window);
    if (found == m_texturesByWindow.end())
        return;
    qDeleteAll(found->second);
    m_texturesByWindow.erase(found);
    QObject::disconnect(window, nullptr, &m_connections, nullptr);
}

void NativeSpineAtlasTextureCache::prewarm()
{
    premultipliedPages();
}

} // namespace plumora

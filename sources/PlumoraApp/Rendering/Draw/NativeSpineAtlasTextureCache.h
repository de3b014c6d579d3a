#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QQuickWindow;
class QSGTexture;

namespace plumora {

// A skeleton's atlas pages, made ready for drawing once and shared by every scene of that
// skeleton: premultiplied images for the processor, and scene-graph textures per window (each
// window's scene graph has its own graphics context, as each Metal device had its own textures).
// Pages of a premultiplied atlas are relabelled, not multiplied again.
class NativeSpineAtlasTextureCache
{
public:
    // `pageImages` in atlas page order, as decoded from the page files.
    NativeSpineAtlasTextureCache(QList<QImage> pageImages, bool premultipliedAlpha);
    ~NativeSpineAtlasTextureCache();
    NativeSpineAtlasTextureCache(const NativeSpineAtlasTextureCache&) = delete;
    NativeSpineAtlasTextureCache& operator=(const NativeSpineAtlasTextureCache&) = delete;

    const QList<QImage>& pageImages() const { return m_pageImages; }
    // Whether the atlas pages (and the runtime's vertex colours) are premultiplied.
    bool premultipliedAlpha() const { return m_premultipliedAlpha; }

    // The pages as premultiplied ARGB32 images, converted on first use. Any thread.
    QList<QImage> premultipliedPages();

    // The page textures for `window`, one per page in page order, made on the first call for
    // that window and shared afterwards. Call on the window's render thread (from
    // updatePaintNode). None when a page cannot be made: nothing is kept, and the next call
    // tries every page again. The textures live until the window's scene graph goes away or
    // this cache does.
    std::optional<QList<QSGTexture*>> textures(QQuickWindow* window);

    // Converts the pages ahead of the first frame.
    void prewarm();

private:
    void dropTextures(QQuickWindow* window);

    const QList<QImage> m_pageImages;
    const bool m_premultipliedAlpha;
    std::mutex m_lock;
    std::optional<QList<QImage>> m_premultipliedPages;
    std::map<QQuickWindow*, QList<QSGTexture*>> m_texturesByWindow;
    // Receives the windows' scene-graph signals; gone with the cache, so are its connections.
    QObject m_connections;
};

} // namespace plumora

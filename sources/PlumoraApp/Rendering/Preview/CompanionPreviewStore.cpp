#include "PlumoraApp/Rendering/Preview/CompanionPreviewStore.h"

#include <QHashFunctions>

#include <algorithm>

namespace plumora {

CompanionPreviewStore::CompanionPreviewStore(NativeSpineSemanticCatalogBuilder semantics)
    : m_renderer(
          [semantics = std::move(semantics)](const CompanionPack& pack, const CompanionPreviewStyle& style) {
              return CompanionPreviewRenderer::render(pack, style, semantics);
          }),
      m_borrowingRenderer([](const CompanionPack& pack, const CompanionPreviewStyle& style,
                             const NativeSpineSharedSkeleton& skeleton) {
          return CompanionPreviewRenderer::render(pack, style, skeleton);
      })
{
}

CompanionPreviewStore::CompanionPreviewStore(Renderer renderer, BorrowingRenderer borrowingRenderer)
    : m_renderer(std::move(renderer)), m_borrowingRenderer(std::move(borrowingRenderer))
{
}

CompanionPreviewStore::~CompanionPreviewStore()
{
    m_worker.drain();
}

size_t CompanionPreviewStore::CacheKeyHash::operator()(const CacheKey& key) const
{
    return qHashMulti(0, key.packID, key.version, key.rootPath, key.style);
}

CompanionPreviewStore::CacheKey CompanionPreviewStore::cacheKey(const CompanionPack& pack,
                                                                const CompanionPreviewStyle& style)
{
    return {pack.id(), pack.version(), pack.rootURL().toLocalFile(), style};
}

QCoro::Task<CompanionPreviewSnapshot>
CompanionPreviewStore::image(std::optional<CompanionPack> pack, CompanionPreviewStyle style,
                             std::shared_ptr<const NativeSpineSharedSkeleton> borrowed)
{
    // Not a coroutine itself: GCC 12 destroys a lambda temporary twice inside co_await.
    return m_worker.run(
        [this, pack = std::move(pack), style, borrowed = std::move(borrowed)]() -> CompanionPreviewSnapshot {
            if (!pack)
                return {};
            return snapshotOnWorker(*pack, style, borrowed.get());
        });
}

QCoro::Task<void> CompanionPreviewStore::warm(std::vector<CompanionPack> packs, CompanionPreviewStyle style,
                                              Cancellation cancellation)
{
    return m_worker.run([this, packs = std::move(packs), style, cancellation] {
        for (const CompanionPack& pack : packs) {
            if (cancellation && cancellation->load())
                return;
            snapshotOnWorker(pack, style);
        }
    });
}

std::vector<CompanionPreviewStore::CachedEntry> CompanionPreviewStore::cachedEntries()
{
    return m_worker.runAndWait([this] { return m_cachedSnapshotOrder; });
}

CompanionPreviewSnapshot CompanionPreviewStore::snapshotOnWorker(const CompanionPack& pack,
                                                                 const CompanionPreviewStyle& style,
                                                                 const NativeSpineSharedSkeleton* borrowed)
{
    const CacheKey key = cacheKey(pack, style);
    if (const auto cached = m_cachedSnapshots.find(key); cached != m_cachedSnapshots.end()) {
        touchCachedSnapshot(key);
        return cached->second;
    }
    CompanionPreviewSnapshot snapshot = borrowed && m_borrowingRenderer
                                            ? m_borrowingRenderer(pack, style, *borrowed)
                                            : m_renderer(pack, style);
    cache(snapshot, key);
    return snapshot;
}

void CompanionPreviewStore::cache(CompanionPreviewSnapshot snapshot, const CacheKey& key)
{
    m_cachedSnapshots.insert_or_assign(key, std::move(snapshot));
    touchCachedSnapshot(key);
    while (m_cachedSnapshotOrder.size() > capacity) {
        m_cachedSnapshots.erase(m_cachedSnapshotOrder.front());
        m_cachedSnapshotOrder.erase(m_cachedSnapshotOrder.begin());
    }
}

void CompanionPreviewStore::touchCachedSnapshot(const CacheKey& key)
{
    std::erase(m_cachedSnapshotOrder, key);
    m_cachedSnapshotOrder.push_back(key);
}

} // namespace plumora

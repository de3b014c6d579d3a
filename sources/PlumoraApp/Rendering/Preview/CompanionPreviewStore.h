#pragma once

#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"
#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plumora {

class NativeSpineSharedSkeleton;

// Still pictures of companions for menus, cards and fallback surfaces, cached per pack (id,
// version, folder) and style: at most 32, the least recently used evicted first. Every operation
// runs on the store's own serial worker, one at a time and in order, so a long warm-up delays
// later requests; the scene loads and poses inside hold the runtime gate. Results resume the
// awaiting coroutine on its own thread, so callers can show them directly.
class CompanionPreviewStore
{
public:
    static constexpr std::size_t capacity = 32;

    // Makes one picture (CompanionPreviewRenderer::render in the program); runs on the worker.
    using Renderer = std::function<CompanionPreviewSnapshot(const CompanionPack& pack,
                                                            const CompanionPreviewStyle& style)>;
    // Makes one picture from a skeleton already loaded for the pack; runs on the worker.
    using BorrowingRenderer =
        std::function<CompanionPreviewSnapshot(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                               const NativeSpineSharedSkeleton& skeleton)>;
    // Set to stop a warm-up before its next pack.
    using Cancellation = std::shared_ptr<std::atomic_bool>;

    // Renders with CompanionPreviewRenderer and `semantics`, the live scenes' catalog builder.
    explicit CompanionPreviewStore(NativeSpineSemanticCatalogBuilder semantics = {});
    explicit CompanionPreviewStore(Renderer renderer, BorrowingRenderer borrowingRenderer = {});
    ~CompanionPreviewStore();
    CompanionPreviewStore(const CompanionPreviewStore&) = delete;
    CompanionPreviewStore& operator=(const CompanionPreviewStore&) = delete;

    // No pack gives `unavailable` and caches nothing. Any other result, `unavailable` included,
    // is cached and answered from the cache next time. `borrowed`, the pack's skeleton already
    // loaded for the live figures, spares loading the pack again (a store without a borrowing
    // renderer ignores it).
    QCoro::Task<CompanionPreviewSnapshot>
    image(std::optional<CompanionPack> pack, CompanionPreviewStyle style,
          std::shared_ptr<const NativeSpineSharedSkeleton> borrowed = nullptr);

    // Fills the cache ahead of display, in list order; checks `cancellation` before every pack,
    // so a cancelled warm-up keeps what it already cached.
    QCoro::Task<void> warm(std::vector<CompanionPack> packs, CompanionPreviewStyle style,
                           Cancellation cancellation = {});

    // The cached entries' pack folders and styles, least recently used first (tests,
    // diagnostics). Waits for the work already submitted.
    struct CachedEntry
    {
        QString packID;
        QString version;
        QString rootPath;
        CompanionPreviewStyle style;

        friend bool operator==(const CachedEntry&, const CachedEntry&) = default;
    };
    std::vector<CachedEntry> cachedEntries();

private:
    using CacheKey = CachedEntry;
    struct CacheKeyHash
    {
        size_t operator()(const CacheKey& key) const;
    };

    static CacheKey cacheKey(const CompanionPack& pack, const CompanionPreviewStyle& style);
    // Worker only, from here on.
    CompanionPreviewSnapshot snapshotOnWorker(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                              const NativeSpineSharedSkeleton* borrowed = nullptr);
    void cache(CompanionPreviewSnapshot snapshot, const CacheKey& key);
    void touchCachedSnapshot(const CacheKey& key);

    Renderer m_renderer;
    // Poses a borrowed skeleton; without one a borrowed skeleton is ignored.
    BorrowingRenderer m_borrowingRenderer;
    std::unordered_map<CacheKey, CompanionPreviewSnapshot, CacheKeyHash> m_cachedSnapshots;
    std::vector<CacheKey> m_cachedSnapshotOrder; // least recently used first
    // Last: destroyed first, so work still queued finishes before the cache goes.
    SerialWorker m_worker{"plumora-previews"};
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"
#include "PlumoraApp/Rendering/Scene/ModelBoundsCache.h"
#include "PlumoraApp/Rendering/Scene/SemanticCatalogCache.h"
#include "PlumoraApp/Rendering/Scene/SpineRuntimeLoader.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace plumora {

class PlumoraDiagnosticsStore;

// Loads a pack's desktop scene, notch scene and animation catalog off the main thread. The
// result is empty (no scene) when the pack has no usable skeleton or the load was cancelled.
class CompanionSceneLoading
{
public:
    virtual ~CompanionSceneLoading();
    virtual QCoro::Task<LoadedSpineSceneState>
    loadSceneState(CompanionPack pack, SpineRuntimeLoader::Cancellation cancellation) = 0;
};

// The real loading, through the skeletal runtime loader on its own worker thread, with the
// pack's semantic catalog. What goes wrong is recorded in the diagnostics journal when one is
// given (it outlives this object).
class SpineCompanionSceneLoading final : public CompanionSceneLoading
{
public:
    // The decoded page images, the model bounds and the semantic catalogs are kept between launches in
    // folders of `cacheFolder`.
    SpineCompanionSceneLoading(PlumoraDiagnosticsStore* diagnostics, const QString& cacheFolder);
    ~SpineCompanionSceneLoading() override;

    QCoro::Task<LoadedSpineSceneState> loadSceneState(CompanionPack pack,
                                                      SpineRuntimeLoader::Cancellation cancellation) override;

    // The catalog scene loading keeps: the pack's semantic roles by their raw values.
    static NativeSpineSemanticCatalog semanticCatalog(const CompanionPack& pack,
                                                      const QStringList& runtimeAnimationNames);

private:
    class LoaderDiagnostics;
    std::unique_ptr<LoaderDiagnostics> m_diagnostics;
    DecodedImageCache m_images;
    ModelBoundsCache m_bounds;
    SemanticCatalogCache m_catalogs;
    // Last: destroyed first, finishing the loads already queued while the diagnostics live.
    std::unique_ptr<SpineRuntimeLoader> m_loader;
};

} // namespace plumora

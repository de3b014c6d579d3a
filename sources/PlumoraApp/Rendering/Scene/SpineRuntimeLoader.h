#pragma once

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSemantics.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace plumora {

class DecodedImageCache;
class ModelBoundsCache;

// Everything the stage needs to show one companion: the desktop scene, an independent scene for
// the notch, and the pack's animation catalog. The empty state (all absent) is what a caller gets
// for a handle whose state is gone.
struct LoadedSpineSceneState
{
    std::shared_ptr<NativeSpineScene> scene;
    std::shared_ptr<NativeSpineScene> notchScene;
    std::optional<NativeSpineSemanticCatalog> semanticCatalog;
};

// The token for one stored state, safe to pass between threads. Dropping it before the state was
// taken frees the state; once the loader is gone it frees nothing.
class LoadedSpineSceneHandle final
{
public:
    LoadedSpineSceneHandle(QUuid id, std::function<void(const QUuid&)> releaseState);
    ~LoadedSpineSceneHandle();
    LoadedSpineSceneHandle(const LoadedSpineSceneHandle&) = delete;
    LoadedSpineSceneHandle& operator=(const LoadedSpineSceneHandle&) = delete;

private:
    friend class SpineRuntimeLoader;
    const QUuid m_id;
    const std::function<void(const QUuid&)> m_releaseState;
};

// Where the loader records what went wrong: the diagnostics journal in the app (which hands each
// event to error reporting before it writes it), a recording double in tests. Must return at once
// and never throw; called on the loading thread.
class SpineRuntimeLoaderDiagnostics
{
public:
    virtual ~SpineRuntimeLoaderDiagnostics() = default;
    virtual void record(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                        const std::optional<DiagnosticsMetadata>& metadata) = 0;
};

// Loads companions off the main thread, one at a time and in order, on its own serial worker.
// Scenes are parked in a registry and only a handle travels back; the caller takes the state out
// with the handle on its own thread. Each scene load holds the runtime gate, so live surfaces
// skip their frame step meanwhile (NativeSpineScene::tryRenderFrame) instead of waiting.
class SpineRuntimeLoader
{
public:
    // Set to stop a load that has not started yet: it is skipped when its turn comes, and a load
    // already under way stops before its next scene.
    using Cancellation = std::shared_ptr<std::atomic_bool>;

    // `images` and `boundsCache`, when given, keep the decoded page images and the model bounds
    // between launches; they outlive the loader.
    SpineRuntimeLoader(NativeSpineSemanticCatalogBuilder semantics,
                       SpineRuntimeLoaderDiagnostics* diagnostics, const DecodedImageCache* images = nullptr,
                       const ModelBoundsCache* boundsCache = nullptr);
    ~SpineRuntimeLoader();
    SpineRuntimeLoader(const SpineRuntimeLoader&) = delete;
    SpineRuntimeLoader& operator=(const SpineRuntimeLoader&) = delete;

    // None for no pack, a pack without a desktop scene, or a cancelled load. Never throws.
    QCoro::Task<std::shared_ptr<LoadedSpineSceneHandle>> loadSceneState(std::optional<CompanionPack> pack,
                                                                        Cancellation cancellation = {});
    // Any thread. Each stored state can be taken once; afterwards, and for no handle, the empty
    // state.
    LoadedSpineSceneState takeSceneState(const std::shared_ptr<LoadedSpineSceneHandle>& handle);

private:
    class LoadedStateRegistry;

    std::shared_ptr<LoadedSpineSceneHandle> loadOnWorker(const CompanionPack& pack,
                                                         const Cancellation& cancellation);
    void report(PlumoraDiagnosticsLogLevel level, const QString& message);

    std::shared_ptr<LoadedStateRegistry> m_registry;
    NativeSpineSemanticCatalogBuilder m_semantics;
    SpineRuntimeLoaderDiagnostics* m_diagnostics;
    const DecodedImageCache* m_images;
    const ModelBoundsCache* m_boundsCache;
    // Last: destroyed first, so loads still queued finish before what they use goes away.
    SerialWorker m_worker{"plumora-scene-loader"};
};

} // namespace plumora

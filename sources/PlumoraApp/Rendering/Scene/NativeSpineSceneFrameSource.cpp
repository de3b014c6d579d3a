#include "PlumoraApp/Rendering/Scene/NativeSpineSceneFrameSource.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <map>

namespace plumora {

std::shared_ptr<NativeSpineAtlasTextureCache>
sharedNativeSpineAtlasTextureCache(const std::shared_ptr<const NativeSpineAtlasPages>& pages)
{
    if (!pages)
        return nullptr;
    // Keyed by the pages' address; the weak key tells a reused address from the original.
    struct Entry
    {
        std::weak_ptr<const NativeSpineAtlasPages> pages;
        std::weak_ptr<NativeSpineAtlasTextureCache> cache;
    };
    static std::map<const NativeSpineAtlasPages*, Entry> cachesByPages;
    for (auto it = cachesByPages.begin(); it != cachesByPages.end();) {
        if (it->second.pages.expired() || it->second.cache.expired())
            it = cachesByPages.erase(it);
        else
            ++it;
    }
    if (const auto found = cachesByPages.find(pages.get()); found != cachesByPages.end())
        return found->second.cache.lock();
    auto cache = std::make_shared<NativeSpineAtlasTextureCache>(pages->images, pages->premultipliedAlpha);
    cachesByPages[pages.get()] = {pages, cache};
    return cache;
}

NativeSpineSceneFrameSource::NativeSpineSceneFrameSource() = default;
NativeSpineSceneFrameSource::~NativeSpineSceneFrameSource() = default;

void NativeSpineSceneFrameSource::setScene(std::shared_ptr<NativeSpineScene> scene)
{
    if (scene == m_scene)
        return;
    m_scene = std::move(scene);
    m_cache.reset();
    m_last.reset();
    m_clock.reset();
}

void NativeSpineSceneFrameSource::setAnimationName(const std::optional<QString>& name)
{
    if (name == m_animationName)
        return;
    m_animationName = name;
    if (!m_playback && !m_crossfadesAnimationChanges)
        m_clock.reset();
}

void NativeSpineSceneFrameSource::setUsesInternalPlaybackClock(bool uses)
{
    if (uses == m_usesInternalPlaybackClock)
        return;
    m_usesInternalPlaybackClock = uses;
    m_clock.reset();
}

NativeSpineFrameResult NativeSpineSceneFrameSource::frame(const NativeSpineFrameRequest& request)
{
    ++m_requestCount;
    if (!m_scene)
        return {};
    // A zero-sized surface leaves both the clock and the scene alone.
    if (!(request.drawableSize.width() > 0) || !(request.drawableSize.height() > 0))
        return {};
    // The view's request tells which clock its time comes from; the host's flag decides.
    const double playbackTime = m_clock.advance(request.time, request.internalClock);
    NativeSpineFrameInputs inputs;
    inputs.playbackTime = playbackTime;
    inputs.animationName = m_animationName;
    inputs.animationLoops = m_animationLoops;
    inputs.playback = m_playback;
    inputs.renderBoundsMode = m_renderBoundsMode;
    inputs.facingScaleX = m_facingScaleX;
    inputs.presentationMode = m_presentationMode;
    inputs.size = request.drawableSize;
    inputs.samplingStep = request.samplingStep;
    NativeSpineFrameStepResult step = m_scene->tryRenderFrame(inputs);
    switch (step.status) {
    case NativeSpineFrameStepResult::Status::busy:
        ++m_busyCount;
        Q_EMIT runtimeBusy();
        return {m_last, false};
    case NativeSpineFrameStepResult::Status::noFrame:
        m_last.reset();
        return {};
    case NativeSpineFrameStepResult::Status::drawn:
        break;
    }
    if (!step.frame) {
        m_last.reset();
        return {};
    }
    // Compared with the last frame handed out as changed, so moves below the request's bound
    // add up until they show. The very frame handed out last did not move.
    const std::optional<float> displacement = !m_last ? std::nullopt
                                              : m_last == step.frame
                                                  ? std::optional<float>(0)
                                                  : nativeSpineFrameDisplacement(*m_last, *step.frame);
    if (displacement && (*displacement == 0 || *displacement < request.stillWithin))
        return {m_last, false, displacement, step.gridSample};
    m_last = std::move(step.frame);
    return {m_last, true, displacement, step.gridSample};
}

std::shared_ptr<NativeSpineAtlasTextureCache> NativeSpineSceneFrameSource::atlasTextureCache() const
{
    if (!m_cache && m_scene)
        m_cache = sharedNativeSpineAtlasTextureCache(m_scene->atlasPages());
    return m_cache;
}

} // namespace plumora

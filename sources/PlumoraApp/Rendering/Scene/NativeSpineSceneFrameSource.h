#pragma once

#include "PlumoraApp/Rendering/Draw/NativeSpineRenderFrameSource.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineFrameStep.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSkeletonResources.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QObject>

#include <memory>
#include <optional>

namespace plumora {

class NativeSpineScene;

// The frame source of a live surface showing one scene: it owns the surface's playback clock,
// holds what the host last pushed (animation, playback, bounds mode, facing) and runs the scene's
// frame step without waiting for the runtime. Main thread.
//
// The scene's frames are already in drawable pixels with the origin at the bottom left and y
// upwards, which is what the render view draws and hit-tests, so frames pass through unchanged.
class NativeSpineSceneFrameSource : public QObject, public NativeSpineRenderFrameSource
{
    Q_OBJECT

public:
    NativeSpineSceneFrameSource();
    ~NativeSpineSceneFrameSource() override;

    // A different scene object (or between none and a scene) restarts the playback clock and
    // forgets the last frame.
    void setScene(std::shared_ptr<NativeSpineScene> scene);
    const std::shared_ptr<NativeSpineScene>& scene() const { return m_scene; }
    // Stored before the animation name, so a name change is judged with the new flag.
    void setCrossfadesAnimationChanges(bool crossfades) { m_crossfadesAnimationChanges = crossfades; }
    // A different name restarts the clock unless a playback is set or changes cross-fade.
    void setAnimationName(const std::optional<QString>& name);
    void setAnimationLoops(bool loops) { m_animationLoops = loops; }
    void setPlayback(const std::optional<NativeSpinePlayback>& playback) { m_playback = playback; }
    void setRenderBoundsMode(NativeSpineRenderBoundsMode mode) { m_renderBoundsMode = mode; }
    // A change of the stored value restarts the clock.
    void setUsesInternalPlaybackClock(bool uses);
    void setFacingScaleX(float scaleX) { m_facingScaleX = scaleX; }
    void setPresentationMode(NativeSpinePresentationMode mode) { m_presentationMode = mode; }

    NativeSpineFrameResult frame(const NativeSpineFrameRequest& request) override;
    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override;

    const NativeSpinePlaybackClock& playbackClock() const { return m_clock; }
    // Frames asked for, and frame steps that found the runtime busy; for tests and diagnostics.
    int requestCount() const { return m_requestCount; }
    int busyCount() const { return m_busyCount; }

Q_SIGNALS:
    // The runtime was busy (a pack loading): the surface should ask again soon.
    void runtimeBusy();

private:
    std::shared_ptr<NativeSpineScene> m_scene;
    mutable std::shared_ptr<NativeSpineAtlasTextureCache> m_cache;
    NativeSpinePlaybackClock m_clock;
    std::optional<QString> m_animationName;
    bool m_animationLoops = true;
    std::optional<NativeSpinePlayback> m_playback;
    NativeSpineRenderBoundsMode m_renderBoundsMode = NativeSpineRenderBoundsMode::model;
    bool m_usesInternalPlaybackClock = false;
    bool m_crossfadesAnimationChanges = false;
    float m_facingScaleX = 1;
    NativeSpinePresentationMode m_presentationMode = NativeSpinePresentationMode::articulated;
    std::shared_ptr<const NativeSpineRenderFrame> m_last;
    int m_requestCount = 0;
    int m_busyCount = 0;
};

// The one texture cache of a skeleton's atlas pages: every surface showing a scene of that
// skeleton shares it (and through it one set of textures per window). Main thread.
std::shared_ptr<NativeSpineAtlasTextureCache>
sharedNativeSpineAtlasTextureCache(const std::shared_ptr<const NativeSpineAtlasPages>& pages);

} // namespace plumora

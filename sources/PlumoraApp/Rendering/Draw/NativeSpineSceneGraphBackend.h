#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace plumora::NativeSpineSceneGraphBackend {

// Whether an OpenGL renderer string (GL_RENDERER) names Mesa's software rasterisers: llvmpipe,
// softpipe or swrast draw on the processor, slower than our own CPU path, so they count as no GPU.
bool isSoftwareRenderer(const QString& glRenderer);

// The GL_RENDERER of a context made on an offscreen surface; none when no context could be made.
using RendererProbe = std::function<std::optional<QString>()>;
std::optional<QString> probeOpenGLRenderer();

// Whether windows should draw on the processor: not when the environment asked for a backend
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND), else when the probe made no context or a software one.
// The probe runs only when its answer matters.
bool drawsOnProcessor(bool backendAskedFor, const RendererProbe& probe);

// Picks Qt Quick's software scene graph when nothing asked for a backend (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) and the machine has no GPU: no OpenGL context can be made, or the one made
// draws through a software rasteriser. Call once the application object exists and before the
// first Qt Quick window. Returns whether the software scene graph is used.
bool chooseBeforeFirstWindow(const RendererProbe& probe = probeOpenGLRenderer);

// Call before the application object. On X11 the processor path puts each changed frame into
// its window; through shared memory every put costs a round trip to the server (the next frame
// waits until the server has read the segment), a wake-up of two threads per frame. Plain
// image requests cost none, and OpenGL windows use neither, so shared memory is turned off
// unless the environment says otherwise (QT_XCB_NO_MITSHM). A requested window update draws in
// the same pass of the event loop rather than after Qt's 5 ms wait, unless the environment sets
// that wait (QT_QPA_UPDATE_IDLE_TIME).
void prepareBeforeApplication();

} // namespace plumora::NativeSpineSceneGraphBackend

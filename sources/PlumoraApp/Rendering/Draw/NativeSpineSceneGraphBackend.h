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

// Whether the machine has a device node a GPU driver draws through: a DRM node (dev/dri/card*,
// renderD*), NVIDIA's own (dev/nvidia0) or WSL's (dev/dxg), under `root` (normally "/"). Without
// one every OpenGL context is a software rasteriser, so nothing needs probing: making that
// context loads Mesa and LLVM, a quarter of the whole launch.
using GpuDeviceCheck = std::function<bool()>;
bool hasGpuDeviceNode(const QString& root = QStringLiteral("/"));

// Whether windows should draw on the processor: not when the environment asked for a backend
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND); else when the machine has no GPU device node, or the
// probe made no context or a software one. Each check runs only when its answer matters.
bool drawsOnProcessor(bool backendAskedFor, const GpuDeviceCheck& hasGpuDevice, const RendererProbe& probe);

// Picks Qt Quick's software scene graph when nothing asked for a backend (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) and the machine has no GPU: no GPU device node, no OpenGL context can be made,
// or the one made draws through a software rasteriser. Call once the application object exists
// and before the first Qt Quick window. Returns whether the software scene graph is used, also
// when the environment asked for it.
bool chooseBeforeFirstWindow(
    const GpuDeviceCheck& hasGpuDevice = [] { return hasGpuDeviceNode(); },
    const RendererProbe& probe = probeOpenGLRenderer);

// Call before the application object. On X11 the processor path puts each changed frame into
// its window; through shared memory every put costs a round trip to the server (the next frame
// waits until the server has read the segment), a wake-up of two threads per frame. Plain
// image requests cost none, and OpenGL windows use neither, so shared memory is turned off
// unless the environment says otherwise (QT_XCB_NO_MITSHM). A requested window update draws in
// the same pass of the event loop rather than after Qt's 5 ms wait, unless the environment sets
// that wait (QT_QPA_UPDATE_IDLE_TIME). Without a GPU device node, and unless the environment
// chose a backend or an OpenGL integration, Qt loads no OpenGL at all (QT_XCB_GL_INTEGRATION):
// the only context it could make draws in software, and Qt would still make one for other work
// (a video frame turned into an image), loading Mesa, LLVM and a pool of rasteriser threads.
void prepareBeforeApplication(const GpuDeviceCheck& hasGpuDevice = [] { return hasGpuDeviceNode(); });

} // namespace plumora::NativeSpineSceneGraphBackend

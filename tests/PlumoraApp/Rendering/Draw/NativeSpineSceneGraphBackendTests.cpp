// The drawing path chosen before the first window, with the OpenGL renderer string faked.

#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"
#include "TestSupport/SavedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plumora;

namespace {

NativeSpineSceneGraphBackend::RendererProbe faked(std::optional<QString> renderer)
{
    return [renderer] { return renderer; };
}

const NativeSpineSceneGraphBackend::GpuDeviceCheck withGpuDevice = [] { return true; };

TEST(SceneGraphChoice, ASoftwareRasteriserOrNoContextCountsAsNoGpu)
{
    struct Case
    {
        std::optional<QString> renderer;
        bool drawsOnProcessor;
    };
    const Case cases[] = {
        {QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)"), true},
        {QStringLiteral("softpipe"), true},
        {QStringLiteral("Mesa DRI swrast"), true},
        {QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), false},
        {QStringLiteral("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)"), false},
        {std::nullopt, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeSpineSceneGraphBackend::drawsOnProcessor(false, withGpuDevice, faked(c.renderer)),
                  c.drawsOnProcessor)
            << c.renderer.value_or(QStringLiteral("<no context>")).toStdString();
    }
}

TEST(SceneGraphChoice, ABackendAskedForInTheEnvironmentIsKeptWithoutProbing)
{
    bool probed = false;
    EXPECT_FALSE(NativeSpineSceneGraphBackend::drawsOnProcessor(true, withGpuDevice, [&] {
        probed = true;
        return std::optional<QString>(QStringLiteral("llvmpipe"));
    }));
    EXPECT_FALSE(probed);
}

TEST(SceneGraphChoice, WithoutAGpuDeviceNodeTheProcessorDrawsWithoutProbing)
{
    bool probed = false;
    EXPECT_TRUE(NativeSpineSceneGraphBackend::drawsOnProcessor(
        false, [] { return false; },
        [&] {
            probed = true;
            return std::optional<QString>(QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
        }));
    EXPECT_FALSE(probed);
}

TEST(SceneGraphChoice, ADrmNvidiaOrWslNodeCountsAsAGpuDevice)
{
    struct Case
    {
        const char* node; // under dev/; none: an empty dev/dri
        bool gpu;
    };
    const Case cases[] = {
        {"dri/card0", true},    {"dri/renderD128", true}, {"nvidia0", true}, {"dxg", true},
        {"dri/by-path", false}, {"nvidiactl", false},     {nullptr, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("dev/dri"));
        if (c.node) {
            QFile node(QDir(root.path()).filePath(QStringLiteral("dev/") + QLatin1String(c.node)));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(NativeSpineSceneGraphBackend::hasGpuDeviceNode(root.path()), c.gpu)
            << (c.node ? c.node : "none");
    }
    EXPECT_FALSE(NativeSpineSceneGraphBackend::hasGpuDeviceNode(QStringLiteral("/nonexistent-root")));
}

TEST(SceneGraphChoice, WithoutAGpuDeviceQtLoadsNoOpenGLUnlessTheEnvironmentChose)
{
    struct Case
    {
        bool gpuDevice;
        const char* integrationAskedFor; // QT_XCB_GL_INTEGRATION before
        const char* backendAskedFor;     // QT_QUICK_BACKEND before
        const char* integration;         // after; none: unset
    };
    const Case cases[] = {
        {false, nullptr, nullptr, "none"},
        {true, nullptr, nullptr, nullptr},
        {false, "xcb_egl", nullptr, "xcb_egl"},
        {false, nullptr, "opengl", nullptr},
    };
    for (const Case& c : cases) {
        const plumora::testing::SavedEnvironment saved({"QT_XCB_GL_INTEGRATION", "QT_QUICK_BACKEND",
                                                        "QSG_RHI_BACKEND", "QT_XCB_NO_MITSHM",
                                                        "QT_QPA_UPDATE_IDLE_TIME"});
        qunsetenv("QSG_RHI_BACKEND");
        c.integrationAskedFor ? qputenv("QT_XCB_GL_INTEGRATION", c.integrationAskedFor)
                              : qunsetenv("QT_XCB_GL_INTEGRATION");
        c.backendAskedFor ? qputenv("QT_QUICK_BACKEND", c.backendAskedFor) : qunsetenv("QT_QUICK_BACKEND");
        NativeSpineSceneGraphBackend::prepareBeforeApplication([&] { return c.gpuDevice; });
        if (c.integration)
            EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray(c.integration)) << c.gpuDevice;
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) << c.gpuDevice;
    }
}

} // namespace

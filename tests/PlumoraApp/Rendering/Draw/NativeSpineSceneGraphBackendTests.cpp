// The drawing path chosen before the first window, with the OpenGL renderer string faked.

#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

NativeSpineSceneGraphBackend::RendererProbe faked(std::optional<QString> renderer)
{
    return [renderer] { return renderer; };
}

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
        EXPECT_EQ(NativeSpineSceneGraphBackend::drawsOnProcessor(false, faked(c.renderer)),
                  c.drawsOnProcessor)
            << c.renderer.value_or(QStringLiteral("<no context>")).toStdString();
    }
}

TEST(SceneGraphChoice, ABackendAskedForInTheEnvironmentIsKeptWithoutProbing)
{
    bool probed = false;
    EXPECT_FALSE(NativeSpineSceneGraphBackend::drawsOnProcessor(true, [&] {
        probed = true;
        return std::optional<QString>(QStringLiteral("llvmpipe"));
    }));
    EXPECT_FALSE(probed);
}

} // namespace

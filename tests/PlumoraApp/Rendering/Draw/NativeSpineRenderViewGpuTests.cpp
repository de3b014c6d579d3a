// The render view on the GPU scene graph (OpenGL through Qt's hardware interface), on a private
// X server. Skipped where the machine has no X server or no OpenGL.

#include "RenderViewFixtures.h"

#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestMain.h"
#include "bench_render/PackRenderFrames.h"

#include <QGuiApplication>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

using namespace plumora;
using namespace plumora::renderviewtest;
using plumora::testing::waitUntil;

namespace {

class GpuRenderView : public ::testing::Test
{
protected:
    // The test main picks the software scene graph for every program; this one asks for the
    // hardware one before its first window.
    static void SetUpTestSuite()
    {
        qputenv("QT_QUICK_BACKEND", "rhi");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no private X server";
        fixture = std::make_unique<RenderViewWindow>();
        QObject::connect(&fixture->window, &QQuickWindow::sceneGraphError, &fixture->window,
                         [this](QQuickWindow::SceneGraphError, const QString& message) { error = message; });
        const bool ready =
            waitUntil([&] { return fixture->window.isSceneGraphInitialized() || !error.isEmpty(); });
        if (!ready || !error.isEmpty() ||
            fixture->window.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
            GTEST_SKIP() << "no OpenGL scene graph: " << error.toStdString();
    }

    void showFrame(const std::shared_ptr<NativeSpineRenderFrameSource>& source, double time)
    {
        fixture->view->setFrameSource(source);
        const int drawn = fixture->view->drawnFrameCount();
        fixture->view->setTimelineTime(time);
        ASSERT_TRUE(waitUntil([&] { return fixture->view->drawnFrameCount() > drawn; }));
    }

    QImage picture()
    {
        // A grab renders the current scene, so it shows the frame handed over last.
        return fixture->window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    std::unique_ptr<RenderViewWindow> fixture;
    QString error;
};

TEST_F(GpuRenderView, DrawsPassesWithTheMaterial)
{
    auto source = std::make_shared<ScriptedFrameSource>();
    showFrame(source, 1.0);
    EXPECT_FALSE(fixture->view->drawsOnProcessor());
    const QImage image = picture();
    EXPECT_EQ(image.pixel(100, 100), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
}

// A straight atlas: the shader premultiplies the vertex colour, as the processor does.
TEST_F(GpuRenderView, PremultipliesStraightVertexColours)
{
    auto source = std::make_shared<ScriptedFrameSource>();
    source->color = {1, 0, 0, 0.5f};
    showFrame(source, 1.0);
    const QRgb pixel = picture().pixel(100, 100);
    EXPECT_NEAR(qRed(pixel), 128, 2);
    EXPECT_NEAR(qAlpha(pixel), 128, 2);
    EXPECT_EQ(qGreen(pixel), 0);
}

// The GPU and the processor draw the same frame of the test pack alike: previews match the
// live figure.
TEST_F(GpuRenderView, MatchesTheProcessorPicture)
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::testPackFolder());
    ASSERT_TRUE(figure) << "the test pack was not generated";
    auto source = std::make_shared<renderfixtures::PackFrameSource>(std::move(*figure), "pebble_idle_A");
    showFrame(source, 0.5);
    const QImage gpu = picture();
    const QImage processor = NativeSpineSnapshotRenderer::snapshot(*source, QSizeF(200, 200), 0.5);
    ASSERT_EQ(gpu.size(), processor.size());
    int different = 0, covered = 0;
    for (int y = 0; y < gpu.height(); ++y) {
        for (int x = 0; x < gpu.width(); ++x) {
            const QRgb a = gpu.pixel(x, y), b = processor.pixel(x, y);
            covered += qAlpha(b) > 0;
            different += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))}) > 24;
        }
    }
    EXPECT_GT(covered, 4000);
    EXPECT_LT(different, covered / 50);
}

// A fixed frame: an opaque background square in normal mode, then a translucent square in the
// mode under test.
class BlendFrameSource : public NativeSpineRenderFrameSource
{
public:
    explicit BlendFrameSource(NativeSpineBlendMode mode)
    {
        QImage page(4, 4, QImage::Format_ARGB32);
        page.fill(Qt::white);
        m_cache = std::make_shared<NativeSpineAtlasTextureCache>(QList<QImage>{page}, false);
        m_mode = mode;
    }

    NativeSpineFrameResult frame(const NativeSpineFrameRequest& request) override
    {
        auto frame = std::make_shared<NativeSpineRenderFrame>();
        frame->size = request.drawableSize;
        const float w = static_cast<float>(request.drawableSize.width());
        const float h = static_cast<float>(request.drawableSize.height());
        auto square = [&](NativeSpineBlendMode mode, std::array<float, 4> color) {
            NativeSpineRenderPass pass;
            pass.image = m_cache->pageImages().front();
            pass.blendMode = mode;
            auto corner = [&](float x, float y) {
                return NativeSpineRenderVertex{{x * w, y * h}, color, {0.5f, 0.5f}};
            };
            pass.vertices = {corner(0.2f, 0.2f), corner(0.8f, 0.2f), corner(0.8f, 0.8f),
                             corner(0.2f, 0.2f), corner(0.8f, 0.8f), corner(0.2f, 0.8f)};
            return pass;
        };
        frame->passes.push_back(square(NativeSpineBlendMode::normal, {0.3f, 0.5f, 0.8f, 1.0f}));
        frame->passes.push_back(square(m_mode, {0.9f, 0.4f, 0.2f, 0.6f}));
        const bool changed = !m_last || m_last->size != frame->size;
        m_last = frame;
        return {frame, changed};
    }

    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override { return m_cache; }

private:
    NativeSpineBlendMode m_mode;
    std::shared_ptr<NativeSpineAtlasTextureCache> m_cache;
    std::shared_ptr<const NativeSpineRenderFrame> m_last;
};

class GpuBlendModes : public GpuRenderView, public ::testing::WithParamInterface<NativeSpineBlendMode>
{
};

// The scene graph's blend factors and the processor's arithmetic give the same pixel.
TEST_P(GpuBlendModes, MatchTheProcessor)
{
    auto source = std::make_shared<BlendFrameSource>(GetParam());
    showFrame(source, 1.0);
    const QRgb gpu = picture().pixel(100, 100);
    const QRgb processor =
        NativeSpineSnapshotRenderer::snapshot(*source, QSizeF(200, 200), 1.0).pixel(100, 100);
    EXPECT_NEAR(qRed(gpu), qRed(processor), 2);
    EXPECT_NEAR(qGreen(gpu), qGreen(processor), 2);
    EXPECT_NEAR(qBlue(gpu), qBlue(processor), 2);
    EXPECT_NEAR(qAlpha(gpu), qAlpha(processor), 2);
}

std::string blendModeName(const ::testing::TestParamInfo<NativeSpineBlendMode>& info)
{
    static const char* const names[] = {"normal", "additive", "multiply", "screen"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Modes, GpuBlendModes, ::testing::ValuesIn(allNativeSpineBlendModes), blendModeName);

} // namespace

#pragma once

// A frame source with a scripted frame, and a window holding one render view: shared by the
// view's tests on the software and the GPU scene graphs.

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderFrameSource.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"

#include <QQuickWindow>

#include <memory>
#include <vector>

namespace plumora::renderviewtest {

// One rectangle of a white page (the middle of the view unless scripted), tinted by a scriptable
// colour.
class ScriptedFrameSource : public NativeSpineRenderFrameSource
{
public:
    explicit ScriptedFrameSource(QRgb pageColor = qRgba(255, 255, 255, 255))
    {
        QImage page(4, 4, QImage::Format_ARGB32);
        page.fill(pageColor);
        m_cache = std::make_shared<NativeSpineAtlasTextureCache>(QList<QImage>{page}, false);
    }

    NativeSpineFrameResult frame(const NativeSpineFrameRequest& request) override
    {
        requests.push_back(request);
        if (!(request.drawableSize.width() > 0) || !(request.drawableSize.height() > 0))
            return {};
        const bool changed = !m_last || m_last->size != request.drawableSize || changesEveryFrame;
        if (changed) {
            auto frame = std::make_shared<NativeSpineRenderFrame>();
            frame->size = request.drawableSize;
            const float w = static_cast<float>(request.drawableSize.width());
            const float h = static_cast<float>(request.drawableSize.height());
            auto corner = [&](float x, float y) {
                NativeSpineRenderVertex vertex;
                vertex.position = {x * w, y * h};
                vertex.uv = {x, y};
                vertex.color = color;
                return vertex;
            };
            NativeSpineRenderPass pass;
            pass.image = m_cache->pageImages().front();
            pass.blendMode = blendMode;
            const auto [left, bottom, right, top] = rectangle;
            pass.vertices = {corner(left, bottom), corner(right, bottom), corner(right, top),
                             corner(left, bottom), corner(right, top),    corner(left, top)};
            frame->passes.push_back(std::move(pass));
            m_last = std::move(frame);
        }
        return {m_last, changed};
    }

    std::shared_ptr<NativeSpineAtlasTextureCache> atlasTextureCache() const override { return m_cache; }

    bool changesEveryFrame = false;
    std::array<float, 4> color{1, 0, 0, 1};
    // Left, bottom, right and top as fractions of the view (y up).
    std::array<float, 4> rectangle{0.25f, 0.25f, 0.75f, 0.75f};
    NativeSpineBlendMode blendMode = NativeSpineBlendMode::normal;
    std::vector<NativeSpineFrameRequest> requests;

private:
    std::shared_ptr<NativeSpineAtlasTextureCache> m_cache;
    std::shared_ptr<const NativeSpineRenderFrame> m_last;
};

// A window of 200 × 200 with a view filling it, shown.
struct RenderViewWindow
{
    RenderViewWindow()
    {
        window.resize(200, 200);
        view = new NativeSpineRenderView(window.contentItem());
        view->setSize(QSizeF(200, 200));
        window.setColor(Qt::transparent);
        window.show();
    }

    QQuickWindow window;
    NativeSpineRenderView* view = nullptr;
};

} // namespace plumora::renderviewtest

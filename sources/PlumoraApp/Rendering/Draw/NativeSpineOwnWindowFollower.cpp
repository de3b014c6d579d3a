#include "PlumoraApp/Rendering/Draw/NativeSpineOwnWindowFollower.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

// Where a figure's frames go (its own window or its scene) and what sent them back.
Q_LOGGING_CATEGORY(lcRenderViewOwnWindow, "com.plumora.app.rendering.ownwindow", QtInfoMsg)
// The render view's per-frame lines, for the benchmarks that count them.
Q_DECLARE_LOGGING_CATEGORY(lcRenderViewFrames)

namespace plumora {

NativeSpineOwnWindowFollower::NativeSpineOwnWindowFollower(Parts parts)
    : m_parts(parts), m_platformHolds(nativeSpineFigureWindowPlatformHolds(nativeSpineFigureWindowChoice(),
                                                                           QGuiApplication::platformName()))
{
}

NativeSpineOwnWindowFollower::~NativeSpineOwnWindowFollower() = default;

bool NativeSpineOwnWindowFollower::showsFigure() const
{
    return m_inOwnWindow && m_ownWindow && m_ownWindow->showsPicture();
}

const char* NativeSpineOwnWindowFollower::misfit(OverlapCheck overlap, QPointF& corner) const
{
    const QQuickItem& view = m_parts.view;
    if (!m_parts.mayDraw || !m_parts.drawsOnProcessor)
        return "not asked for";
    if (!m_parts.frame || !m_parts.frameCache)
        return "no frame";
    if (!m_platformHolds)
        return "not on this windowing system";
    const QQuickWindow* scene = view.window();
    if (!scene || !scene->isVisible() || !view.isVisible())
        return "hidden";
    if (scene->effectiveDevicePixelRatio() != 1.0)
        return "a scaled screen";
    bool mapped = false;
    const QTransform toScene = view.itemTransform(nullptr, &mapped);
    if (!mapped ||
        !nativeSpineRasterLandsPixelForPixel(toScene, view.size(), m_parts.frameDrawableSize.toSize()))
        return "not pixel for pixel";
    corner = toScene.map(QPointF(0, 0)) + m_parts.placeShift;
    const QRectF sceneRect =
        toScene.mapRect(QRectF(QPointF(0, 0), view.size())).translated(m_parts.placeShift);
    if (!sceneRect.intersects(QRectF(QPointF(0, 0), scene->size())))
        return "off the window";
    if (!nativeSpineItemShowsAsItsPicture(view, sceneRect))
        return "faded or clipped";
    if (overlap == OverlapCheck::none)
        return nullptr;
    if (overlap == OverlapCheck::keptCover && !m_cover)
        m_cover.emplace(view);
    const QQuickItem* over =
        overlap == OverlapCheck::now ? nativeSpineItemDrawnOver(view, sceneRect) : m_cover->over(sceneRect);
    if (over) {
        qCDebug(lcRenderViewOwnWindow).noquote() << "figure" << view.objectName() << "under"
                                                 << over->metaObject()->className() << over->objectName();
        return "an item drawn over it";
    }
    return nullptr;
}

NativeSpineOwnWindowFollower::FitInputs NativeSpineOwnWindowFollower::fitInputs() const
{
    const QQuickWindow* scene = m_parts.view.window();
    return {m_parts.mayDraw,
            m_parts.drawsOnProcessor,
            m_parts.frame && m_parts.frameCache,
            m_parts.frameDrawableSize,
            m_parts.placeShift,
            scene,
            scene && scene->isVisible(),
            m_parts.view.isVisible()};
}

void NativeSpineOwnWindowFollower::follow(bool sceneAsked)
{
    // Without a frame of the scene nothing can have come over the figure: the last answer holds.
    if (sceneAsked)
        m_cover.reset();
    // An item moved or faded in the scene asks for a frame of it, which looks again: until then
    // the scene shows the figure where it stood too.
    else if (m_inOwnWindow && m_fit && m_fit->inputs == fitInputs())
        return;
    settle(sceneAsked ? OverlapCheck::now : OverlapCheck::none);
}

void NativeSpineOwnWindowFollower::settle(OverlapCheck overlap)
{
    const bool sceneAsked = overlap != OverlapCheck::none;
    QPointF corner;
    const char* reason = misfit(overlap, corner);
    if (sceneAsked && reason != m_lastMisfit) {
        m_lastMisfit = reason;
        if (reason && m_parts.mayDraw)
            qCInfo(lcRenderViewOwnWindow).noquote()
                << "figure" << m_parts.view.objectName() << "in its scene:" << reason;
    }
    const bool fits = !reason && (sceneAsked || m_inOwnWindow);
    m_fit.reset();
    if (fits)
        m_fit = Fit{fitInputs(), shownPart(corner), place(corner)};
    if (fits == m_inOwnWindow) {
        if (fits && m_ownWindow)
            m_ownWindow->moveTo(m_fit->shown, m_fit->place);
        return;
    }
    if (fits)
        enter();
    else
        leave();
}

void NativeSpineOwnWindowFollower::followShift()
{
    // Only the own window can show the figure away from its view: in the scene the host's items
    // stand where the figure does. Until the scene draws again its items stand where they stood.
    if (m_inOwnWindow)
        settle(OverlapCheck::keptCover);
}

void NativeSpineOwnWindowFollower::enter()
{
    if (!m_ownWindow) {
        m_ownWindow = std::make_unique<NativeSpineFigureWindow>(*m_parts.view.window());
        // The scene drops the figure once the own window shows it.
        connect(m_ownWindow.get(), &NativeSpineFigureWindow::pictureShown, this, [this] {
            if (m_inOwnWindow)
                emit pictureShown();
        });
        m_ownWindow->setUnderlay(m_underlay, m_underlayAt, true);
        // A picture left behind by steps the server showed is brought up before the window reads it.
        m_ownWindow->setCatchUp([this] {
            if (m_ownRasterCache)
                m_ownRaster.catchUp(m_ownRasterCache->premultipliedPages(),
                                    m_ownRasterCache->premultipliedAlpha());
        });
    }
    m_inOwnWindow = true;
    qCInfo(lcRenderViewOwnWindow).noquote()
        << "figure" << m_parts.view.objectName() << "drawn in a window of its own";
    present();
    emit inOwnWindowChanged();
}

void NativeSpineOwnWindowFollower::leave()
{
    m_inOwnWindow = false;
    m_cover.reset();
    m_ownRaster.reset();
    m_ownRasterCache.reset();
    emit backInScene();
    emit inOwnWindowChanged();
    if (!m_ownWindow)
        return;
    // While the scene shows, its next frame draws the figure again: the own window hides once
    // that frame is out, so neither shows a frame without the figure. A hidden scene hides it now.
    QQuickWindow* scene = m_parts.view.window();
    if (!scene || !scene->isVisible() || !m_parts.view.isVisible() || !m_parts.frame) {
        m_ownWindow->hide();
        return;
    }
    connect(
        scene, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!m_inOwnWindow && m_ownWindow)
                m_ownWindow->hide();
        },
        Qt::SingleShotConnection);
}

void NativeSpineOwnWindowFollower::dropWindow()
{
    if (m_inOwnWindow) {
        m_inOwnWindow = false;
        emit inOwnWindowChanged();
    }
    m_ownWindow.reset();
    m_ownRaster.reset();
    m_ownRasterCache.reset();
    m_cover.reset();
    m_fit.reset();
}

void NativeSpineOwnWindowFollower::setUnderlay(const QImage* underlay, QPoint at, bool redrawn)
{
    m_underlay = underlay;
    m_underlayAt = at;
    if (m_ownWindow)
        m_ownWindow->setUnderlay(underlay, at, redrawn);
}

void NativeSpineOwnWindowFollower::present()
{
    const std::shared_ptr<const NativeSpineRenderFrame>& frame = m_parts.frame;
    const std::shared_ptr<NativeSpineAtlasTextureCache>& cache = m_parts.frameCache;
    if (!m_ownWindow || !frame || !cache)
        return;
    if (m_ownRasterCache != cache) {
        m_ownRaster.reset();
        m_ownRasterCache = cache;
    }
    QRect shown;
    QPoint globalPlace;
    if (m_fit) {
        shown = m_fit->shown;
        globalPlace = m_fit->place;
    } else {
        const QPointF corner = sceneCorner();
        shown = shownPart(corner);
        globalPlace = place(corner);
    }
    // A step of a kept loop the server holds is shown from there, the picture left as it was.
    bool stepShown = false;
    const auto showsStep = [&](const NativeSpinePictureStep& step) {
        stepShown = m_ownWindow->presentStep(step, shown, globalPlace);
        return stepShown;
    };
    const std::size_t rasterisedBefore = m_ownRaster.rasterisedFrameCount();
    m_ownRaster.update(frame, m_parts.frameDrawableSize.toSize(), cache->premultipliedPages(),
                       cache->premultipliedAlpha(), m_parts.frameOnGrid, showsStep);
    // Whether the picture was drawn or came from the kept ones, as the scene's node says of its own.
    qCDebug(lcRenderViewFrames).noquote()
        << "figure picture" << m_parts.view.objectName()
        << (stepShown                                                ? "held"
            : m_ownRaster.rasterisedFrameCount() != rasterisedBefore ? "drawn"
                                                                     : "copied")
        << "size" << m_ownRaster.drawnRect().width() << "x" << m_ownRaster.drawnRect().height() << "holding"
        << m_ownRaster.drawnPictures().pictureCount() << "pictures"
        << m_ownRaster.drawnPictures().byteCount() / 1024 << "KB, the server"
        << m_ownWindow->heldSteps().heldCount() << "steps" << m_ownWindow->heldSteps().byteCount() / 1024
        << "KB";
    if (stepShown || m_ownRaster.image().isNull())
        return;
    // Only the changed pixels' box in each changed tile: the window holds the rest already.
    m_ownWindow->present(m_ownRaster.image(), shown, m_ownRaster.changedBoxes(), globalPlace,
                         m_ownRaster.step());
}

QRect NativeSpineOwnWindowFollower::shownPart(QPointF corner) const
{
    // The scene shows nothing of the figure beyond its window's edges.
    return QRectF(QPointF(0, 0), m_parts.view.window()->size()).translated(-corner).toAlignedRect();
}

QPoint NativeSpineOwnWindowFollower::place(QPointF corner) const
{
    return m_parts.view.window()->mapToGlobal(corner).toPoint();
}

QPointF NativeSpineOwnWindowFollower::sceneCorner() const
{
    return m_parts.view.mapToScene(QPointF(0, 0)) + m_parts.placeShift;
}

} // namespace plumora

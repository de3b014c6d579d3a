#include "PlumoraApp/Desktop/Stage/GroundShadowWindow.h"

#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <memory>
#include <utility>

namespace plumora {

GroundShadowWindow::GroundShadowWindow(QObject* parent) : QObject(parent) {}

namespace {

// How much taller and wider than the figure's frame its window may grow to hold the shadow: a
// walk's or a hop's shadow lies within it, a high jump's or a fall's goes to a window of its own.
constexpr double kFigureWindowGrowth = 0.5;

} // namespace

GroundShadowWindow::~GroundShadowWindow()
{
    // The item may still tell of a window change while this object is half gone.
    if (m_placedIn)
        disconnect(m_placedIn, nullptr, this, nullptr);
    if (m_figureView)
        disconnect(m_figureView, nullptr, this, nullptr);
    // The view reads the picture, which goes with this object.
    dropUnderlay();
}

QEvent::Type GroundShadowWindow::shownEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void GroundShadowWindow::setPlacedIn(QQuickItem* item)
{
    if (item == m_placedIn)
        return;
    if (m_placedIn)
        disconnect(m_placedIn, nullptr, this, nullptr);
    m_placedIn = item;
    // The window belongs to the item's window: another one (or none) makes it anew.
    m_window.reset();
    if (m_placedIn)
        connect(m_placedIn, &QQuickItem::windowChanged, this, [this] {
            m_window.reset();
            syncSoon();
        });
    emit placedInChanged();
    syncSoon();
}

void GroundShadowWindow::setRect(const QRectF& rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    emit rectChanged();
    syncSoon();
}

void GroundShadowWindow::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_blurRadius))
        return;
    m_blurRadius = radius;
    emit blurRadiusChanged();
    syncSoon();
}

void GroundShadowWindow::setOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    emit opacityChanged();
    syncSoon();
}

void GroundShadowWindow::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    syncSoon();
}

void GroundShadowWindow::setFigureView(NativeSpineRenderView* view)
{
    if (view == m_figureView)
        return;
    if (m_figureView)
        disconnect(m_figureView, nullptr, this, nullptr);
    dropUnderlay();
    m_figureView = view;
    // The shadow lies at a place in the scene: the figure's shift moves it within the figure's
    // window, and the window's coming and going moves the shadow into it or out.
    if (m_figureView) {
        connect(m_figureView, &NativeSpineRenderView::placeShiftChanged, this, &GroundShadowWindow::syncSoon);
        connect(m_figureView, &NativeSpineRenderView::drawsInOwnWindowChanged, this,
                &GroundShadowWindow::syncSoon);
    }
    emit figureViewChanged();
    syncSoon();
}

const QWindow* GroundShadowWindow::window() const
{
    return m_window.get();
}

bool GroundShadowWindow::showsShadow() const
{
    return m_underlayView || (m_window && m_window->isVisible());
}

void GroundShadowWindow::dropUnderlay()
{
    if (m_underlayView)
        m_underlayView->setOwnWindowUnderlay(nullptr, {}, false);
    m_underlayView = nullptr;
}

void GroundShadowWindow::hide()
{
    dropUnderlay();
    if (m_window)
        m_window->hide();
    m_overlayDropsShadow = false;
}

bool GroundShadowWindow::liesUnderFigure(QPoint at) const
{
    const QRect frame(QPoint(0, 0), m_figureView->size().toSize());
    const QRect both = frame.united(QRect(at, m_picture.size()));
    return both.width() <= frame.width() * (1 + kFigureWindowGrowth) &&
           both.height() <= frame.height() * (1 + kFigureWindowGrowth);
}

bool GroundShadowWindow::updatePicture(QSize ellipse, int blur, qreal opacity)
{
    if (ellipse == m_pictureEllipse && blur == m_pictureBlur && opacity == m_pictureOpacity)
        return false;
    QImage picture = m_pictures.picture(ellipse, blur);
    if (opacity < 1) {
        // Faded as the overlay's painter fades the shadow's node over its cleared pixels.
        QImage faded(picture.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(opacity);
        painter.drawImage(0, 0, picture);
        painter.end();
        picture = faded;
    }
    m_picture = picture;
    m_pictureEllipse = ellipse;
    m_pictureBlur = blur;
    m_pictureOpacity = opacity;
    return true;
}

void GroundShadowWindow::syncSoon()
{
    // Hidden, it has nothing to follow.
    if (!m_shown && !showsShadow())
        return;
    // A step of a walk sets the box and the figure's shift in one go: the window moves once the
    // step's bindings settled, next to the figure's window's move (the window server then tells
    // of both moves at once).
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncPending = false;
            sync();
        },
        Qt::QueuedConnection);
}

void GroundShadowWindow::sync()
{
    QQuickWindow* scene = m_placedIn ? m_placedIn->window() : nullptr;
    const QSize ellipse(qRound(m_rect.width()), qRound(m_rect.height()));
    if (!m_shown && scene && scene->isVisible() && showsShadow()) {
        // The overlay draws the shadow again from its next frame: the window goes once that is
        // out, so no frame shows the figure without its shadow.
        if (std::exchange(m_hidePending, true))
            return;
        connect(
            scene, &QQuickWindow::frameSwapped, this,
            [this] {
                m_hidePending = false;
                if (!m_shown)
                    hide();
            },
            Qt::SingleShotConnection);
        scene->update();
        return;
    }
    if (!m_shown || !scene || !scene->isVisible() || ellipse.isEmpty()) {
        hide();
        return;
    }
    qreal opacity = m_opacity;
    for (const QQuickItem* item = m_placedIn; item; item = item->parentItem())
        opacity *= item->opacity();
    if (opacity <= 0) {
        hide();
        return;
    }
    if (!showsShadow() && !m_overlayDropsShadow) {
        // The overlay's own shadow goes in its next frame: this one shows once that is out, so no
        // frame shows both.
        if (std::exchange(m_showPending, true))
            return;
        connect(
            scene, &QQuickWindow::frameSwapped, this,
            [this] {
                m_showPending = false;
                m_overlayDropsShadow = m_shown;
                if (m_shown)
                    sync();
            },
            Qt::SingleShotConnection);
        scene->update();
        return;
    }
    const int blur = std::max(0, qRound(m_blurRadius));
    const bool changed = updatePicture(ellipse, blur, opacity);
    // The same whole pixels as DesktopCompanionGroundShadow: the ellipse's top left rounded in
    // the scene, centred on the (fractional) box.
    const QPointF sceneOrigin = m_placedIn->mapToScene(m_rect.topLeft());
    const QPoint ellipseInScene(int(std::round(sceneOrigin.x() + (m_rect.width() - ellipse.width()) / 2)),
                                int(std::round(sceneOrigin.y() + (m_rect.height() - ellipse.height()) / 2)));
    const int reach = GroundShadowPicture::blurReach(blur);
    const QPoint topLeft = ellipseInScene - QPoint(reach, reach);
    // Near the feet of a figure in its own window, the shadow is drawn in that window.
    NativeSpineRenderView* view = m_figureView;
    if (view && view->window() == scene && view->drawsInOwnWindow()) {
        const QPoint viewCorner = (view->mapToScene(QPointF(0, 0)) + view->placeShift()).toPoint();
        const QPoint at = topLeft - viewCorner;
        if (liesUnderFigure(at)) {
            const bool moved = m_underlayView != view;
            if (moved)
                dropUnderlay();
            view->setOwnWindowUnderlay(&m_picture, at, changed || moved);
            m_underlayView = view;
            if (m_window)
                m_window->hide();
            return;
        }
    }
    const QPoint place = scene->mapToGlobal(topLeft);
    // Nothing of the shadow beyond the overlay's edges, as in the overlay.
    const QRect shownPart = QRect(-topLeft, scene->size());
    if (!m_window) {
        m_window = std::make_unique<NativeSpineFigureWindow>(*scene);
        m_window->setTitle(QStringLiteral("Fablewisp Shadow"));
    }
    const bool wasVisible = m_window->isVisible();
    if (changed || !wasVisible)
        m_window->present(m_picture, shownPart, QRegion(m_picture.rect()), place);
    else
        m_window->moveTo(shownPart, place);
    if (!wasVisible && m_window->isVisible()) {
        QEvent shownEvent(shownEventType());
        QCoreApplication::sendEvent(m_window.get(), &shownEvent);
    }
    // Out of the figure's window once the window of its own shows it.
    dropUnderlay();
}

} // namespace plumora

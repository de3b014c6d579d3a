#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionItem.h"

#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"

#include <QImageReader>
#include <QQuickWindow>

namespace plumora {

DesktopCompanionInteractionItem::DesktopCompanionInteractionItem(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptHoverEvents(true);
}

DesktopCompanionInteractionItem::~DesktopCompanionInteractionItem()
{
    // Nothing else would end a drag of this item: the figure is put down where it is.
    cancelDraggingGesture();
    // The view may outlive this item's own part and still announce a shift or a mask.
    if (m_renderView)
        disconnect(m_renderView, nullptr, this, nullptr);
    if (m_surfaces)
        m_surfaces->removeCompanionRegion(this);
}

void DesktopCompanionInteractionItem::setController(DesktopInteractionController* controller)
{
    if (m_controller == controller)
        return;
    // A gesture in progress belongs to the old controller.
    cancelDraggingGesture();
    m_gestures.reset();
    m_controller = controller;
    makeGestures();
    rebuildRegion();
    Q_EMIT controllerChanged();
}

void DesktopCompanionInteractionItem::cancelDraggingGesture()
{
    if (m_gestures && m_gestures->gesturePending())
        m_gestures->cancelGesture();
}

void DesktopCompanionInteractionItem::setStage(QQuickItem* stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    Q_EMIT stageChanged();
}

void DesktopCompanionInteractionItem::setRenderView(QQuickItem* view)
{
    if (m_renderView == view)
        return;
    if (m_renderView)
        disconnect(m_renderView, nullptr, this, nullptr);
    m_renderView = view;
    // The live mask is rebuilt at its own pace, at times with no frame drawn after it.
    if (const auto* render = qobject_cast<const NativeSpineRenderView*>(view)) {
        connect(render, &NativeSpineRenderView::liveHitMaskChanged, this,
                &DesktopCompanionInteractionItem::announceShapeChange);
        // The figure walks away from this item while the stage holds it still.
        connect(render, &NativeSpineRenderView::placeShiftChanged, this, [this] {
            if (m_surfaces)
                m_surfaces->announceCompanionRegionMoved();
        });
    }
    announceShapeChange();
    Q_EMIT renderViewChanged();
}

void DesktopCompanionInteractionItem::setInteractionEnabled(bool enabled)
{
    if (m_interactionEnabled == enabled)
        return;
    m_interactionEnabled = enabled;
    announceShapeChange();
    Q_EMIT interactionEnabledChanged();
}

void DesktopCompanionInteractionItem::setAcceptsFullBounds(bool accepts)
{
    if (m_region.acceptsFullBounds == accepts)
        return;
    m_region.acceptsFullBounds = accepts;
    announceShapeChange();
    Q_EMIT acceptsFullBoundsChanged();
}

void DesktopCompanionInteractionItem::setPreviewImageSource(const QUrl& source)
{
    if (m_previewSource == source)
        return;
    m_previewSource = source;
    m_previewImage = QImage();
    const QString path = source.isLocalFile()                      ? source.toLocalFile()
                         : source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path()
                                                                   : QString();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAllocationLimit(previewAllocationLimitMegabytes);
        m_previewImage = reader.read();
    }
    rebuildRegion();
    Q_EMIT previewImageSourceChanged();
}

void DesktopCompanionInteractionItem::setUsesPreviewSilhouette(bool uses)
{
    if (m_usesPreviewSilhouette == uses)
        return;
    m_usesPreviewSilhouette = uses;
    rebuildRegion();
    Q_EMIT usesPreviewSilhouetteChanged();
}

void DesktopCompanionInteractionItem::rebuildRegion()
{
    const bool fullBounds = m_region.acceptsFullBounds;
    if (m_controller) {
        m_region = DesktopCompanionHitRegion::make(m_previewImage, m_usesPreviewSilhouette, fullBounds,
                                                   m_controller->silhouetteMasks());
    } else {
        m_region = DesktopCompanionHitRegion{};
        m_region.acceptsFullBounds = fullBounds;
    }
    announceShapeChange();
}

const NativeSpineRenderView* DesktopCompanionInteractionItem::maskingView() const
{
    if (m_region.acceptsFullBounds)
        return nullptr;
    const auto* view = qobject_cast<const NativeSpineRenderView*>(m_renderView.data());
    return view && view->masksDrawnFrame() ? view : nullptr;
}

bool DesktopCompanionInteractionItem::regionContains(const QPointF& point) const
{
    if (const NativeSpineRenderView* view = maskingView())
        return view->hitTest(mapToItem(view, point));
    return m_region.contains(point, QRectF(0, 0, width(), height()));
}

bool DesktopCompanionInteractionItem::contains(const QPointF& point) const
{
    return m_interactionEnabled && regionContains(point);
}

bool DesktopCompanionInteractionItem::companionRegionContains(const QPointF& windowPoint) const
{
    if (!m_interactionEnabled)
        return false;
    // Asked on every frame the figure draws: the point goes straight into the view that holds the
    // mask, as each mapping walks every ancestor's transform.
    // The figure stands where its view is, moved by the view's shift.
    const QPointF shifted = windowPoint - companionRegionShift();
    if (const NativeSpineRenderView* view = maskingView())
        return view->hitTest(view->mapFromScene(shifted));
    return regionContains(mapFromScene(shifted));
}

QPointF DesktopCompanionInteractionItem::companionRegionShift() const
{
    const auto* view = qobject_cast<const NativeSpineRenderView*>(m_renderView.data());
    return view ? view->placeShift() : QPointF();
}

QPointF DesktopCompanionInteractionItem::stagePoint(const QPointF& scenePoint) const
{
    return m_stage ? m_stage->mapFromScene(scenePoint) : scenePoint;
}

QSizeF DesktopCompanionInteractionItem::stageSize() const
{
    if (m_stage)
        return m_stage->size();
    return window() ? QSizeF(window()->size()) : QSizeF();
}

DesktopCompanionPointerReading DesktopCompanionInteractionItem::readGlobalPointer() const
{
    const PointerSource* pointer = m_controller ? m_controller->pointerSource() : nullptr;
    if (!pointer)
        return {};
    // One reading: a place and buttons read apart may belong to different moments of the hand.
    const PointerState now = pointer->state();
    DesktopCompanionPointerReading reading;
    reading.primaryButtonDown = now.buttons.testFlag(Qt::LeftButton);
    if (window())
        reading.stagePoint = stagePoint(window()->mapFromGlobal(now.location));
    return reading;
}

void DesktopCompanionInteractionItem::makeGestures()
{
    if (!m_controller)
        return;
    m_gestures = std::make_unique<DesktopCompanionInteractionController>(
        DesktopCompanionInteractionController::Parts{.clock = m_controller->clock(), .host = *this});
}

void DesktopCompanionInteractionItem::companionTapped()
{
    if (m_controller)
        m_controller->handleDesktopCompanionTap();
}

void DesktopCompanionInteractionItem::companionSecondaryTapped()
{
    if (m_controller)
        m_controller->handleDesktopCompanionSecondaryTap();
}

void DesktopCompanionInteractionItem::companionDragBegan(const DesktopCompanionDragState& state)
{
    if (m_controller)
        m_controller->beginDesktopDrag(state, stageSize(), size());
}

void DesktopCompanionInteractionItem::companionDragChanged(const DesktopCompanionDragState& state)
{
    if (m_controller)
        m_controller->updateDesktopDrag(state, stageSize(), size());
}

void DesktopCompanionInteractionItem::companionDragEnded(const DesktopCompanionDragState& state)
{
    if (m_controller)
        m_controller->endDesktopDrag(state, stageSize(), size());
}

void DesktopCompanionInteractionItem::companionDragCancelled()
{
    if (m_controller)
        m_controller->cancelDesktopDrag(true);
}

void DesktopCompanionInteractionItem::companionDragReplaced()
{
    if (m_controller)
        m_controller->cancelDesktopDrag(false);
}

void DesktopCompanionInteractionItem::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactionEnabled || !m_gestures) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_gestures->mouseDown(stagePoint(event->scenePosition()), event->timestamp());
    // A right press is taken so its release comes here; it shows no menu of its own.
    event->accept();
}

void DesktopCompanionInteractionItem::mouseMoveEvent(QMouseEvent* event)
{
    if (m_gestures && event->buttons().testFlag(Qt::LeftButton))
        m_gestures->mouseDragged(stagePoint(event->scenePosition()), event->timestamp());
    event->accept();
}

void DesktopCompanionInteractionItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_gestures) {
        if (event->button() == Qt::LeftButton)
            m_gestures->mouseUp(stagePoint(event->scenePosition()), event->timestamp());
        else if (event->button() == Qt::RightButton)
            m_gestures->rightMouseUp();
    }
    event->accept();
}

void DesktopCompanionInteractionItem::hoverEnterEvent(QHoverEvent* event)
{
    setHovered(true);
    event->accept();
}

void DesktopCompanionInteractionItem::hoverLeaveEvent(QHoverEvent* event)
{
    setHovered(false);
    event->accept();
}

void DesktopCompanionInteractionItem::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

void DesktopCompanionInteractionItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        joinWindowSurfaces();
}

void DesktopCompanionInteractionItem::announceShapeChange()
{
    if (m_surfaces)
        Q_EMIT m_surfaces->shapeChanged();
}

void DesktopCompanionInteractionItem::joinWindowSurfaces()
{
    OverlayInputSurfaces* surfaces = OverlayInputSurfaces::of(window());
    if (surfaces == m_surfaces)
        return;
    if (m_surfaces)
        m_surfaces->removeCompanionRegion(this);
    m_surfaces = surfaces;
    if (m_surfaces)
        m_surfaces->addCompanionRegion(this, this);
}

} // namespace plumora

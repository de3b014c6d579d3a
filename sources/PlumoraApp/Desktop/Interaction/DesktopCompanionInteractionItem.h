#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopCompanionHitRegion.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/ShellHosts/OverlayInput.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class NativeSpineRenderView;
class OverlayInputSurfaces;

// The desktop figure's pointer surface: laid over the figure, it takes only presses that hit
// the companion (the rendered frame's live mask, else the preview silhouette, else a fixed
// outline) and turns them into taps, secondary taps and drags for the interaction controller.
// It is the overlay's shaped region, so the click-through tracker asks it whether the pointer
// is on the companion. Stage points are measured from `stage`'s top-left corner.
class DesktopCompanionInteractionItem : public QQuickItem,
                                        public OverlayCompanionRegion,
                                        public DesktopCompanionGestureHost
{
    Q_OBJECT
    QML_ELEMENT
    // The controller that receives the taps and drags (a DesktopInteractionController).
    Q_PROPERTY(plumora::DesktopInteractionController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The item whose top-left corner and size are the stage's; none: the window's content.
    Q_PROPERTY(QQuickItem* stage READ stage WRITE setStage NOTIFY stageChanged)
    // The figure's render view (a NativeSpineRenderView), whose live hit mask wins when present.
    Q_PROPERTY(QQuickItem* renderView READ renderView WRITE setRenderView NOTIFY renderViewChanged)
    // False: no press is taken and the region never accepts.
    Q_PROPERTY(bool interactionEnabled READ interactionEnabled WRITE setInteractionEnabled NOTIFY
                   interactionEnabledChanged)
    // Every point of the rectangle hits.
    Q_PROPERTY(bool acceptsFullBounds READ acceptsFullBounds WRITE setAcceptsFullBounds NOTIFY
                   acceptsFullBoundsChanged)
    // The pack's preview picture, whose silhouette is the region while no scene is drawn.
    Q_PROPERTY(QUrl previewImageSource READ previewImageSource WRITE setPreviewImageSource NOTIFY
                   previewImageSourceChanged)
    Q_PROPERTY(bool usesPreviewSilhouette READ usesPreviewSilhouette WRITE setUsesPreviewSilhouette NOTIFY
                   usesPreviewSilhouetteChanged)
    // The pointer is over the item.
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)

public:
    // Larger preview pictures are refused.
    static constexpr int previewAllocationLimitMegabytes = 64;

    explicit DesktopCompanionInteractionItem(QQuickItem* parent = nullptr);
    ~DesktopCompanionInteractionItem() override;

    DesktopInteractionController* controller() const { return m_controller; }
    void setController(DesktopInteractionController* controller);
    QQuickItem* stage() const { return m_stage; }
    void setStage(QQuickItem* stage);
    QQuickItem* renderView() const { return m_renderView; }
    void setRenderView(QQuickItem* view);
    bool interactionEnabled() const { return m_interactionEnabled; }
    void setInteractionEnabled(bool enabled);
    bool acceptsFullBounds() const { return m_region.acceptsFullBounds; }
    void setAcceptsFullBounds(bool accepts);
    QUrl previewImageSource() const { return m_previewSource; }
    void setPreviewImageSource(const QUrl& source);
    bool usesPreviewSilhouette() const { return m_usesPreviewSilhouette; }
    void setUsesPreviewSilhouette(bool uses);
    bool hovered() const { return m_hovered; }

    const DesktopCompanionHitRegion& hitRegion() const { return m_region; }
    // Item coordinates.
    bool contains(const QPointF& point) const override;
    // OverlayCompanionRegion
    bool companionRegionContains(const QPointF& windowPoint) const override;
    QPointF companionRegionShift() const override;

    // The gesture state, for the owner's checks.
    const DesktopCompanionInteractionController* gestures() const { return m_gestures.get(); }

    // DesktopCompanionGestureHost: each goes to the desktop's interaction controller.
    void companionTapped() override;
    void companionSecondaryTapped() override;
    void companionDragBegan(const DesktopCompanionDragState& state) override;
    void companionDragChanged(const DesktopCompanionDragState& state) override;
    void companionDragEnded(const DesktopCompanionDragState& state) override;
    void companionDragCancelled() override;
    void companionDragReplaced() override;
    DesktopCompanionPointerReading readGlobalPointer() const override;

Q_SIGNALS:
    void controllerChanged();
    void stageChanged();
    void renderViewChanged();
    void interactionEnabledChanged();
    void acceptsFullBoundsChanged();
    void previewImageSourceChanged();
    void usesPreviewSilhouetteChanged();
    void hoveredChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // The figure's view when the live hit mask of its drawn frame decides what the region takes.
    const NativeSpineRenderView* maskingView() const;
    bool regionContains(const QPointF& point) const;
    QPointF stagePoint(const QPointF& scenePoint) const;
    QSizeF stageSize() const;
    void rebuildRegion();
    // Tells the click-through tracker that the region answers differently now.
    void announceShapeChange();
    void joinWindowSurfaces();
    void setHovered(bool hovered);
    void makeGestures();
    void cancelDraggingGesture();

    QPointer<DesktopInteractionController> m_controller;
    QPointer<QQuickItem> m_stage;
    QPointer<QQuickItem> m_renderView;
    QPointer<OverlayInputSurfaces> m_surfaces;
    bool m_interactionEnabled = true;
    bool m_usesPreviewSilhouette = false;
    bool m_hovered = false;
    QUrl m_previewSource;
    // Kept so its cache key, and so its mask, stays the same across rebuilds.
    QImage m_previewImage;
    DesktopCompanionHitRegion m_region;
    std::unique_ptr<DesktopCompanionInteractionController> m_gestures;
};

} // namespace plumora

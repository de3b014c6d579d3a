#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/GroundShadowWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Where the companion layer's figure and ground shadow stand: the figure's frame on whole pixels
// and the shadow's box, from the render position, the stage's motion flags and the render time
// (the shadow breathes while the figure walks or turns). A walk moves both on every render tick;
// they are worked out here and handed to the figure's view (its shift) and the shadow's window
// directly, so that while the stage holds its items still those ticks wake no binding of the
// overlay. The items' own places (`itemPlace`, `itemShadowRect`) follow the figure except while
// held, when they keep those the hold began with and the view's shift says how far the figure went.
class DesktopCompanionFigurePlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The render position; none stands the figure a little right of the centre on the floor.
    Q_PROPERTY(plumora::DesktopCompanionPositionModel* position READ position WRITE setPosition NOTIFY
                   positionChanged)
    // The stage model whose drag, flight, walk and turn shape the shadow.
    Q_PROPERTY(
        plumora::DesktopStageModel* stageModel READ stageModel WRITE setStageModel NOTIFY stageModelChanged)
    // The stage state whose render time the shadow breathes by; each of its render ticks is also
    // handed to the figure's view (NativeSpineRenderView::joinMove).
    Q_PROPERTY(plumora::DesktopCompanionStageState* stageState READ stageState WRITE setStageState NOTIFY
                   stageStateChanged)
    // The layer's size, the figure's frame and the shadow's resting size.
    Q_PROPERTY(QSizeF stageSize READ stageSize WRITE setStageSize NOTIFY stageSizeChanged)
    Q_PROPERTY(QSizeF figureSize READ figureSize WRITE setFigureSize NOTIFY figureSizeChanged)
    Q_PROPERTY(QSizeF shadowSize READ shadowSize WRITE setShadowSize NOTIFY shadowSizeChanged)
    Q_PROPERTY(QString packID READ packID WRITE setPackID NOTIFY packIDChanged)
    // Whether the layer's items hold still where they stood.
    Q_PROPERTY(bool holds READ holds WRITE setHolds NOTIFY holdsChanged)
    // The figure's view, told how far the figure stands from its held frame (its placeShift).
    Q_PROPERTY(plumora::NativeSpineRenderView* figureView READ figureView WRITE setFigureView NOTIFY
                   figureViewChanged)
    // The shadow drawn outside the overlay, given the shadow's box as it is now.
    Q_PROPERTY(plumora::GroundShadowWindow* shadowWindow READ shadowWindow WRITE setShadowWindow NOTIFY
                   shadowWindowChanged)
    // Where the figure's frame item stands.
    Q_PROPERTY(QPoint itemPlace READ itemPlace NOTIFY itemPlaceChanged)
    // The overlay's shadow item's box (empty while the figure is held up, or where the floor is
    // under the panel).
    Q_PROPERTY(QRectF itemShadowRect READ itemShadowRect NOTIFY itemShadowRectChanged)
    // Whether the figure casts a shadow where it is now.
    Q_PROPERTY(bool castsShadow READ castsShadow NOTIFY castsShadowChanged)

public:
    explicit DesktopCompanionFigurePlacement(QObject* parent = nullptr);
    ~DesktopCompanionFigurePlacement() override;

    DesktopCompanionPositionModel* position() const { return m_position; }
    void setPosition(DesktopCompanionPositionModel* position);
    DesktopStageModel* stageModel() const { return m_stageModel; }
    void setStageModel(DesktopStageModel* model);
    DesktopCompanionStageState* stageState() const { return m_stageState; }
    void setStageState(DesktopCompanionStageState* state);
    QSizeF stageSize() const { return m_stageSize; }
    void setStageSize(QSizeF size);
    QSizeF figureSize() const { return m_figureSize; }
    void setFigureSize(QSizeF size);
    QSizeF shadowSize() const { return m_shadowSize; }
    void setShadowSize(QSizeF size);
    QString packID() const { return m_packID; }
    void setPackID(const QString& packID);
    bool holds() const { return m_holds; }
    void setHolds(bool holds);
    NativeSpineRenderView* figureView() const { return m_figureView; }
    void setFigureView(NativeSpineRenderView* view);
    GroundShadowWindow* shadowWindow() const { return m_shadowWindow; }
    void setShadowWindow(GroundShadowWindow* window);

    QPoint itemPlace() const { return m_itemPlace; }
    QRectF itemShadowRect() const { return m_itemShadowRect; }
    bool castsShadow() const { return m_shadowRect.width() > 0; }

    // Where the figure's frame stands now and its shadow's box, held or not.
    QPoint figurePlace() const { return m_figurePlace; }
    QRectF shadowRect() const { return m_shadowRect; }

signals:
    void positionChanged();
    void stageModelChanged();
    void stageStateChanged();
    void stageSizeChanged();
    void figureSizeChanged();
    void shadowSizeChanged();
    void packIDChanged();
    void holdsChanged();
    void figureViewChanged();
    void shadowWindowChanged();
    void itemPlaceChanged();
    void itemShadowRectChanged();
    void castsShadowChanged();

private:
    void relayout();
    void renderTicked();
    bool shadowBreathes() const;
    QPointF liveFigureOrigin() const;
    QRectF liveShadowRect(QPointF origin) const;
    // The figure's shift from its frame item, written to the view.
    void shiftFigure();

    QPointer<DesktopCompanionPositionModel> m_position;
    QPointer<DesktopStageModel> m_stageModel;
    QPointer<DesktopCompanionStageState> m_stageState;
    QPointer<NativeSpineRenderView> m_figureView;
    QPointer<GroundShadowWindow> m_shadowWindow;
    QSizeF m_stageSize;
    QSizeF m_figureSize;
    QSizeF m_shadowSize;
    QString m_packID;
    bool m_holds = false;
    // Whether the items were placed once: a hold from the start keeps them where the figure stood.
    bool m_placed = false;
    QPoint m_figurePlace;
    QRectF m_shadowRect;
    QPoint m_itemPlace;
    QRectF m_itemShadowRect;
};

} // namespace plumora

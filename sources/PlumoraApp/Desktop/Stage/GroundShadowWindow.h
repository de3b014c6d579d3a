#pragma once

#include "PlumoraApp/Desktop/Stage/GroundShadowPictures.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderView.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class NativeSpineFigureWindow;

// The ground shadow drawn outside the overlay, for the time the stage holds its items still while
// the figure walks in a window of its own: moving it costs the overlay no frame. It shows exactly
// the picture DesktopCompanionGroundShadow would draw for the same box, blur and opacity, on the
// same whole pixels. While it lies near the figure's feet it is drawn in the figure's own window,
// under the figure (a step then moves one window); where it does not (the figure high above it in
// a jump or a fall), in a small window of its own that takes no input and no focus and is stacked
// just above the overlay, under the figure's window. It shows only once the overlay drew a frame
// without its own shadow, and goes only once the overlay drew it again, so no frame shows two.
class GroundShadowWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The item whose coordinates `rect` is in (and whose window the shadow belongs to); its
    // opacity and its ancestors' fade the shadow as they would fade the overlay's.
    Q_PROPERTY(QQuickItem* placedIn READ placedIn WRITE setPlacedIn NOTIFY placedInChanged)
    // The shadow's box, as DesktopCompanionGroundShadow's geometry.
    Q_PROPERTY(QRectF rect READ rect WRITE setRect NOTIFY rectChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    // The shadow's own opacity, before its ancestors'.
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    // Whether the window shows; hidden, it keeps nothing on screen.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The figure's view, whose own window draws the shadow while it lies near the figure's feet.
    Q_PROPERTY(plumora::NativeSpineRenderView* figureView READ figureView WRITE setFigureView NOTIFY
                   figureViewChanged)

public:
    explicit GroundShadowWindow(QObject* parent = nullptr);
    ~GroundShadowWindow() override;

    // Sent to the window (through the application's event filters) each time just after it
    // showed: whoever stacks the program's windows puts it just above the window it belongs to,
    // which leaves it under the figure's.
    static QEvent::Type shownEventType();

    QQuickItem* placedIn() const { return m_placedIn; }
    void setPlacedIn(QQuickItem* item);
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF& rect);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    NativeSpineRenderView* figureView() const { return m_figureView; }
    void setFigureView(NativeSpineRenderView* view);
    // Whether the figure's own window draws the shadow now.
    bool drawnWithFigure() const { return m_underlayView != nullptr; }

    // The window while there is one; for tests and diagnostics.
    const QWindow* window() const;

signals:
    void placedInChanged();
    void rectChanged();
    void blurRadiusChanged();
    void opacityChanged();
    void shownChanged();
    void figureViewChanged();

private:
    void syncSoon();
    void sync();
    void hide();
    // Takes the shadow out of the figure's window.
    void dropUnderlay();
    bool showsShadow() const;
    // Whether the shadow, its picture's top left corner at `at` from the figure's view, lies near
    // enough to the figure's feet to be drawn in its window.
    bool liesUnderFigure(QPoint at) const;
    // The picture for the current box, blur and opacity; true when it is not the one shown.
    bool updatePicture(QSize ellipse, int blur, qreal opacity);

    QPointer<QQuickItem> m_placedIn;
    QRectF m_rect;
    qreal m_blurRadius = 0;
    qreal m_opacity = 1;
    bool m_shown = false;
    bool m_syncPending = false;
    // Hidden once the overlay drew the shadow again.
    bool m_hidePending = false;
    // Shown once the overlay drew a frame without its own shadow.
    bool m_showPending = false;
    bool m_overlayDropsShadow = false;
    QPointer<NativeSpineRenderView> m_figureView;
    // The view whose own window draws the shadow now.
    QPointer<NativeSpineRenderView> m_underlayView;
    GroundShadowPictures m_pictures;
    // What the window shows, and what it was made from.
    QImage m_picture;
    QSize m_pictureEllipse;
    int m_pictureBlur = -1;
    qreal m_pictureOpacity = -1;
    std::unique_ptr<NativeSpineFigureWindow> m_window;
};

} // namespace plumora

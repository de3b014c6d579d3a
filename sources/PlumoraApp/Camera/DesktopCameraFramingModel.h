#pragma once

#include "PlumoraApp/Camera/DesktopCameraCropGeometry.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialCamera.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class Clock;
class DesktopCameraController;
class DesktopCameraFraming;
class DesktopStageModel;

// What the framing overlay shows and does: the mode and area pickers, the capture button's face,
// the hint, and the crop frame. A drag moves a live frame held here; the stored offset and size
// change only when the drag ends. Every touch of the frame or the toolbar keeps the companion
// where it is for 30 seconds more, never less than a hold already granted. Stage points.
class DesktopCameraFramingModel : public QObject, public DesktopRadialCamera
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(bool presented READ presented NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString area READ area NOTIFY changed)
    // One row per area the mode offers: id, title, symbol and whether it is the destructive tint.
    Q_PROPERTY(QVariantList areaButtons READ areaButtons NOTIFY changed)
    Q_PROPERTY(QString captureTitle READ captureTitle NOTIFY changed)
    Q_PROPERTY(QString captureSymbol READ captureSymbol NOTIFY changed)
    Q_PROPERTY(bool captureDestructive READ captureDestructive NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    // The companion's frame and the stage's size, from the stage.
    Q_PROPERTY(QRectF companionFrame READ companionFrame WRITE setCompanionFrame NOTIFY changed)
    Q_PROPERTY(QSizeF stageSize READ stageSize WRITE setStageSize NOTIFY changed)
    // The crop frame as drawn: the live one during a drag, else the stored one.
    Q_PROPERTY(QRectF cropRect READ cropRect NOTIFY changed)
    // The track square.
    Q_PROPERTY(QRectF trackRect READ trackRect NOTIFY changed)

public:
    static constexpr double holdSeconds = 30;

    // The framing's state is read from `framing`; its controls ask `camera`.
    struct Parts
    {
        DesktopCameraFraming& framing;
        DesktopCameraController& camera;
        DesktopStageModel& stage;
        Clock& clock;
    };

    explicit DesktopCameraFramingModel(Parts parts, QObject* parent = nullptr);

    bool presented() const;
    QString mode() const;
    QString area() const;
    QVariantList areaButtons() const;
    QString captureTitle() const;
    QString captureSymbol() const;
    bool captureDestructive() const;
    QString hint() const;
    QRectF companionFrame() const { return m_companionFrame; }
    void setCompanionFrame(const QRectF& frame);
    QSizeF stageSize() const { return m_stageSize; }
    void setStageSize(const QSizeF& size);
    QRectF cropRect() const;
    QRectF committedCropRect() const;
    QRectF trackRect() const;
    bool dragging() const { return m_liveCrop.has_value(); }

    // The radial menu's camera button, through DesktopRadialCamera.
    void open();
    // DesktopRadialCamera
    void openFromRadialMenu() override { open(); }
    Q_INVOKABLE void selectMode(const QString& mode);
    Q_INVOKABLE void selectArea(const QString& area);
    // Starts the photo or the recording; the overlay does not wait for it.
    Q_INVOKABLE void capture(const QRectF& stageViewport);
    Q_INVOKABLE void close();
    Q_INVOKABLE void keepCaptureHoldAlive();
    // A drag's translation so far: the whole frame moves, or one corner (0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right) resizes it.
    Q_INVOKABLE void dragMove(double dx, double dy);
    Q_INVOKABLE void dragCorner(int corner, double dx, double dy);
    Q_INVOKABLE void endDrag();

Q_SIGNALS:
    void changed();

private:
    QRectF stageBounds() const;
    void setLive(const QRectF& frame);

    DesktopCameraFraming& m_framing;
    DesktopCameraController& m_camera;
    DesktopStageModel& m_stage;
    Clock& m_clock;
    QRectF m_companionFrame;
    QSizeF m_stageSize;
    std::optional<QRectF> m_liveCrop;
};

} // namespace plumora

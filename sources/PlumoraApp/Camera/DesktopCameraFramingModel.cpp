#include "PlumoraApp/Camera/DesktopCameraFramingModel.h"

#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

namespace {

QString hintFor(DesktopCameraCaptureArea area)
{
    switch (area) {
    case DesktopCameraCaptureArea::fullScreen:
        return QStringLiteral("Capture your entire screen");
    case DesktopCameraCaptureArea::smartCrop:
        return QStringLiteral("Drag corners to resize. Drag center to move.");
    case DesktopCameraCaptureArea::trackCompanion:
        return QStringLiteral("Auto-follows companion as they move.");
    }
    return {};
}

} // namespace

DesktopCameraFramingModel::DesktopCameraFramingModel(Parts parts, QObject* parent)
    : QObject(parent), m_framing(parts.framing), m_camera(parts.camera), m_stage(parts.stage),
      m_clock(parts.clock)
{
    for (const auto signal : {&DesktopCameraFraming::presentedChanged, &DesktopCameraFraming::modeChanged,
                              &DesktopCameraFraming::areaChanged, &DesktopCameraFraming::cropOffsetChanged,
                              &DesktopCameraFraming::cropSizeChanged})
        connect(&m_framing, signal, this, &DesktopCameraFramingModel::changed);
    // A drag left unfinished by a closing overlay does not outlive it.
    connect(&m_framing, &DesktopCameraFraming::presentedChanged, this, [this] {
        if (!m_framing.presented())
            m_liveCrop.reset();
    });
}

bool DesktopCameraFramingModel::presented() const
{
    return m_framing.presented();
}

QString DesktopCameraFramingModel::mode() const
{
    return m_framing.mode() == DesktopCameraCaptureMode::photo ? QStringLiteral("photo")
                                                               : QStringLiteral("video");
}

QString DesktopCameraFramingModel::area() const
{
    return DesktopCameraValues::rawValue(m_framing.area());
}

QVariantList DesktopCameraFramingModel::areaButtons() const
{
    QVariantList rows;
    for (const auto area : {DesktopCameraCaptureArea::fullScreen, DesktopCameraCaptureArea::smartCrop,
                            DesktopCameraCaptureArea::trackCompanion}) {
        if (!DesktopCameraValues::isAvailable(area, m_framing.mode()))
            continue;
        rows.append(
            QVariantMap{{QStringLiteral("id"), DesktopCameraValues::rawValue(area)},
                        {QStringLiteral("title"), DesktopCameraValues::title(area)},
                        {QStringLiteral("symbol"), DesktopCameraValues::symbol(area)},
                        {QStringLiteral("destructive"), area == DesktopCameraCaptureArea::trackCompanion}});
    }
    return rows;
}

QString DesktopCameraFramingModel::captureTitle() const
{
    return m_framing.mode() == DesktopCameraCaptureMode::photo ? QStringLiteral("Capture")
                                                               : QStringLiteral("Record");
}

QString DesktopCameraFramingModel::captureSymbol() const
{
    return DesktopCameraValues::symbol(m_framing.mode());
}

bool DesktopCameraFramingModel::captureDestructive() const
{
    return m_framing.mode() == DesktopCameraCaptureMode::video;
}

QString DesktopCameraFramingModel::hint() const
{
    return hintFor(m_framing.area());
}

void DesktopCameraFramingModel::setCompanionFrame(const QRectF& frame)
{
    if (std::exchange(m_companionFrame, frame) != frame)
        Q_EMIT changed();
}

void DesktopCameraFramingModel::setStageSize(const QSizeF& size)
{
    if (std::exchange(m_stageSize, size) != size)
        Q_EMIT changed();
}

QRectF DesktopCameraFramingModel::stageBounds() const
{
    return {QPointF(0, 0), m_stageSize};
}

QRectF DesktopCameraFramingModel::committedCropRect() const
{
    return DesktopCameraCropGeometry::cropFrame(m_companionFrame, m_framing.cropOffset(),
                                                m_framing.cropSize(), m_stageSize);
}

QRectF DesktopCameraFramingModel::cropRect() const
{
    return m_liveCrop.value_or(committedCropRect());
}

QRectF DesktopCameraFramingModel::trackRect() const
{
    return DesktopCameraCropGeometry::trackingSquare(m_companionFrame, m_stageSize);
}

void DesktopCameraFramingModel::open()
{
    m_camera.openDesktopCameraCapture();
}

void DesktopCameraFramingModel::selectMode(const QString& mode)
{
    m_camera.setDesktopCameraCaptureMode(mode == u"video" ? DesktopCameraCaptureMode::video
                                                          : DesktopCameraCaptureMode::photo);
}

void DesktopCameraFramingModel::selectArea(const QString& area)
{
    if (const auto value = DesktopCameraValues::captureArea(area))
        m_camera.setDesktopCameraCaptureArea(*value);
}

void DesktopCameraFramingModel::capture(const QRectF& stageViewport)
{
    // Owned by the camera: the capture outlives the overlay, which goes as it starts.
    startTask(
        m_clock, &m_camera, QStringLiteral("camera capture"),
        [camera = &m_camera, stageViewport, frame = m_companionFrame](TaskContext context) -> QCoro::Task<> {
            co_await camera->triggerDesktopCameraCapture(context, stageViewport, frame);
        });
}

void DesktopCameraFramingModel::close()
{
    m_camera.closeDesktopCameraCapture(true);
}

void DesktopCameraFramingModel::keepCaptureHoldAlive()
{
    const QDateTime until = m_clock.now().addMSecs(qint64(holdSeconds * 1000));
    const auto& current = m_stage.desktopInteractionHoldUntil();
    if (!current || until > *current)
        m_stage.setDesktopInteractionHoldUntil(until);
}

void DesktopCameraFramingModel::setLive(const QRectF& frame)
{
    m_liveCrop = frame;
    Q_EMIT changed();
    keepCaptureHoldAlive();
}

void DesktopCameraFramingModel::dragMove(double dx, double dy)
{
    setLive(DesktopCameraCropGeometry::movedFrame(committedCropRect(), QPointF(dx, dy), stageBounds()));
}

void DesktopCameraFramingModel::dragCorner(int corner, double dx, double dy)
{
    if (corner < 0 || corner >= int(allDesktopCameraCropCorners.size()))
        return;
    setLive(DesktopCameraCropGeometry::resizedFrame(committedCropRect(), allDesktopCameraCropCorners[corner],
                                                    QPointF(dx, dy), stageBounds()));
}

void DesktopCameraFramingModel::endDrag()
{
    const QRectF frame = cropRect();
    m_liveCrop.reset();
    m_framing.storeCropFrame(frame, m_companionFrame.center());
    Q_EMIT changed();
    keepCaptureHoldAlive();
}

} // namespace plumora

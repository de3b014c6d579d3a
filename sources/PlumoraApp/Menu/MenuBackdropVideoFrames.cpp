#include "PlumoraApp/Menu/MenuBackdropVideoFrames.h"

#include "PlumoraAppSupport/Published.h"

#include <QPainter>
#include <QPainterPath>
#include <QVideoFrame>
#include <QVideoSink>

namespace plumora {

QRectF MenuBackdropVideoFramesGeometry::aspectFillSource(QSizeF frame, QSizeF target)
{
    if (frame.isEmpty() || target.isEmpty())
        return QRectF(QPointF(0, 0), frame);
    const double scale = std::max(target.width() / frame.width(), target.height() / frame.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown);
}

std::optional<qint64> MenuBackdropVideoFramesPacing::pictureSlot(qint64 startMicroseconds)
{
    if (startMicroseconds < 0)
        return std::nullopt;
    // A millisecond's grace: start times are whole microseconds rounded down, so the frame that
    // opens a slot may stamp itself a hair before it.
    return (startMicroseconds + 1000) * kShownFramesPerSecond / 1'000'000;
}

MenuBackdropVideoFrames::MenuBackdropVideoFrames(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_sink(new QVideoSink(this))
{
    // Frames may be announced from the player's own thread; they are converted here, on ours.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MenuBackdropVideoFrames::takeFrame,
            Qt::QueuedConnection);
}

MenuBackdropVideoFrames::~MenuBackdropVideoFrames() = default;

void MenuBackdropVideoFrames::setCornerRadius(double radius)
{
    if (!published::assignValue(m_cornerRadius, radius))
        return;
    update();
    Q_EMIT cornerRadiusChanged();
}

void MenuBackdropVideoFrames::setBlurRadius(double radius)
{
    if (!published::assignValue(m_blurRadius, radius))
        return;
    update();
    Q_EMIT blurRadiusChanged();
}

void MenuBackdropVideoFrames::takeFrame(const QVideoFrame& frame)
{
    // A frame of the slot already shown is passed over before it is converted; a loop starting
    // again starts a new slot.
    const std::optional<qint64> slot = MenuBackdropVideoFramesPacing::pictureSlot(frame.startTime());
    if (slot && slot == m_shownSlot && !m_frame.isNull())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    const bool first = m_frame.isNull();
    m_frame = std::move(image);
    m_shownSlot = slot;
    update();
    if (first)
        Q_EMIT hasFrameChanged();
}

void MenuBackdropVideoFrames::paint(QPainter* painter)
{
    if (m_frame.isNull())
        return;
    const QRectF bounds = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter->setClipPath(shape);
    painter->drawImage(
        bounds, m_frame,
        MenuBackdropVideoFramesGeometry::aspectFillSource(QSizeF(m_frame.size()), bounds.size()));
}

} // namespace plumora

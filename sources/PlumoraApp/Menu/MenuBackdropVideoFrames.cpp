#include "PlumoraApp/Menu/MenuBackdropVideoFrames.h"

#include "PlumoraAppSupport/Published.h"
#include "PlumoraPlatformKit/ProcessMemory.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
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
    m_stepper.setInterval(1000 / MenuBackdropVideoFramesPacing::kShownFramesPerSecond);
    connect(&m_stepper, &QTimer::timeout, this, &MenuBackdropVideoFrames::stepLoop);
}

namespace {

// The player and its pictures are let go in the next turns of the event loop, the decoder's
// threads as they finish: their memory is handed back a moment later.
void returnTheirMemorySoon()
{
    if (auto* application = QCoreApplication::instance())
        QTimer::singleShot(std::chrono::seconds(1), application, &returnFreedMemoryToSystem);
}

} // namespace

MenuBackdropVideoFrames::~MenuBackdropVideoFrames()
{
    returnTheirMemorySoon();
}

void MenuBackdropVideoFrames::setCornerRadius(double radius)
{
    if (!published::assignValue(m_cornerRadius, radius))
        return;
    dropPictures();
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

void MenuBackdropVideoFrames::setHeld(bool held)
{
    if (!published::assignValue(m_held, held))
        return;
    if (m_held)
        m_stepper.stop();
    else if (m_loop.isComplete())
        m_stepper.start();
    Q_EMIT heldChanged();
}

double MenuBackdropVideoFrames::position() const
{
    const std::optional<qint64> slot = m_loop.shownSlot();
    return slot ? double(*slot) * 1000 / MenuBackdropVideoFramesPacing::kShownFramesPerSecond : 0;
}

void MenuBackdropVideoFrames::takeFrame(const QVideoFrame& frame)
{
    if (m_loop.isComplete() || m_held)
        return;
    const QImage previous = shownPicture();
    const std::optional<qint64> slot = MenuBackdropVideoFramesPacing::pictureSlot(frame.startTime());
    if (!slot) {
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        m_unplaced = makePicture(image);
        show(previous);
        return;
    }
    // A frame of the slot already shown, or of one held from an earlier pass, is not converted;
    // a loop starting again starts a new slot.
    if (*slot == m_loop.shownSlot() && m_unplaced.isNull())
        return;
    QImage picture;
    if (!m_loop.holds(*slot)) {
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        picture = makePicture(image);
    }
    if (!m_loop.take(*slot, std::move(picture)))
        return;
    m_unplaced = QImage();
    show(previous);
    Q_EMIT positionChanged();
    if (m_loop.isComplete()) {
        if (!m_held)
            m_stepper.start();
        Q_EMIT decodedOnceChanged();
        returnTheirMemorySoon();
    }
}

void MenuBackdropVideoFrames::show(const QImage& previous)
{
    update();
    if (previous.isNull())
        Q_EMIT hasFrameChanged();
}

void MenuBackdropVideoFrames::stepLoop()
{
    m_loop.step();
    update();
    Q_EMIT positionChanged();
}

QSize MenuBackdropVideoFrames::picturePixelSize() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return (size() * ratio).toSize();
}

QImage MenuBackdropVideoFrames::makePicture(const QImage& frame) const
{
    const QSize pixels = picturePixelSize();
    if (pixels.isEmpty())
        return frame;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRectF bounds(QPointF(0, 0), QSizeF(pixels));
    const double radius = m_cornerRadius * pixels.width() / std::max(1.0, width());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    painter.setClipPath(shape);
    painter.drawImage(bounds, frame,
                      MenuBackdropVideoFramesGeometry::aspectFillSource(QSizeF(frame.size()), bounds.size()));
    return picture;
}

void MenuBackdropVideoFrames::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        dropPictures();
}

void MenuBackdropVideoFrames::dropPictures()
{
    if (!m_loop.shownSlot())
        return;
    const bool wasComplete = m_loop.isComplete();
    m_loop.clear();
    m_stepper.stop();
    update();
    Q_EMIT hasFrameChanged();
    if (wasComplete)
        Q_EMIT decodedOnceChanged();
}

const QImage& MenuBackdropVideoFrames::shownPicture() const
{
    return m_unplaced.isNull() ? m_loop.shown() : m_unplaced;
}

void MenuBackdropVideoFrames::paint(QPainter* painter)
{
    const QImage& picture = shownPicture();
    if (picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), picture);
}

} // namespace plumora

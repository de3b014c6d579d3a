#include "PlumoraApp/Menu/MenuBackdropVideoFrames.h"

#include "PlumoraApp/Menu/MenuBackdropDecoding.h"
#include "PlumoraApp/Menu/MenuBackdropPacing.h"
#include "PlumoraApp/Menu/MenuLogging.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraPlatformKit/ProcessMemory.h"

#include <QCoreApplication>
#include <QPainter>
#include <QQuickWindow>

namespace plumora {

MenuBackdropVideoFrames::MenuBackdropVideoFrames(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    m_stepper.setInterval(1000 / MenuBackdropPacing::kShownFramesPerSecond);
    connect(&m_stepper, &QTimer::timeout, this, &MenuBackdropVideoFrames::stepLoop);
    // Size, window and properties settle together while the view is laid out: one decoding
    // starts after them.
    m_decodeSoon.setSingleShot(true);
    m_decodeSoon.setInterval(0);
    connect(&m_decodeSoon, &QTimer::timeout, this, &MenuBackdropVideoFrames::startDecoding);
}

namespace {

// The pictures are let go with the item, the pipe's buffers as the decoding ends: their memory
// is handed back a moment later.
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

void MenuBackdropVideoFrames::setSource(const QUrl& source)
{
    if (!published::assignValue(m_source, source))
        return;
    decodeAgainSoon();
    Q_EMIT sourceChanged();
}

void MenuBackdropVideoFrames::setStartAt(double milliseconds)
{
    if (published::assignValue(m_startAt, milliseconds))
        Q_EMIT startAtChanged();
}

void MenuBackdropVideoFrames::setCornerRadius(double radius)
{
    if (!published::assignValue(m_cornerRadius, radius))
        return;
    decodeAgainSoon();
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
    updateStepping();
    Q_EMIT heldChanged();
}

double MenuBackdropVideoFrames::position() const
{
    const std::optional<qint64> slot = m_loop.shownSlot();
    return slot ? MenuBackdropPacing::slotStartMilliseconds(*slot) : m_startAt;
}

void MenuBackdropVideoFrames::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    decodeAgainSoon();
}

void MenuBackdropVideoFrames::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        decodeAgainSoon();
}

void MenuBackdropVideoFrames::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        decodeAgainSoon();
}

void MenuBackdropVideoFrames::decodeAgainSoon()
{
    if (isComponentComplete())
        m_decodeSoon.start();
}

void MenuBackdropVideoFrames::startDecoding()
{
    const QSize pixels = picturePixelSize();
    const Shape shape{.source = m_source,
                      .pixels = pixels,
                      .cornerRadiusPixels = m_cornerRadius * pixels.width() / std::max(1.0, width())};
    if (shape == m_shape)
        return;
    m_shape = shape;
    // The new pass begins where the shown picture is, which stays until the pass's first one
    // arrives rather than leaving the card empty meanwhile.
    if (const std::optional<qint64> shown = m_loop.shownSlot())
        m_startAt = MenuBackdropPacing::slotStartMilliseconds(*shown);
    m_still = shownPicture();
    const bool wasComplete = m_loop.isComplete();
    m_loop = MenuBackdropFrameLoop(MenuBackdropPacing::pictureSlot(qint64(m_startAt * 1000)).value_or(0));
    m_decoding.reset();
    updateStepping();
    if (wasComplete)
        Q_EMIT decodedOnceChanged();
    if (!m_source.isLocalFile() || pixels.isEmpty() || !window()) {
        dropStill();
        return;
    }
    m_decoding = std::make_unique<MenuBackdropDecoding>(MenuBackdropDecoding::Request{
        .program = MenuBackdropDecoding::defaultProgram(),
        .video = m_source.toLocalFile(),
        .pixels = pixels,
        .cornerRadiusPixels = shape.cornerRadiusPixels,
    });
    connect(m_decoding.get(), &MenuBackdropDecoding::pictureArrived, this,
            &MenuBackdropVideoFrames::takePicture);
    connect(m_decoding.get(), &MenuBackdropDecoding::passEnded, this, &MenuBackdropVideoFrames::endPass);
    connect(m_decoding.get(), &MenuBackdropDecoding::failed, this, &MenuBackdropVideoFrames::keepStill);
    m_decoding->start();
}

void MenuBackdropVideoFrames::dropStill()
{
    if (m_still.isNull())
        return;
    m_still = QImage();
    update();
    if (!hasFrame())
        Q_EMIT hasFrameChanged();
}

void MenuBackdropVideoFrames::takePicture(int slot, const QImage& picture)
{
    const bool hadFrame = hasFrame();
    if (m_loop.take(slot, picture))
        shownChanged(hadFrame);
}

void MenuBackdropVideoFrames::endPass(int length)
{
    const bool hadFrame = hasFrame();
    const bool shows = m_loop.end(length);
    // Deleted later: the decoding is still announcing its end.
    m_decoding.release()->deleteLater();
    if (shows)
        shownChanged(hadFrame);
    Q_EMIT decodedOnceChanged();
    returnTheirMemorySoon();
}

void MenuBackdropVideoFrames::keepStill(const QString& reason)
{
    qCWarning(lcMenu) << reason;
    m_still = shownPicture();
    const double at = position();
    m_loop = MenuBackdropFrameLoop();
    m_startAt = at;
    m_decoding.release()->deleteLater();
    updateStepping();
    returnTheirMemorySoon();
}

void MenuBackdropVideoFrames::stepLoop()
{
    if (!m_loop.step())
        return;
    update();
    Q_EMIT positionChanged();
}

void MenuBackdropVideoFrames::updateStepping()
{
    const bool step = !m_held && m_loop.shownSlot().has_value();
    if (step == m_stepper.isActive())
        return;
    if (step)
        m_stepper.start();
    else
        m_stepper.stop();
    Q_EMIT playingChanged();
}

void MenuBackdropVideoFrames::shownChanged(bool hadFrame)
{
    m_still = QImage();
    update();
    if (!hadFrame)
        Q_EMIT hasFrameChanged();
    Q_EMIT positionChanged();
    updateStepping();
}

QSize MenuBackdropVideoFrames::picturePixelSize() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return (size() * ratio).toSize();
}

const QImage& MenuBackdropVideoFrames::shownPicture() const
{
    return m_loop.shown().isNull() ? m_still : m_loop.shown();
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

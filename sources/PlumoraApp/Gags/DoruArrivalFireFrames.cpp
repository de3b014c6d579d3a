#include "PlumoraApp/Gags/DoruArrivalFireFrames.h"

#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace plumora {

DoruArrivalFireFrames::DoruArrivalFireFrames(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_sink(new QVideoSink(this))
{
    // The layer's player decodes the fire's video with Qt Multimedia's backend, whose probes of
    // absent hardware decoders would otherwise fill the log.
    quietMediaBackend();
    // Frames may be announced from the player's own thread; they are keyed here, on ours.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &DoruArrivalFireFrames::takeFrame,
            Qt::QueuedConnection);
}

QImage DoruArrivalFireFrames::keyedByBrightness(const QImage& frame)
{
    QImage keyed = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            const QRgb pixel = line[x];
            const int key = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            // The colour is at most its key: a valid premultiplied pixel.
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), key);
        }
    }
    return keyed;
}

void DoruArrivalFireFrames::takeFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    m_frame = keyedByBrightness(frame.toImage());
    update();
}

void DoruArrivalFireFrames::paint(QPainter* painter)
{
    if (m_frame.isNull())
        return;
    const QSizeF fitted = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_frame);
}

} // namespace plumora

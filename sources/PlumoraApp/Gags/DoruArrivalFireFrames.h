#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

class QVideoFrame;

namespace plumora {

// The arrival's fire video as it is drawn: each frame keyed by its brightness (black vanishes,
// the flames lighten what lies below), since Qt's video path hands frames over without alpha and
// the software scene graph runs no shaders. Fitted to the item, centred. Main thread.
class DoruArrivalFireFrames : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The player's video output.
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)

public:
    explicit DoruArrivalFireFrames(QQuickItem* parent = nullptr);

    QVideoSink* videoSink() const { return m_sink; }
    void paint(QPainter* painter) override;

    // `frame` with each pixel's alpha its brightest channel, premultiplied as it stands.
    static QImage keyedByBrightness(const QImage& frame);

private:
    void takeFrame(const QVideoFrame& frame);

    QVideoSink* m_sink;
    QImage m_frame;
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Menu/MenuBackdropFrameLoop.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

namespace MenuBackdropVideoFramesGeometry {

// The part of a `frame`-sized picture that fills `target` keeping its aspect ratio: the middle,
// with what overflows cut equally from both sides. The whole frame when either size is empty.
QRectF aspectFillSource(QSizeF frame, QSizeF target);

} // namespace MenuBackdropVideoFramesGeometry

namespace MenuBackdropVideoFramesPacing {

// Pictures a second the backdrop shows: its clip drifts slowly, so half the video's rate looks
// the same behind the blur and halves converting, painting and sending its frames.
inline constexpr int kShownFramesPerSecond = 12;

// The shown picture a video frame starting at `startMicroseconds` belongs to; frames of one
// slot after the first show nothing new. None for a frame without a start time, which shows.
std::optional<qint64> pictureSlot(qint64 startMicroseconds);

} // namespace MenuBackdropVideoFramesPacing

// Draws the frames a media player sends to its sink, at most kShownFramesPerSecond of them a
// second, filling the item (cropping what overflows) inside a rounded rectangle. Each shown picture
// is made once at the item's size and kept: once a whole pass of the clip is held the item loops
// it on its own clock and the player can go, so an open panel decodes nothing. It paints with the
// scene graph's painter, so the frames show under the software renderer too, where a VideoOutput
// draws nothing.
class MenuBackdropVideoFrames : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraMenuBackdropVideoFrames)
    // Hand it to a MediaPlayer as its `videoOutput`.
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)
    // Corner radius of the rounded rectangle the frames are clipped to.
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    // Softening of the frames, in points: drawn from a copy shrunk by this factor and smoothly
    // enlarged, the software renderer's stand-in for a blur of that radius. 0 draws them sharp.
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    // A frame has arrived and shows.
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)
    // A whole pass of the clip is held and loops without the player.
    Q_PROPERTY(bool decodedOnce READ decodedOnce NOTIFY decodedOnceChanged)
    // Where in the clip the shown picture is, in milliseconds.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    // The shown picture stays: the loop does not step and no frame is taken.
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)

public:
    explicit MenuBackdropVideoFrames(QQuickItem* parent = nullptr);
    ~MenuBackdropVideoFrames() override;

    QVideoSink* videoSink() const { return m_sink; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    bool hasFrame() const { return !shownPicture().isNull(); }
    bool decodedOnce() const { return m_loop.isComplete(); }
    double position() const;
    bool held() const { return m_held; }
    void setHeld(bool held);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void cornerRadiusChanged();
    void blurRadiusChanged();
    void hasFrameChanged();
    void decodedOnceChanged();
    void positionChanged();
    void heldChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void takeFrame(const QVideoFrame& frame);
    void show(const QImage& previous);
    void stepLoop();
    // The frame cropped to the item's shape at its size in device pixels, in its rounded corners.
    QImage makePicture(const QImage& frame) const;
    QSize picturePixelSize() const;
    // Pictures made for another size or corner radius are made again, from a new pass.
    void dropPictures();
    const QImage& shownPicture() const;

    QVideoSink* m_sink;
    MenuBackdropFrameLoop m_loop;
    // A frame without a start time fits no slot: it shows, and is not kept.
    QImage m_unplaced;
    QTimer m_stepper;
    double m_cornerRadius = 0;
    double m_blurRadius = 0;
    bool m_held = false;
};

} // namespace plumora

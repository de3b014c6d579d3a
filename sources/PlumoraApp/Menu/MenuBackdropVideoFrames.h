#pragma once

#include "PlumoraApp/Menu/MenuBackdropFrameLoop.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class MenuBackdropDecoding;

// Draws the backdrop's clip, kShownFramesPerSecond pictures a second, filling the item (cropping
// what overflows) inside a rounded rectangle. One pass of the clip is decoded in a child process
// (MenuBackdropDecoding), which sends each shown picture made at the item's size; the item keeps
// them and loops them on its own clock, so the program itself never decodes video. It paints with
// the scene graph's painter, so the frames show under the software renderer too. A decoding that
// fails leaves the picture shown, still, or none.
class MenuBackdropVideoFrames : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraMenuBackdropVideoFrames)
    // The clip, a local file.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // Where in the clip the first picture is, in milliseconds: read when the decoding starts.
    Q_PROPERTY(double startAt READ startAt WRITE setStartAt NOTIFY startAtChanged)
    // Corner radius of the rounded rectangle the frames are clipped to.
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    // Softening of the frames, in points: drawn from a copy shrunk by this factor and smoothly
    // enlarged, the software renderer's stand-in for a blur of that radius. 0 draws them sharp.
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    // A picture has arrived and shows.
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)
    // A whole pass of the clip is held and loops.
    Q_PROPERTY(bool decodedOnce READ decodedOnce NOTIFY decodedOnceChanged)
    // The pictures step: one shows, the view is not held and the decoding has not failed.
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    // Where in the clip the shown picture is, in milliseconds.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    // The shown picture stays: the loop does not step.
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)

public:
    explicit MenuBackdropVideoFrames(QQuickItem* parent = nullptr);
    ~MenuBackdropVideoFrames() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    double startAt() const { return m_startAt; }
    void setStartAt(double milliseconds);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    bool hasFrame() const { return !shownPicture().isNull(); }
    bool decodedOnce() const { return m_loop.isComplete(); }
    bool playing() const { return m_stepper.isActive(); }
    double position() const;
    bool held() const { return m_held; }
    void setHeld(bool held);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();
    void startAtChanged();
    void cornerRadiusChanged();
    void blurRadiusChanged();
    void hasFrameChanged();
    void decodedOnceChanged();
    void playingChanged();
    void positionChanged();
    void heldChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Pictures made for another clip, size or corner radius are made again, by a new decoding
    // that begins where the shown one is.
    void decodeAgainSoon();
    void startDecoding();
    void takePicture(int slot, const QImage& picture);
    void endPass(int length);
    void keepStill(const QString& reason);
    void dropStill();
    void stepLoop();
    void updateStepping();
    void shownChanged(bool hadFrame);
    QSize picturePixelSize() const;
    const QImage& shownPicture() const;

    // What the pictures are made for: a decoding for the same is not started again, nor after it
    // failed.
    struct Shape
    {
        QUrl source;
        QSize pixels;
        double cornerRadiusPixels = 0;
        bool operator==(const Shape&) const = default;
    };

    QUrl m_source;
    double m_startAt = 0;
    std::optional<Shape> m_shape;
    MenuBackdropFrameLoop m_loop;
    std::unique_ptr<MenuBackdropDecoding> m_decoding;
    // The picture that stays while a new pass has shown nothing yet, or once a decoding failed.
    QImage m_still;
    QTimer m_stepper;
    QTimer m_decodeSoon;
    double m_cornerRadius = 0;
    double m_blurRadius = 0;
    bool m_held = false;
};

} // namespace plumora

#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class DesktopCameraVideoPlayerController;

// Draws the review player's pictures, fitted inside and centred. It takes the frames itself from
// a video sink and paints them, so it draws on every scene graph, the processor's included.
class DesktopCameraVideoFrameView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        plumora::DesktopCameraVideoPlayerController* player READ player WRITE setPlayer NOTIFY playerChanged)
    // A picture has been drawn since the clip was loaded.
    Q_PROPERTY(bool showingPicture READ showingPicture NOTIFY showingPictureChanged)

public:
    explicit DesktopCameraVideoFrameView(QQuickItem* parent = nullptr);
    ~DesktopCameraVideoFrameView() override;

    DesktopCameraVideoPlayerController* player() const { return m_player; }
    void setPlayer(DesktopCameraVideoPlayerController* player);
    bool showingPicture() const { return !m_picture.isNull(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void playerChanged();
    void showingPictureChanged();

private:
    void takeFrame(const QVideoFrame& frame);

    QPointer<DesktopCameraVideoPlayerController> m_player;
    // Made with the first player: a photo's review never needs one.
    std::unique_ptr<QVideoSink> m_sink;
    QImage m_picture;
};

} // namespace plumora

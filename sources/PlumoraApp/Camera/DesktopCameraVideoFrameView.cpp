#include "PlumoraApp/Camera/DesktopCameraVideoFrameView.h"

#include "PlumoraApp/Camera/DesktopCameraVideoPlayerController.h"

#include <QPainter>
#include <QVideoFrame>

namespace plumora {

DesktopCameraVideoFrameView::DesktopCameraVideoFrameView(QQuickItem* parent) : QQuickPaintedItem(parent) {}

DesktopCameraVideoFrameView::~DesktopCameraVideoFrameView()
{
    if (m_player)
        m_player->attachVideoOutput(nullptr);
}

void DesktopCameraVideoFrameView::setPlayer(DesktopCameraVideoPlayerController* player)
{
    if (m_player == player)
        return;
    if (m_player)
        m_player->attachVideoOutput(nullptr);
    m_player = player;
    if (!m_player)
        return Q_EMIT playerChanged();
    if (!m_sink) {
        m_sink = std::make_unique<QVideoSink>();
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &DesktopCameraVideoFrameView::takeFrame);
    }
    m_player->attachVideoOutput(m_sink.get());
    Q_EMIT playerChanged();
}

void DesktopCameraVideoFrameView::takeFrame(const QVideoFrame& frame)
{
    const bool had = showingPicture();
    // An empty frame (the file let go) keeps the last picture until the next one.
    if (!frame.isValid())
        return;
    QImage picture = frame.toImage();
    if (picture.isNull())
        return;
    m_picture = std::move(picture);
    update();
    if (!had)
        Q_EMIT showingPictureChanged();
}

void DesktopCameraVideoFrameView::paint(QPainter* painter)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_picture);
}

} // namespace plumora

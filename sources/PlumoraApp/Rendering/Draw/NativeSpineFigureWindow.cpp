#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSurfaceFormat>

namespace plumora {

NativeSpineFigureWindow::NativeSpineFigureWindow(QWindow& belongsTo) : m_store(this)
{
    // The same layer as the window it belongs to (which stays above other programs), and its
    // transient, so that it is stacked just above it.
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus |
             Qt::WindowTransparentForInput);
    setTransientParent(&belongsTo);
    setScreen(belongsTo.screen());
    setTitle(QStringLiteral("Fablewisp Figure"));
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    connect(this, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            m_showsPicture = false;
    });
}

QEvent::Type NativeSpineFigureWindow::aboutToShowEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void NativeSpineFigureWindow::present(const QImage& picture, const QRegion& changed, QPoint globalPlace)
{
    const bool samePicture = m_picture == &picture;
    m_picture = &picture;
    const QRect frame(globalPlace, picture.size());
    const bool resized = size() != picture.size();
    if (geometry() != frame)
        setGeometry(frame);
    if (!isVisible()) {
        QEvent aboutToShow(aboutToShowEventType());
        QCoreApplication::sendEvent(this, &aboutToShow);
        show();
    }
    if (m_store.size() != picture.size())
        m_store.resize(picture.size());
    // Another picture or another size: nothing of what the window holds is known to be right.
    paint(samePicture && !resized && m_showsPicture ? changed : QRegion(picture.rect()));
}

void NativeSpineFigureWindow::moveTo(QPoint globalPlace)
{
    if (position() != globalPlace)
        setPosition(globalPlace);
}

void NativeSpineFigureWindow::exposeEvent(QExposeEvent*)
{
    if (!m_picture)
        return;
    if (m_store.size() != size())
        m_store.resize(size());
    paint(QRegion(m_picture->rect()));
}

void NativeSpineFigureWindow::paint(const QRegion& region)
{
    if (!isExposed() || region.isEmpty() || !m_picture || m_picture->isNull())
        return;
    m_store.beginPaint(region);
    QPainter painter(m_store.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), *m_picture, rect);
    painter.end();
    m_store.endPaint();
    m_store.flush(region);
    if (!m_showsPicture && region.boundingRect().contains(m_picture->rect())) {
        m_showsPicture = true;
        emit pictureShown();
    }
}

} // namespace plumora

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

void NativeSpineFigureWindow::present(const QImage& picture, const QRect& shown, const QRegion& changed,
                                      QPoint globalPlace)
{
    // Compared as kept: cut to the picture, which the part asked for (the scene's window) far exceeds.
    const QRect part = shown.intersected(picture.rect());
    const bool samePart = m_picture == &picture && m_shown == part;
    m_picture = &picture;
    m_shown = part;
    const QRect frame(globalPlace + m_shown.topLeft(), m_shown.size());
    if (geometry() != frame)
        setGeometry(frame);
    if (!isVisible()) {
        QEvent aboutToShow(aboutToShowEventType());
        QCoreApplication::sendEvent(this, &aboutToShow);
        show();
    }
    // Another picture or another part of it: nothing of what the window holds is known to be right.
    paint(samePart && m_showsPicture ? changed : QRegion(m_shown));
}

void NativeSpineFigureWindow::moveTo(const QRect& shown, QPoint globalPlace)
{
    if (!m_picture)
        return;
    if (shown.intersected(m_picture->rect()) != m_shown) {
        present(*m_picture, shown, {}, globalPlace);
        return;
    }
    const QPoint corner = globalPlace + m_shown.topLeft();
    if (position() != corner)
        setPosition(corner);
}

void NativeSpineFigureWindow::exposeEvent(QExposeEvent*)
{
    if (!m_picture)
        return;
    paint(QRegion(m_shown));
}

void NativeSpineFigureWindow::paint(const QRegion& changed)
{
    const QRegion region = changed.intersected(m_shown);
    if (!isExposed() || region.isEmpty() || !m_picture || m_picture->isNull())
        return;
    const QRegion inWindow = region.translated(-m_shown.topLeft());
    // The platform window may have been made again since the last choice.
    if (m_putChosenFor != winId()) {
        m_putChosenFor = winId();
        m_put = NativeSpineFigureWindowX11Put::forWindow(*this);
    }
    if (m_put)
        m_put->put(*m_picture, region, m_shown.topLeft());
    else
        paintThroughStore(region, inWindow);
    for (const QRect& rect : inWindow)
        m_sentPixelCount += qint64(rect.width()) * rect.height();
    if (!m_showsPicture && region.boundingRect().contains(m_shown)) {
        m_showsPicture = true;
        emit pictureShown();
    }
}

void NativeSpineFigureWindow::paintThroughStore(const QRegion& region, const QRegion& inWindow)
{
    if (m_store.size() != m_shown.size())
        m_store.resize(m_shown.size());
    m_store.beginPaint(inWindow);
    QPainter painter(m_store.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft() - m_shown.topLeft(), *m_picture, rect);
    painter.end();
    m_store.endPaint();
    m_store.flush(inWindow);
}

} // namespace plumora

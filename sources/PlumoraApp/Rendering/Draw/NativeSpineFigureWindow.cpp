#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"

#include "PlumoraApp/Rendering/Draw/NativeSpinePixelBlend.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSurfaceFormat>

#include <algorithm>
#include <utility>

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
    // Compared as kept: cut to the picture (and its underlay), which the part asked for (the
    // scene's window) far exceeds.
    m_asked = shown;
    const bool samePicture = m_picture == &picture;
    m_picture = &picture;
    const QRect part = shown.intersected(canvas());
    const bool samePart = samePicture && m_shown == part;
    m_shown = part;
    const QRect frame(globalPlace + m_shown.topLeft(), m_shown.size());
    if (size() == frame.size())
        moveWindow(frame.topLeft());
    else
        setGeometry(frame);
    if (!isVisible()) {
        QEvent aboutToShow(aboutToShowEventType());
        QCoreApplication::sendEvent(this, &aboutToShow);
        show();
    }
    // Another picture or another part of it: nothing of what the window holds is known to be right.
    paint((samePart && m_showsPicture ? changed : QRegion(m_shown)) +
          std::exchange(m_underlayDue, QRegion()));
}

void NativeSpineFigureWindow::moveTo(const QRect& shown, QPoint globalPlace)
{
    if (!m_picture)
        return;
    if (shown.intersected(canvas()) != m_shown) {
        present(*m_picture, shown, {}, globalPlace);
        return;
    }
    m_asked = shown;
    moveWindow(globalPlace + m_shown.topLeft());
}

void NativeSpineFigureWindow::moveWindow(QPoint corner)
{
    if (position() == corner)
        return;
    // A window not made yet takes its place as it is made; one made again gets a move of its own.
    if (!handle()) {
        setPosition(corner);
        return;
    }
    if (m_moveChosenFor != winId()) {
        m_moveChosenFor = winId();
        m_move = NativeSpineFigureWindowX11Move::forWindow(*this);
    }
    if (m_move)
        m_move->move(*this, corner);
    else
        setPosition(corner);
}

void NativeSpineFigureWindow::setUnderlay(const QImage* underlay, QPoint at, bool redrawn)
{
    if (underlay && underlay->isNull())
        underlay = nullptr;
    // Kept apart from the picture, which may have been drawn anew at another size since.
    const QRect before = m_underlayRect;
    const QRect after = underlay ? QRect(at, underlay->size()) : QRect();
    if (underlay == m_underlay && after == before && !redrawn)
        return;
    m_underlay = underlay;
    m_underlayRect = after;
    if (!m_underlay)
        m_composed = QImage();
    // A hidden window takes its new part as it shows again.
    if (!m_picture || !isVisible())
        return;
    const QRect part = m_asked.intersected(canvas());
    if (part != m_shown) {
        // The window grows or shrinks around the figure; its picture corner stays where it is.
        const QPoint pictureCorner = position() - m_shown.topLeft();
        present(*m_picture, m_asked, {}, pictureCorner);
        return;
    }
    if (!m_underlay) {
        paint(QRegion(before) + std::exchange(m_underlayDue, QRegion()));
        return;
    }
    // A step of a walk often moves the shadow and brings a new pose: the shadow's change waits
    // for the pose's picture, which may follow in this pass of the event loop, so that the two
    // are composed and sent together.
    m_underlayDue += QRegion(before) + QRegion(after);
    if (std::exchange(m_underlayPaintPosted, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_underlayPaintPosted = false;
            paint(std::exchange(m_underlayDue, QRegion()));
        },
        Qt::QueuedConnection);
}

QRect NativeSpineFigureWindow::canvas() const
{
    const QRect picture = m_picture ? m_picture->rect() : QRect();
    return m_underlay ? picture.united(underlayRect()) : picture;
}

void NativeSpineFigureWindow::compose(const QRegion& region)
{
    if (m_composed.size() != m_shown.size()) {
        m_composed = QImage(m_shown.size(), QImage::Format_ARGB32_Premultiplied);
        m_composed.fill(Qt::transparent);
    }
    const QRect underlay = underlayRect();
    const QRect figure = m_picture->rect();
    // Composed a row at a time: a breathing figure's feet touch the shadow in every frame, and
    // a painter's set-up for a few hundred pixels costs more than composing them.
    for (const QRect& rect : region) {
        const QRect under = rect.intersected(underlay);
        const QRect over = rect.intersected(figure);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            quint32* row =
                reinterpret_cast<quint32*>(m_composed.scanLine(y - m_shown.top())) - m_shown.left();
            std::fill(row + rect.left(), row + rect.right() + 1, 0u);
            // The shadow first, the figure over it: as the window server lays the figure's window
            // over the shadow's in the overlay.
            if (!under.isEmpty() && y >= under.top() && y <= under.bottom()) {
                const auto* shadow =
                    reinterpret_cast<const quint32*>(m_underlay->constScanLine(y - underlay.top())) -
                    underlay.left();
                std::copy(shadow + under.left(), shadow + under.right() + 1, row + under.left());
            }
            if (!over.isEmpty() && y >= over.top() && y <= over.bottom())
                nativeSpineBlendSourceOver(reinterpret_cast<const quint32*>(m_picture->constScanLine(y)) +
                                               over.left(),
                                           row + over.left(), over.width());
        }
    }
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
    // With an underlay the window's pixels are the composite's, laid out from the shown part's
    // corner; without one, the figure's picture itself.
    if (!m_underlay) {
        if (m_put)
            m_put->put(*m_picture, region, m_shown.topLeft());
        else
            paintThroughStore(*m_picture, region, m_shown.topLeft(), inWindow);
    } else if (m_put) {
        // Where the shadow is not, the composite is the picture: those parts go straight from it
        // (a breathing figure's changes mostly lie above its feet), the rest is composed.
        const QRegion direct = region.intersected(m_picture->rect()).subtracted(QRegion(underlayRect()));
        const QRegion composed = region.subtracted(direct);
        if (!direct.isEmpty())
            m_put->put(*m_picture, direct, m_shown.topLeft());
        if (!composed.isEmpty()) {
            compose(composed);
            m_put->put(m_composed, composed.translated(-m_shown.topLeft()), QPoint());
        }
    } else {
        compose(region);
        paintThroughStore(m_composed, region.translated(-m_shown.topLeft()), QPoint(), inWindow);
    }
    if (m_put)
        m_put->send();
    for (const QRect& rect : inWindow)
        m_sentPixelCount += qint64(rect.width()) * rect.height();
    if (!m_showsPicture && region.boundingRect().contains(m_shown)) {
        m_showsPicture = true;
        emit pictureShown();
    }
}

void NativeSpineFigureWindow::paintThroughStore(const QImage& source, const QRegion& region,
                                                QPoint windowCorner, const QRegion& inWindow)
{
    if (m_store.size() != m_shown.size())
        m_store.resize(m_shown.size());
    m_store.beginPaint(inWindow);
    QPainter painter(m_store.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft() - windowCorner, source, rect);
    painter.end();
    m_store.endPaint();
    m_store.flush(inWindow);
}

} // namespace plumora

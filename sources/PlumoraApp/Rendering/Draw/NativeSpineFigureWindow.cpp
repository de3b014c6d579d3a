#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureBoxes.h"
#include "PlumoraApp/Rendering/Draw/NativeSpinePixelBlend.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSurfaceFormat>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

NativeSpineFigureWindow::~NativeSpineFigureWindow()
{
    letHeldGo();
}

QEvent::Type NativeSpineFigureWindow::aboutToShowEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void NativeSpineFigureWindow::present(const QImage& picture, const QRect& shown,
                                      std::span<const QRect> changed, QPoint globalPlace,
                                      const NativeSpinePictureStep& step)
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
    if (!samePart || !m_showsPicture) {
        m_underlayDue = QRegion();
        paint(std::span<const QRect>(&m_shown, 1));
        return;
    }
    if (m_underlayDue.isEmpty()) {
        checkHeldFor();
        paint(changed, step);
        return;
    }
    QRegion region = std::exchange(m_underlayDue, QRegion());
    for (const QRect& box : changed)
        region += box;
    paint(region);
}

bool NativeSpineFigureWindow::presentStep(const NativeSpinePictureStep& step, const QRect& shown,
                                          QPoint globalPlace)
{
    if (step.isNull() || !m_catchUp || !m_picture || !m_put || !m_put->sharesMemory() ||
        m_putChosenFor != winId() || !isVisible() || !isExposed() || !m_showsPicture ||
        !m_underlayDue.isEmpty() || shown.intersected(canvas()) != m_shown)
        return false;
    checkHeldFor();
    const NativeSpineHeldSteps::Held* held = m_held.show(step);
    if (!held)
        return false;
    m_asked = shown;
    moveWindow(globalPlace + m_shown.topLeft());
    for (const NativeSpineHeldSteps::Part& part : held->parts)
        m_put->copyFrom(held->picture, part.inHeld, part.inWindow);
    m_put->send();
    m_pictureBehind = true;
    return true;
}

void NativeSpineFigureWindow::checkHeldFor()
{
    const HeldFor now{winId(),    m_shown,        m_picture,         m_picture ? m_picture->size() : QSize(),
                      m_underlay, m_underlayRect, m_underlayDrawings};
    if (now == m_heldFor)
        return;
    letHeldGo();
    m_heldFor = now;
}

void NativeSpineFigureWindow::letHeldGo()
{
    std::vector<std::uint32_t> letGo;
    m_held.clear(letGo);
    if (m_put)
        for (const std::uint32_t picture : letGo)
            m_put->freePicture(picture);
}

bool NativeSpineFigureWindow::paintHeld(const NativeSpinePictureStep& step, const std::vector<QRect>& boxes)
{
    if (!m_put || !m_put->sharesMemory())
        return false;
    // The boxes one under the other in the server's picture.
    int width = 0, height = 0;
    std::size_t bytes = 0;
    for (const QRect& box : boxes) {
        width = std::max(width, box.width());
        height += box.height();
        bytes += std::size_t(box.width()) * std::size_t(box.height()) * 4;
    }
    if (height > 0x7fff)
        return false;
    std::vector<std::uint32_t> letGo;
    const bool hold = m_held.shouldHold(step, bytes, letGo);
    for (const std::uint32_t picture : letGo)
        m_put->freePicture(picture);
    if (!hold)
        return false;
    const std::uint32_t picture = m_put->createPicture(QSize(width, height));
    std::vector<NativeSpineHeldSteps::Part> parts;
    int top = 0;
    for (const QRect& box : boxes) {
        const std::optional<NativeSpineFigureWindowX11Put::Room> room = m_put->takeRoom(box.size());
        if (!room) {
            m_put->freePicture(picture);
            return false;
        }
        fillBox(box, room->pixels, box.width());
        m_put->putRoomInto(picture, *room, QPoint(0, top), box.size());
        parts.push_back({box.translated(-m_shown.topLeft()), QPoint(0, top)});
        top += box.height();
    }
    for (const NativeSpineHeldSteps::Part& part : parts)
        m_put->copyFrom(picture, part.inHeld, part.inWindow);
    m_put->send();
    m_held.hold(step, picture, std::move(parts), bytes);
    for (const QRect& box : boxes)
        m_sentPixelCount += qint64(box.width()) * box.height();
    return true;
}

void NativeSpineFigureWindow::fillBox(const QRect& rect, quint32* target, qsizetype stride) const
{
    if (m_underlay) {
        composeBox(rect, target, stride);
        return;
    }
    // Without an underlay the canvas is the picture.
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y, target += stride)
        std::memcpy(target, m_picture->constScanLine(y) + std::size_t(rect.left()) * 4, rowBytes);
}

void NativeSpineFigureWindow::moveTo(const QRect& shown, QPoint globalPlace)
{
    if (!m_picture)
        return;
    if (shown.intersected(canvas()) != m_shown) {
        present(*m_picture, shown, std::span<const QRect>(), globalPlace);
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
    ++m_underlayDrawings;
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
        present(*m_picture, m_asked, std::span<const QRect>(), pictureCorner);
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

void NativeSpineFigureWindow::compose(std::span<const QRect> boxes)
{
    if (m_composed.size() != m_shown.size()) {
        m_composed = QImage(m_shown.size(), QImage::Format_ARGB32_Premultiplied);
        m_composed.fill(Qt::transparent);
    }
    auto* const bits = reinterpret_cast<quint32*>(m_composed.bits());
    const qsizetype stride = m_composed.bytesPerLine() / 4;
    for (const QRect& rect : boxes)
        composeBox(rect, bits + (rect.top() - m_shown.top()) * stride + (rect.left() - m_shown.left()),
                   stride);
}

void NativeSpineFigureWindow::composeBox(const QRect& rect, quint32* target, qsizetype stride) const
{
    const QRect underlay = underlayRect();
    const QRect under = rect.intersected(underlay);
    const QRect over = rect.intersected(m_picture->rect());
    const uchar* const shadowBits = m_underlay->constBits();
    const qsizetype shadowStride = m_underlay->bytesPerLine();
    const uchar* const figureBits = m_picture->constBits();
    const qsizetype figureStride = m_picture->bytesPerLine();
    // Composed a row at a time: a breathing figure's feet touch the shadow in every frame, and
    // a painter's set-up for a few hundred pixels costs more than composing them.
    for (int y = rect.top(); y <= rect.bottom(); ++y, target += stride) {
        // The row as laid out in the canvas: indexed by the canvas's x.
        quint32* const row = target - rect.left();
        std::fill(row + rect.left(), row + rect.right() + 1, 0u);
        // The shadow first, the figure over it: as the window server lays the figure's window
        // over the shadow's in the overlay.
        if (!under.isEmpty() && y >= under.top() && y <= under.bottom()) {
            const auto* shadow =
                reinterpret_cast<const quint32*>(shadowBits + (y - underlay.top()) * shadowStride) -
                underlay.left();
            std::copy(shadow + under.left(), shadow + under.right() + 1, row + under.left());
        }
        if (!over.isEmpty() && y >= over.top() && y <= over.bottom())
            nativeSpineBlendSourceOver(reinterpret_cast<const quint32*>(figureBits + y * figureStride) +
                                           over.left(),
                                       row + over.left(), over.width());
    }
}

void NativeSpineFigureWindow::exposeEvent(QExposeEvent*)
{
    if (!m_picture)
        return;
    paint(QRegion(m_shown));
}

std::vector<QRect> NativeSpineFigureWindow::sentBoxes(std::span<const QRect> changed) const
{
    std::vector<QRect> shownBoxes;
    shownBoxes.reserve(changed.size());
    for (const QRect& box : changed)
        if (const QRect shown = box.intersected(m_shown); !shown.isEmpty())
            shownBoxes.push_back(shown);
    return nativeSpineJoinedBoxes(shownBoxes);
}

void NativeSpineFigureWindow::paint(std::span<const QRect> changed, const NativeSpinePictureStep& step)
{
    if (!isExposed() || !m_picture || m_picture->isNull())
        return;
    const std::vector<QRect> boxes = sentBoxes(changed);
    if (boxes.empty())
        return;
    if (std::exchange(m_pictureBehind, false) && m_catchUp)
        m_catchUp();
    // The platform window may have been made again since the last choice.
    if (m_putChosenFor != winId()) {
        letHeldGo();
        m_putChosenFor = winId();
        m_put = NativeSpineFigureWindowX11Put::forWindow(*this);
    }
    if (!step.isNull() && paintHeld(step, boxes))
        return;
    const QPoint corner = m_shown.topLeft();
    const auto inComposed = [&](std::vector<QRect> inPicture) {
        for (QRect& box : inPicture)
            box.translate(-corner);
        return inPicture;
    };
    // With an underlay the window's pixels are the composite's, laid out from the shown part's
    // corner; without one, the figure's picture itself.
    if (!m_underlay) {
        if (m_put)
            m_put->put(*m_picture, boxes, corner);
        else
            paintThroughStore(*m_picture, boxes, corner);
    } else if (m_put) {
        // Where the shadow is not, the composite is the picture: those parts go straight from it
        // (a breathing figure's changes mostly lie above its feet), the rest is composed.
        const QRect underlay = underlayRect();
        const QRect figure = m_picture->rect();
        std::vector<QRect> direct, composed, besideShadow;
        for (const QRect& box : boxes) {
            if (const QRect under = box.intersected(underlay); !under.isEmpty())
                composed.push_back(under);
            besideShadow.clear();
            nativeSpineAppendOutside(box, underlay, besideShadow);
            for (const QRect& part : besideShadow) {
                if (const QRect over = part.intersected(figure); !over.isEmpty())
                    direct.push_back(over);
                nativeSpineAppendOutside(part, figure, composed);
            }
        }
        if (!direct.empty())
            m_put->put(*m_picture, direct, corner);
        // Composed straight into the room the server reads it from, where there is room.
        std::vector<QRect> unshared;
        for (const QRect& box : composed) {
            const std::optional<NativeSpineFigureWindowX11Put::Room> room = m_put->takeRoom(box.size());
            if (!room) {
                unshared.push_back(box);
                continue;
            }
            composeBox(box, room->pixels, box.width());
            m_put->putRoom(*room, box.translated(-corner));
        }
        if (!unshared.empty()) {
            compose(unshared);
            m_put->put(m_composed, inComposed(unshared), QPoint());
        }
    } else {
        compose(boxes);
        paintThroughStore(m_composed, inComposed(boxes), QPoint());
    }
    if (m_put)
        m_put->send();
    QRect bounds;
    for (const QRect& box : boxes) {
        m_sentPixelCount += qint64(box.width()) * box.height();
        bounds |= box;
    }
    if (!m_showsPicture && bounds.contains(m_shown)) {
        m_showsPicture = true;
        emit pictureShown();
    }
}

void NativeSpineFigureWindow::paintThroughStore(const QImage& source, std::span<const QRect> boxes,
                                                QPoint windowCorner)
{
    if (m_store.size() != m_shown.size())
        m_store.resize(m_shown.size());
    QRegion inWindow;
    for (const QRect& box : boxes)
        inWindow += box.translated(-windowCorner);
    m_store.beginPaint(inWindow);
    QPainter painter(m_store.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& box : boxes)
        painter.drawImage(box.topLeft() - windowCorner, source, box);
    painter.end();
    m_store.endPaint();
    m_store.flush(inWindow);
}

} // namespace plumora

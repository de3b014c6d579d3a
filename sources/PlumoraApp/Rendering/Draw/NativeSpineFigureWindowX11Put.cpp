#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Put.h"

#include <QGuiApplication>
#include <QImage>
#include <QSysInfo>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plumora {

namespace {

constexpr std::uint8_t kDepth = 32;
constexpr std::size_t kPutHeaderBytes = 24;

xcb_connection_t* qtConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the server lays out a pixel of depth 32 as the picture does in memory: 32 bits, in
// this machine's byte order.
bool serverPixelsMatchPictures(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t hostOrder =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == kDepth)
            return formats.data->bits_per_pixel == 32;
    return false;
}

} // namespace

std::unique_ptr<NativeSpineFigureWindowX11Put> NativeSpineFigureWindowX11Put::forWindow(const QWindow& window)
{
    xcb_connection_t* connection = qtConnection();
    if (!connection || !window.handle() || xcb_connection_has_error(connection) ||
        !serverPixelsMatchPictures(connection))
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const bool translucent = geometry && geometry->depth == kDepth;
    std::free(geometry);
    if (!translucent)
        return nullptr;
    const xcb_gcontext_t context = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, context, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return std::unique_ptr<NativeSpineFigureWindowX11Put>(new NativeSpineFigureWindowX11Put(
        connection, id, context, NativeSpineFigureWindowX11Shared::attach(connection)));
}

NativeSpineFigureWindowX11Put::NativeSpineFigureWindowX11Put(
    xcb_connection_t* connection, std::uint32_t window, std::uint32_t context,
    std::unique_ptr<NativeSpineFigureWindowX11Shared> shared)
    : m_connection(connection), m_window(window), m_context(context),
      m_requestBytes(std::size_t(xcb_get_maximum_request_length(connection)) * 4 - kPutHeaderBytes),
      m_shared(std::move(shared))
{
}

NativeSpineFigureWindowX11Put::~NativeSpineFigureWindowX11Put()
{
    // A window outliving the application has no connection left to free the context on.
    if (qtConnection() == m_connection) {
        xcb_free_gc(m_connection, m_context);
    } else if (m_shared) {
        m_shared->forgetConnection();
    }
}

void NativeSpineFigureWindowX11Put::put(const QImage& picture, std::span<const QRect> boxes,
                                        QPoint windowCorner)
{
    for (const QRect& rect : boxes) {
        const QRect inPicture = rect.intersected(picture.rect());
        if (inPicture.isEmpty() || (m_shared && putShared(picture, inPicture, windowCorner)))
            continue;
        putRows(picture, inPicture, windowCorner);
    }
}

std::optional<NativeSpineFigureWindowX11Put::Room> NativeSpineFigureWindowX11Put::takeRoom(QSize size)
{
    if (!m_shared || size.isEmpty())
        return std::nullopt;
    const std::optional<std::size_t> offset =
        m_shared->take(std::size_t(size.width()) * std::size_t(size.height()) * 4);
    if (!offset)
        return std::nullopt;
    return Room{std::uint32_t(*offset), reinterpret_cast<std::uint32_t*>(m_shared->at(*offset))};
}

void NativeSpineFigureWindowX11Put::putRoom(const Room& room, const QRect& inWindow)
{
    const auto width = std::uint16_t(inWindow.width());
    const auto height = std::uint16_t(inWindow.height());
    xcb_shm_put_image(m_connection, m_window, m_context, width, height, 0, 0, width, height,
                      std::int16_t(inWindow.x()), std::int16_t(inWindow.y()), kDepth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_shared->segment(), room.offset);
}

std::uint32_t NativeSpineFigureWindowX11Put::createPicture(QSize size)
{
    const xcb_pixmap_t picture = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, kDepth, picture, m_window, std::uint16_t(size.width()),
                      std::uint16_t(size.height()));
    return picture;
}

void NativeSpineFigureWindowX11Put::freePicture(std::uint32_t picture)
{
    // Pictures outlive no connection: the server frees a closed one's itself.
    if (qtConnection() == m_connection)
        xcb_free_pixmap(m_connection, picture);
}

void NativeSpineFigureWindowX11Put::putRoomInto(std::uint32_t picture, const Room& room, QPoint at,
                                                QSize size)
{
    const auto width = std::uint16_t(size.width());
    const auto height = std::uint16_t(size.height());
    xcb_shm_put_image(m_connection, picture, m_context, width, height, 0, 0, width, height,
                      std::int16_t(at.x()), std::int16_t(at.y()), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      m_shared->segment(), room.offset);
}

void NativeSpineFigureWindowX11Put::copyFrom(std::uint32_t picture, QPoint from, const QRect& inWindow)
{
    xcb_copy_area(m_connection, picture, m_window, m_context, std::int16_t(from.x()), std::int16_t(from.y()),
                  std::int16_t(inWindow.x()), std::int16_t(inWindow.y()), std::uint16_t(inWindow.width()),
                  std::uint16_t(inWindow.height()));
}

void NativeSpineFigureWindowX11Put::send()
{
    if (m_shared)
        m_shared->endFrame();
    xcb_flush(m_connection);
}

bool NativeSpineFigureWindowX11Put::putShared(const QImage& picture, const QRect& rect, QPoint windowCorner)
{
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    const std::optional<std::size_t> offset = m_shared->take(rowBytes * std::size_t(rect.height()));
    if (!offset)
        return false;
    // The rectangle's rows end to end: the segment holds it as an image of its own.
    std::uint8_t* to = m_shared->at(*offset);
    if (rect.x() == 0 && rect.width() == picture.width() && std::size_t(picture.bytesPerLine()) == rowBytes) {
        std::memcpy(to, picture.constScanLine(rect.top()), rowBytes * std::size_t(rect.height()));
    } else {
        for (int y = rect.top(); y <= rect.bottom(); ++y, to += rowBytes)
            std::memcpy(to, picture.constScanLine(y) + std::size_t(rect.x()) * 4, rowBytes);
    }
    putRoom({std::uint32_t(*offset), nullptr}, rect.translated(-windowCorner));
    return true;
}

void NativeSpineFigureWindowX11Put::putRows(const QImage& picture, const QRect& rect, QPoint windowCorner)
{
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    // Rows of the full picture width lie end to end in the picture itself: one part carries them.
    // Narrower rows go as a part each, straight from the picture, never copied together first.
    const bool contiguous =
        rect.x() == 0 && rect.width() == picture.width() && std::size_t(picture.bytesPerLine()) == rowBytes;
    const int rowsPerRequest = int(std::clamp<std::size_t>(m_requestBytes / rowBytes, 1,
                                                           contiguous ? kMaxRowsPerRequest : kMaxRowParts));
    for (int top = rect.top(); top <= rect.bottom(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, rect.bottom() + 1 - top);
        const QPoint at = QPoint(rect.x(), top) - windowCorner;
        xcb_put_image_request_t header{};
        header.major_opcode = XCB_PUT_IMAGE;
        header.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
        header.drawable = m_window;
        header.gc = m_context;
        header.width = std::uint16_t(rect.width());
        header.height = std::uint16_t(rows);
        header.dst_x = std::int16_t(at.x());
        header.dst_y = std::int16_t(at.y());
        header.depth = kDepth;
        // Two parts ahead of the request are the connection's own; a row of 4-byte pixels needs
        // no padding.
        const std::size_t dataParts = contiguous ? 1 : std::size_t(rows);
        m_parts.resize(3 + dataParts);
        m_parts[2] = {&header, sizeof(header)};
        for (std::size_t part = 0; part < dataParts; ++part) {
            const int row = top + int(part);
            m_parts[3 + part] = {const_cast<uchar*>(picture.constScanLine(row)) + std::size_t(rect.x()) * 4,
                                 contiguous ? rowBytes * std::size_t(rows) : rowBytes};
        }
        const xcb_protocol_request_t request{1 + dataParts, nullptr, XCB_PUT_IMAGE, 1};
        xcb_send_request(m_connection, 0, m_parts.data() + 2, &request);
    }
}

} // namespace plumora

#pragma once

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Shared.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <sys/uio.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QImage;
class QWindow;

struct xcb_connection_t;

namespace plumora {

// Puts a premultiplied ARGB32 picture's pixels straight into an X window of depth 32, whose
// pixels are laid out as the picture's: one plain image request per changed rectangle on Qt's own
// connection, so the requests stay in order with Qt's moves and resizes of the window, its rows
// copied into memory shared with the server (NativeSpineFigureWindowX11Shared), which reads them
// itself, or, where the server cannot share memory or the shared room is all in use, sent through
// the socket from where the picture holds them. Qt's backing store would first clear the region
// in an image of its own, paint the picture over it, put that into a pixmap on the server and
// copy the pixmap into the window.
class NativeSpineFigureWindowX11Put
{
public:
    // A put for `window` as its platform window is now; null where the pixels cannot go as the
    // picture holds them: not on xcb, no platform window yet, a window not of depth 32 (no
    // translucent visual) or a server whose pixels are laid out otherwise (byte order, bits a
    // pixel). Asks the server once for the window's depth, and to attach shared memory.
    static std::unique_ptr<NativeSpineFigureWindowX11Put> forWindow(const QWindow& window);
    ~NativeSpineFigureWindowX11Put();

    NativeSpineFigureWindowX11Put(const NativeSpineFigureWindowX11Put&) = delete;
    NativeSpineFigureWindowX11Put& operator=(const NativeSpineFigureWindowX11Put&) = delete;

    // The X window the put draws into.
    std::uintptr_t window() const { return m_window; }
    // Puts `boxes` (picture pixels) of `picture` into the window, the picture's point
    // `windowCorner` at the window's top left corner. What the connection holds back goes out
    // with send(); `picture` may change as soon as this returns.
    void put(const QImage& picture, std::span<const QRect> boxes, QPoint windowCorner);
    // Room in the memory shared with the server for a box of `size` to be drawn into, its rows
    // end to end, then put with putRoom(); nothing where no memory is shared or all of it is in
    // use.
    struct Room
    {
        std::uint32_t offset;
        std::uint32_t* pixels;
    };
    std::optional<Room> takeRoom(QSize size);
    // Puts the room's pixels at `inWindow` (of the size the room was taken for).
    void putRoom(const Room& room, const QRect& inWindow);
    // A picture of `size` on the server, of the window's depth and undefined pixels, to put into
    // with putRoomInto and copy from with copyFrom; freed with freePicture.
    std::uint32_t createPicture(QSize size);
    void freePicture(std::uint32_t picture);
    // Puts the room's pixels into `picture` at `at` (`size`, that of the room).
    void putRoomInto(std::uint32_t picture, const Room& room, QPoint at, QSize size);
    // Copies `size` pixels of `picture` from `from` to `inWindow`'s top left in the window.
    void copyFrom(std::uint32_t picture, QPoint from, const QRect& inWindow);
    // Sends the puts the connection still holds: one write for a frame's parts.
    void send();
    // Whether the pixels go through memory shared with the server.
    bool sharesMemory() const { return m_shared != nullptr; }

private:
    NativeSpineFigureWindowX11Put(xcb_connection_t* connection, std::uint32_t window, std::uint32_t context,
                                  std::unique_ptr<NativeSpineFigureWindowX11Shared> shared);
    // False where the shared room is all in use.
    bool putShared(const QImage& picture, const QRect& rect, QPoint windowCorner);
    void putRows(const QImage& picture, const QRect& rect, QPoint windowCorner);

    // A request's rows go out in one vector write, which takes at most 1024 parts: a taller
    // narrow rectangle goes in several requests.
    static constexpr std::size_t kMaxRowParts = 256;
    // The height field of a request.
    static constexpr std::size_t kMaxRowsPerRequest = 0xffff;

    xcb_connection_t* m_connection;
    std::uint32_t m_window;
    std::uint32_t m_context;
    // The most bytes of pixels one request carries.
    std::size_t m_requestBytes;
    // The parts of the request being sent: the connection's two, its header, then its rows.
    std::vector<iovec> m_parts;
    std::unique_ptr<NativeSpineFigureWindowX11Shared> m_shared;
};

} // namespace plumora

#pragma once

// Pictures for the figure window's tests on a private X server, and the pixels its X window holds.

#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace plumora::testing::figurewindow {

// Every pixel different, from transparent to opaque, premultiplied.
inline QImage gradientPicture(QSize size, int seed)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             qPremultiply(qRgba((x * 7 + seed) % 256, (y * 11 + seed) % 256,
                                                (x * y + seed) % 256, (x * 5 + y * 3) % 256)));
    return picture;
}

// A new pose over part of the picture: `from`'s pixels in `changed`.
inline void takePixels(QImage& picture, const QImage& from, const QRegion& changed)
{
    for (const QRect& rect : changed)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                picture.setPixel(x, y, from.pixel(x, y));
}

// What the X window holds, read back from the server (after every request sent before).
inline QImage windowPixels(const QWindow& window)
{
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window.winId()), 0, 0,
                      static_cast<std::uint16_t>(window.width()), static_cast<std::uint16_t>(window.height()),
                      ~0u),
        nullptr);
    if (!reply)
        return {};
    const QImage view(xcb_get_image_data(reply), window.width(), window.height(), window.width() * 4,
                      QImage::Format_ARGB32_Premultiplied);
    QImage copy = view.copy();
    std::free(reply);
    return copy;
}

} // namespace plumora::testing::figurewindow

#include "PlumoraPlatformKit/Screens/DisplaySendBuffer.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <sys/socket.h>

namespace plumora {

int widenDisplaySendBuffer()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return 0;
    const int socket = xcb_get_file_descriptor(connection);
    // The system caps the request at its own limit (net.core.wmem_max) and doubles it for its
    // bookkeeping; asking for more than any limit simply takes the largest allowed.
    const int wanted = 8 * 1024 * 1024;
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted);
    int size = 0;
    socklen_t length = sizeof size;
    return getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, &length) == 0 ? size : 0;
}

} // namespace plumora

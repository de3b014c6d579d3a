#include "PlumoraApp/Shell/OwnWindows.h"

#include <QGuiApplication>
#include <QWindow>

namespace plumora {

bool isOwnWindow(std::uint32_t id)
{
    for (const QWindow* own : QGuiApplication::allWindows()) {
        if (own->handle() && std::uint32_t(own->winId()) == id)
            return true;
    }
    return false;
}

} // namespace plumora

#pragma once

#include "PlumoraPlatformKit/Tray/TrayHost.h"

#include <QDBusConnection>

#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace plumora {

class X11Connection;

// A tray host is there while the session bus has an owner for org.kde.StatusNotifierWatcher
// or the X screen's _NET_SYSTEM_TRAY_S<n> selection has an owner. The bus is asked
// asynchronously; a tray manager that starts later announces itself with a MANAGER message on
// the root window, and the watcher's name changes arrive as bus signals.
class DesktopTrayHost final : public TrayHost
{
    Q_OBJECT

public:
    DesktopTrayHost(QDBusConnection bus, std::shared_ptr<X11Connection> x11, QObject* parent = nullptr);
    ~DesktopTrayHost() override;

    std::optional<bool> trayHostPresent() const override;

    static constexpr auto watcherService = "org.kde.StatusNotifierWatcher";

private:
    void askTheBus();
    void setWatcherPresent(bool present);
    bool xEmbedTrayOwned() const;
    void refresh();

    QDBusConnection m_bus;
    std::shared_ptr<X11Connection> m_x11;
    QDBusServiceWatcher* m_watcher = nullptr;
    // Unset until the bus answers (or has no connection).
    std::optional<bool> m_watcherPresent;
    bool m_xEmbedTray = false;
    std::optional<bool> m_published;
};

} // namespace plumora

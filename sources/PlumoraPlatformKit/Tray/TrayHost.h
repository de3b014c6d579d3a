#pragma once

#include <QObject>

#include <optional>

namespace plumora {

// Whether the desktop shows status icons: a StatusNotifierItem host or an XEmbed system tray.
// Many desktops have neither (GNOME's default, weston, a bare window manager); there the tray
// icon never appears and the program must offer its panel some other way.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~TrayHost() override = default;

    // Unset until the desktop has answered (the question never blocks start-up); then whether
    // a tray host runs now.
    virtual std::optional<bool> trayHostPresent() const = 0;

Q_SIGNALS:
    // The answer arrived or changed.
    void trayHostPresentChanged();
};

} // namespace plumora

#pragma once

#include <QString>

#include <optional>

namespace plumora {

// Whether the program opens when the user logs in, as the desktop sees it. `notFound`: there is
// no installed program to register (a build tree or a loose copy runs).
enum class LaunchAtLoginStatus { enabled, requiresApproval, notRegistered, notFound };

// The user's login item for this program. Reads and writes are quick file operations; callers
// may run them on a worker.
class LaunchAtLoginRegistry
{
public:
    virtual ~LaunchAtLoginRegistry();
    virtual LaunchAtLoginStatus status() const = 0;
    // Both throw IoError when the entry cannot be written or removed.
    virtual void registerLoginItem() = 0;
    virtual void unregisterLoginItem() = 0;
};

// The freedesktop form: "fablewisp.desktop" in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart), written atomically and removed on disable. An entry the user
// switched off in their session settings (Hidden=true, or X-GNOME-Autostart-enabled=false) counts
// as not registered.
class AutostartLaunchAtLogin final : public LaunchAtLoginRegistry
{
public:
    static constexpr auto entryFileName = "fablewisp.desktop";

    // `program`: the installed program the entry starts (launchAtLoginProgram); none when this
    // run is not installed, which reads as notFound and registers nothing. `autostartFolder`
    // empty: the standard one, read at each call.
    explicit AutostartLaunchAtLogin(std::optional<QString> program, QString autostartFolder = {});

    LaunchAtLoginStatus status() const override;
    void registerLoginItem() override;
    void unregisterLoginItem() override;

    QString entryPath() const;
    // The entry's text for `program`, its path quoted as the desktop entry format asks.
    static QByteArray desktopEntry(const QString& program);

private:
    std::optional<QString> m_program;
    QString m_autostartFolder;
};

} // namespace plumora

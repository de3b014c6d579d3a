#include "PlumoraApp/Shell/DesktopSessionNotices.h"

#include "PlumoraApp/Settings/AppStatusModel.h"

namespace plumora {

const QString DesktopSessionNotices::noCompositorNotice = QStringLiteral(
    "No compositing manager is running, so the companion cannot be drawn over your desktop and "
    "stays hidden. Install one (for example the picom or xcompmgr package) and start it, or turn "
    "on your window manager's compositing. The companion appears as soon as it runs.");
const QString DesktopSessionNotices::noCompositorStatus =
    QStringLiteral("The companion is hidden: no compositing manager is running");
const QString DesktopSessionNotices::compositorBackStatus =
    QStringLiteral("A compositing manager is running: the companion is back on the desktop");
const QString DesktopSessionNotices::aboveNotKeptStatus =
    QStringLiteral("This session cannot keep the companion above other windows; windows may cover it");
const QString DesktopSessionNotices::noTrayStatus =
    QStringLiteral("This desktop shows no tray icons: launch Fablewisp again to open this panel");

DesktopSessionNotices::DesktopSessionNotices(AppStatusModel& status) : m_status(status) {}

void DesktopSessionNotices::compositingChecked(bool running)
{
    const std::optional<bool> before = m_compositing;
    if (before == running)
        return;
    m_compositing = running;
    m_status.setDesktopNotice(running ? std::nullopt : std::optional(noCompositorNotice));
    if (!running)
        say(noCompositorStatus);
    else if (before == false)
        say(compositorBackStatus);
}

void DesktopSessionNotices::keepingAboveChecked(bool keptAbove)
{
    if (keptAbove || m_toldAboveNotKept)
        return;
    m_toldAboveNotKept = true;
    say(aboveNotKeptStatus);
}

void DesktopSessionNotices::panelOpenedWithoutTray()
{
    say(noTrayStatus);
}

void DesktopSessionNotices::say(const QString& line)
{
    m_status.setStatusMessage(line);
}

} // namespace plumora

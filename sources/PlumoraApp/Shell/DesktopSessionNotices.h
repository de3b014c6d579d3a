#pragma once

#include <QString>

#include <optional>

namespace plumora {

class AppStatusModel;

// What the person is told about a desktop that cannot show the companion as it should. A
// missing compositing manager is said in the status line when it is found and stays in the
// panel as a notice, naming what to install, until one runs; a window manager that cannot keep
// the companion above other windows and a desktop without a tray are said once in the status
// line (and so in the journal).
class DesktopSessionNotices
{
public:
    explicit DesktopSessionNotices(AppStatusModel& status);

    static const QString noCompositorNotice;
    static const QString noCompositorStatus;
    static const QString compositorBackStatus;
    static const QString aboveNotKeptStatus;
    static const QString noTrayStatus;

    // Each time the overlay asks whether it may show.
    void compositingChecked(bool running);
    // Each time the overlay shows.
    void keepingAboveChecked(bool keptAbove);
    // The launch opened the panel because nothing else on this desktop reaches it.
    void panelOpenedWithoutTray();

private:
    void say(const QString& line);

    AppStatusModel& m_status;
    std::optional<bool> m_compositing;
    bool m_toldAboveNotKept = false;
};

} // namespace plumora

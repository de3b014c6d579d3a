#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

// A running application as the desktop identifies it.
struct RunningApplication
{
    // The desktop-file id ("org.mozilla.firefox", "google-chrome"); empty when no installed
    // .desktop file matches the window.
    QString desktopFileId;
    // The window's raw WM_CLASS: instance name, then class name. A window the X server does not
    // know (a native Wayland client) has none: the program's file name and the application's
    // name on the accessibility bus stand in.
    QString wmClassInstance;
    QString wmClassName;
    // 0 when the window does not say.
    qint64 processId = 0;
    // The title of the application's window that was looked at; may be empty.
    QString windowTitle;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// Whether the process is this program. Its own windows (the overlay, the panel, the chat
// composer) may hold the keyboard focus, but the person is still working in the application
// behind them: no monitor reports this program as an application.
bool isOwnProcess(qint64 processId);

// The application the user is working in, and the others that have windows; never this program.
class ApplicationMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ApplicationMonitor() override = default;

    // Absent when no window is active.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // One entry per application (per identity and process), in the order the desktop lists them.
    virtual QList<RunningApplication> runningApplications() const = 0;

signals:
    void frontmostApplicationChanged();
    void runningApplicationsChanged();
};

} // namespace plumora

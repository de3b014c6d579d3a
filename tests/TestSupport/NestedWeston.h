#pragma once

#include "TestSupport/XvfbServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace plumora::testing {

// weston with Xwayland as a window on a private Xvfb, drawing in memory, on a runtime folder of
// its own: a Wayland desktop for one test. Its seat is the X server's keyboard and pointer, so
// its windows take the focus as on a desktop (on the headless backend no window ever does).
// Stopped when destroyed.
class NestedWeston
{
public:
    static bool isInstalled();

    NestedWeston();
    ~NestedWeston();
    NestedWeston(const NestedWeston&) = delete;
    NestedWeston& operator=(const NestedWeston&) = delete;

    // Starts weston and waits until its Xwayland listens; false with the reason in `error`.
    bool start(QString* error);
    // Its X display (":3").
    QString displayName() const { return m_display; }
    // What a Wayland client of it needs: its runtime folder and socket.
    QProcessEnvironment clientEnvironment() const;

private:
    XvfbServer m_outer{QSize(1280, 800)};
    QTemporaryDir m_runtime;
    QProcess m_weston;
    QString m_display;
};

} // namespace plumora::testing

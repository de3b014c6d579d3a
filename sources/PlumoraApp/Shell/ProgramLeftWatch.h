#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>

namespace plumora {

class WindowManagerHints;

// Tells a person turning to another program from the keyboard focus merely leaving this
// program's windows. Qt calls the program inactive whenever none of its windows has had the focus
// for a moment: as the window manager takes it from the overlay before it hands it to the
// recording bar, or falls back to no window at all after one of the program's dialogs closed.
// Once watching, `left` is emitted as soon as the window manager names no window of this program
// active; while it still names one, it is asked again every `lookAgainWait`.
class ProgramLeftWatch : public QObject
{
    Q_OBJECT

public:
    // Both outlive the watch.
    ProgramLeftWatch(const WindowManagerHints& windowManager, Clock& clock, QObject* parent = nullptr);

    // Qt called the program inactive: judge now, and again until it is left or `stop` is called.
    void start();
    // The program is active again: nothing was left.
    void stop();

    static constexpr Duration lookAgainWait = std::chrono::milliseconds(250);

Q_SIGNALS:
    void left();

private:
    void judge();

    const WindowManagerHints& m_windowManager;
    ClockTimer m_lookAgain;
};

} // namespace plumora
